# cmake -DSITE=folder -DTEMPLATE=service-worker.js.in -P write_service_worker.cmake
# Writes SITE/service-worker.js from TEMPLATE with the names and sizes of the site's files (all
# but the worker itself) and a version made from their names and bytes: a new build whose files
# differ gets a new version, which makes browsers fetch it in place of the files they keep. The
# list is what the build made, whatever Emscripten put beside the program.
cmake_minimum_required(VERSION 3.25)
file(GLOB names LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names service-worker.js)
if(NOT "index.html" IN_LIST names)
  message(FATAL_ERROR "no index.html in ${SITE}: the site's page is made first")
endif()
list(SORT names)
set(digests "")
set(QUORVANE_SITE_FILES "")
foreach(name IN LISTS names)
  # The names go into JavaScript strings and URLs as they are.
  if(NOT name MATCHES "^[A-Za-z0-9][A-Za-z0-9._-]*$")
    message(FATAL_ERROR "the site's file \"${name}\" has a name a web address cannot hold as it is")
  endif()
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  file(SIZE ${SITE}/${name} size)
  string(APPEND QUORVANE_SITE_FILES "  ['${name}', ${size}],\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 QUORVANE_SITE_VERSION)
# Written only when it changes, so that an unchanged site keeps its time stamps.
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
