# A game's site for the browser, made from its program and a few words: the engine's tree
# includes this file, and so does the installed package (QuorvaneConfig.cmake) in a build for
# the browser (emcmake), with the page's files beside it.
#
# quorvane_web_site(SITE PROGRAM program TITLE title DESCRIPTION text
#                   [BUTTONS code=label...] [TOUCH_HINT text] [PAUSE_NOTE text]
#                   [ICON picture.png] [FOLDER folder] [ARCHIVE file.zip])
# Makes SITE the target that builds the whole site in FOLDER (SITE in the current binary folder
# unless told), a static site that plays from any web host:
# - the program's quorvane.js and quorvane.wasm (and whatever else Emscripten puts beside them);
# - index.html, titled TITLE and described by DESCRIPTION, with the page's script
#   quorvane-page.js; on a touch screen the pad of arrows, a button for each of BUTTONS (the
#   key's KeyboardEvent.code, = the button's word: End=Jump) and Quit, TOUCH_HINT under the
#   picture, and PAUSE_NOTE after "Paused" (what the pause does to the game);
# - manifest.json, which makes the page an installable app, and its icons at 192 and 512
#   pixels, scaled from the PNG picture ICON (the engine's own without it);
# - service-worker.js, which makes the page cross-origin isolated on a host that does not, and
#   keeps the site for playing offline under a version made from its files' bytes.
# SITE-zip packs the site into ARCHIVE (SITE.zip in the current binary folder unless told),
# index.html at its root, as game hosts take an upload.
# The program links Quorvane::web (Quorvane::main does), whose usage requirements carry what its
# link needs; its words to the player (its keys, its boxes) come from the program itself.
include_guard(GLOBAL)

function(quorvane_web_site site)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
                        "PROGRAM;TITLE;DESCRIPTION;TOUCH_HINT;PAUSE_NOTE;ICON;FOLDER;ARCHIVE"
                        "BUTTONS")
  foreach(required PROGRAM TITLE DESCRIPTION)
    if(NOT arg_${required})
      message(FATAL_ERROR "quorvane_web_site(${site}): ${required} is missing")
    endif()
  endforeach()
  if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "quorvane_web_site(${site}) makes a page: configure through emcmake")
  endif()
  set(web ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${site})
  if(arg_FOLDER)
    set(folder ${arg_FOLDER})
  endif()

  target_link_libraries(${arg_PROGRAM} PRIVATE Quorvane::web)
  set_target_properties(${arg_PROGRAM} PROPERTIES OUTPUT_NAME quorvane SUFFIX .js
                                                  RUNTIME_OUTPUT_DIRECTORY ${folder})
  _quorvane_web_find_acorn(${arg_PROGRAM})

  _quorvane_web_page(${folder} "${arg_TITLE}" "${arg_DESCRIPTION}" "${arg_BUTTONS}"
                     "${arg_TOUCH_HINT}" "${arg_PAUSE_NOTE}")
  configure_file(${web}/quorvane-page.js ${folder}/quorvane-page.js COPYONLY)
  set(icon ${web}/icon.png)
  if(QUORVANE_WEB_ICON)  # the engine's tree draws its own
    set(icon ${QUORVANE_WEB_ICON})
  endif()
  if(arg_ICON)
    get_filename_component(icon ${arg_ICON} ABSOLUTE)
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(icons "")
  foreach(size 192 512)
    add_custom_command(OUTPUT ${folder}/icon-${size}.png
      COMMAND Python3::Interpreter ${web}/scale_icon.py ${icon} ${size} ${folder}/icon-${size}.png
      DEPENDS ${icon} ${web}/scale_icon.py
      COMMENT "Making the page's ${size} x ${size} icon from ${icon}" VERBATIM)
    list(APPEND icons ${folder}/icon-${size}.png)
  endforeach()
  add_custom_target(${site}-icons DEPENDS ${icons})
  if(NOT arg_ICON AND TARGET quorvane_web_icon)
    add_dependencies(${site}-icons quorvane_web_icon)  # the engine's, drawn in its tree
  endif()

  # Run at every build, after the program and the page: it rewrites the worker only when the
  # site changed.
  add_custom_target(${site} ALL
    COMMAND ${CMAKE_COMMAND} -DSITE=${folder} -DTEMPLATE=${web}/service-worker.js.in
            -P ${web}/write_service_worker.cmake
    COMMENT "Listing the site's files for its service worker" VERBATIM)
  add_dependencies(${site} ${arg_PROGRAM} ${site}-icons)

  set(archive ${CMAKE_CURRENT_BINARY_DIR}/${site}.zip)
  if(arg_ARCHIVE)
    set(archive ${arg_ARCHIVE})
  endif()
  add_custom_target(${site}-zip
    COMMAND ${CMAKE_COMMAND} -DSITE=${folder} -DARCHIVE=${archive} -P ${web}/zip_site.cmake
    COMMENT "Packing the site into ${archive}" VERBATIM)
  add_dependencies(${site}-zip ${site})
endfunction()

# Writes the site's index.html and manifest.json from the page's templates.
function(_quorvane_web_page folder title description buttons hint note)
  set(QUORVANE_PAGE_BUTTONS "")
  foreach(button IN LISTS buttons)
    if(NOT button MATCHES "^([A-Za-z0-9]+)=(.+)$")
      message(FATAL_ERROR "quorvane_web_site: the button \"${button}\" is not code=label (End=Jump)")
    endif()
    set(code ${CMAKE_MATCH_1})
    _quorvane_html(label "${CMAKE_MATCH_2}")
    string(APPEND QUORVANE_PAGE_BUTTONS "    <button class=\"touch-key move\" data-code=\"${code}\" "
                                        "aria-label=\"${label} (${code})\">${label}</button>\n")
  endforeach()
  list(LENGTH buttons count)
  set(QUORVANE_PAGE_MOVE_COLUMNS 2)
  if(count LESS 2)
    set(QUORVANE_PAGE_MOVE_COLUMNS 1)
  endif()
  _quorvane_html(QUORVANE_PAGE_TITLE "${title}")
  _quorvane_html(QUORVANE_PAGE_DESCRIPTION "${description}")
  _quorvane_html(QUORVANE_PAGE_TOUCH_HINT "${hint}")
  _quorvane_html(QUORVANE_PAGE_PAUSE_NOTE "${note}")
  _quorvane_json(QUORVANE_PAGE_TITLE_JSON "${title}")
  _quorvane_json(QUORVANE_PAGE_DESCRIPTION_JSON "${description}")
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/index.html.in ${folder}/index.html @ONLY)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/manifest.json.in ${folder}/manifest.json @ONLY)
endfunction()

# Text as HTML holds it, in an element or an attribute.
function(_quorvane_html out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text as a JSON string holds it, between its quotes.
function(_quorvane_json out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Emscripten's optimiser, run in the program's link, loads the acorn module. Debian installs it
# where only Debian's own node looks (/usr/share/nodejs); a node from elsewhere first on the
# PATH finds it only through NODE_PATH, which the link is then given.
function(_quorvane_web_find_acorn program)
  execute_process(COMMAND node -e "require('acorn')" RESULT_VARIABLE missing
                  OUTPUT_QUIET ERROR_QUIET)
  if(missing AND EXISTS /usr/share/nodejs/acorn)
    set(path /usr/share/nodejs)
    if(DEFINED ENV{NODE_PATH})
      string(APPEND path ":$ENV{NODE_PATH}")
    endif()
    set_property(TARGET ${program} PROPERTY CXX_LINKER_LAUNCHER
                 ${CMAKE_COMMAND} -E env NODE_PATH=${path})
  endif()
endfunction()
