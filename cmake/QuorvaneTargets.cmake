# The kinds of target the project is made of, each added one way: folders, libraries, programs
# (the shipped ones with their install rule), tests and the programs they run, fuzz targets.
include(GNUInstallDirs)

# Adds the named subfolders of the current folder. A name that is no folder of the project
# fails the configure step, and so does a subfolder with a CMakeLists.txt that is not named:
# a misspelt or forgotten folder is never skipped.
function(quorvane_add_subdirectories)
  file(GLOB lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list ${lists})
    get_filename_component(folder ${list} DIRECTORY)
    if(NOT folder IN_LIST ARGN)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${folder} has a CMakeLists.txt, but "
                          "${CMAKE_CURRENT_LIST_FILE} does not add it")
    endif()
  endforeach()
  foreach(folder ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE} adds ${folder}, which has no CMakeLists.txt")
    endif()
    add_subdirectory(${folder})
  endforeach()
endfunction()

# Run at the end of a folder that adds a library: every .cpp file of the folder belongs to one
# of its targets, so a file left out of an explicit list fails the configure step instead of
# going unbuilt.
function(quorvane_check_sources_listed)
  file(GLOB files RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  # Files that only another platform's build compiles (the desktop's or the browser's).
  get_property(listed DIRECTORY PROPERTY QUORVANE_OTHER_PLATFORM_SOURCES)
  foreach(target ${targets})
    get_target_property(sources ${target} SOURCES)
    if(sources)
      list(APPEND listed ${sources})
    endif()
  endforeach()
  foreach(file ${files})
    if(NOT file IN_LIST listed AND NOT ${CMAKE_CURRENT_SOURCE_DIR}/${file} IN_LIST listed)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${file} belongs to no target; list it in "
                          "${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt")
    endif()
  endforeach()
endfunction()

# Has quorvane_check_sources_listed run once at the end of the current folder.
function(quorvane_check_sources_listed_later)
  get_property(checked DIRECTORY PROPERTY QUORVANE_SOURCES_CHECKED)
  if(NOT checked)
    set_property(DIRECTORY PROPERTY QUORVANE_SOURCES_CHECKED TRUE)
    cmake_language(DEFER CALL quorvane_check_sources_listed)
  endif()
endfunction()

