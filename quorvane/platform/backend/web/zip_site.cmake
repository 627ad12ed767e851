# cmake -DSITE=folder -DARCHIVE=file.zip -P zip_site.cmake
# Packs every file of the site into ARCHIVE, index.html at its root, as game hosts take an
# upload.
cmake_minimum_required(VERSION 3.25)
file(GLOB names LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
if(NOT "index.html" IN_LIST names)
  message(FATAL_ERROR "no index.html in ${SITE}: build the site first")
endif()
file(REMOVE ${ARCHIVE})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ARCHIVE} --format=zip -- ${names}
                WORKING_DIRECTORY ${SITE} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${ARCHIVE})
  message(FATAL_ERROR "cannot write ${ARCHIVE}")
endif()