# Adds a library of the project: quorvane_add_library(name sources... LIBS deps...). The
# engine's libraries (quorvane/) are static unless BUILD_SHARED_LIBS asks for shared ones; the
# game's and the tools' are always static, as they are installed only inside the programs.
function(quorvane_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(type STATIC)
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/quorvane(/|$)")
    set(type "")
  endif()
  add_library(${name} ${type} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PUBLIC quorvane_options ${ARG_LIBS})
  quorvane_check_sources_listed_later()
endfunction()

# Adds a program of the project in bin/: quorvane_add_program(name sources... LIBS deps... [INSTALL])
# INSTALL ships it: the install rule (the prefix's bin/) is made here with the target, so that a
# program left out of the build is left out of the install and the package too, and the program
# joins the global list QUORVANE_INSTALLED_PROGRAMS, from which the packaging makes the man
# pages and the tests ask each shipped program for its help and version.
function(quorvane_add_program name)
  cmake_parse_arguments(ARG "INSTALL" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE quorvane_options ${ARG_LIBS})
  if(ARG_INSTALL)
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set_property(GLOBAL APPEND PROPERTY QUORVANE_INSTALLED_PROGRAMS ${name})
  endif()
  quorvane_check_sources_listed_later()
endfunction()

# The preprocessor macro through which a test finds a program of the project: its name in
# capitals with _ for - (quorvane-iml: QUORVANE_IML).
function(quorvane_program_macro program out)
  string(TOUPPER ${program} macro)
  string(REPLACE "-" "_" macro ${macro})
  set(${out} ${macro} PARENT_SCOPE)
endfunction()

# Adds one GoogleTest executable registered with CTest:
#   quorvane_add_test(name sources... LIBS deps... PROGRAMS programs...)
# Each of the PROGRAMS is built before the test, which finds it through the macro
# quorvane_program_macro names, the path of the built program as a string literal.
function(quorvane_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;PROGRAMS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE quorvane_options quorvane_test_support ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/tests)
  foreach(program ${ARG_PROGRAMS})
    quorvane_program_macro(${program} macro)
    target_compile_definitions(${name} PRIVATE ${macro}="$<TARGET_FILE:${program}>")
    add_dependencies(${name} ${program})
  endforeach()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()

# Adds a program that tests run (a tool of the end-to-end tests, the soak) in bin/tests/:
#   quorvane_add_test_program(name sources... LIBS deps...)
function(quorvane_add_test_program name)
  quorvane_add_program(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/tests)
endfunction()

# Adds a CTest test that runs a script on programs of the project, under a time limit:
#   quorvane_add_script_test(name TIMEOUT seconds COMMAND script args... [LEAKS_IN_SYSTEM_LIBRARIES])
# LEAKS_IN_SYSTEM_LIBRARIES is for tests that open a real window: LeakSanitizer then passes over
# what the system's libraries that SDL loads keep (tests/lsan.supp), and reports the rest. Under
# AddressSanitizer Mesa finds no driver to load: its software rasteriser (which the presenter
# refuses in favour of the window's own pixels all the same) keeps a block that goes unreachable
# when the driver is unloaded, reported from frames no suppression can name.
function(quorvane_add_script_test name)
  cmake_parse_arguments(ARG "LEAKS_IN_SYSTEM_LIBRARIES" "TIMEOUT" "COMMAND" ${ARGN})
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LEAKS_IN_SYSTEM_LIBRARIES)
    set(environment
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
    if("address" IN_LIST QUORVANE_SANITIZE)
      list(APPEND environment "LIBGL_DRIVERS_PATH=${CMAKE_CURRENT_BINARY_DIR}/no-gl-drivers")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  endif()
endfunction()

# Adds a libFuzzer target (clang only) in bin/fuzz/, with its seeds in the folder's corpus/:
#   quorvane_add_fuzzer(name source COVERED library MAX_LEN bytes LIBS deps...)
# The COVERED library carries coverage too, so that the fuzzer can steer into its branches.
# MAX_LEN is the longest input the fuzzer makes. The target joins the target fuzzers, which
# builds them all, and the list quorvane_write_fuzz_targets writes for the short runs.
function(quorvane_add_fuzzer name source)
  cmake_parse_arguments(ARG "" "COVERED;MAX_LEN" "LIBS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUORVANE_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(NOT ARG_MAX_LEN MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "quorvane_add_fuzzer(${name}): MAX_LEN must be a number of bytes")
  endif()
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  if(NOT IS_DIRECTORY ${seeds})
    message(FATAL_ERROR "quorvane_add_fuzzer(${name}): no seeds in ${seeds}")
  endif()
  set(checks address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_compile_options(${ARG_COVERED} PRIVATE -fsanitize=fuzzer-no-link,${checks})
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,${checks})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,${checks})
  target_link_libraries(${name} PRIVATE ${ARG_COVERED} ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/fuzz)
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers ${name})
  set_property(GLOBAL APPEND PROPERTY QUORVANE_FUZZ_TARGETS "${name}\t${ARG_MAX_LEN}\t${seeds}")
endfunction()

# Writes BINARY_DIR/fuzz_targets.txt, one line for each fuzz target added, its fields separated
# by tabs: the name, the longest input, the seeds' folder and the program. scripts/setup.sh's
# quorvane_fuzz runs each from it.
function(quorvane_write_fuzz_targets)
  get_property(targets GLOBAL PROPERTY QUORVANE_FUZZ_TARGETS)
  set(lines "")
  foreach(entry ${targets})
    string(REGEX MATCH "^[^\t]+" name "${entry}")
    string(APPEND lines "${entry}\t$<TARGET_FILE:${name}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz_targets.txt CONTENT "${lines}")
endfunction()
