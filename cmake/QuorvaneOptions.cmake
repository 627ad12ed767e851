# Warnings and sanitizers shared by every target of the project.
add_library(quorvane_options INTERFACE)
target_compile_options(quorvane_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
target_include_directories(quorvane_options INTERFACE ${PROJECT_SOURCE_DIR})

if(QUORVANE_SANITIZE)
  list(JOIN QUORVANE_SANITIZE "," sanitizers)
  add_compile_options(-fsanitize=${sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${sanitizers})
endif()

# The browser build: every object shares the threads' memory, and the game catches exceptions.
if(EMSCRIPTEN)
  add_compile_options(-pthread -fexceptions)
  add_link_options(-pthread -fexceptions)
endif()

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

# Adds a library of the project: quorvane_add_library(name sources... LIBS deps...)
function(quorvane_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PUBLIC quorvane_options ${ARG_LIBS})
  get_property(checked DIRECTORY PROPERTY QUORVANE_SOURCES_CHECKED)
  if(NOT checked)
    set_property(DIRECTORY PROPERTY QUORVANE_SOURCES_CHECKED TRUE)
    cmake_language(DEFER CALL quorvane_check_sources_listed)
  endif()
endfunction()

# Adds one GoogleTest executable registered with CTest: quorvane_add_test(name sources... LIBS deps...)
function(quorvane_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE quorvane_options quorvane_test_support ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()

# Adds a program that tests run (a tool of the end-to-end tests, the soak) in bin/tests/:
#   quorvane_add_test_program(name sources... LIBS deps...)
function(quorvane_add_test_program name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE quorvane_options ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/tests)
endfunction()

# Adds a libFuzzer target (clang only) in bin/fuzz/:
#   quorvane_add_fuzzer(name source COVERED library LIBS deps...)
# The COVERED library carries coverage too, so that the fuzzer can steer into its branches.
function(quorvane_add_fuzzer name source)
  cmake_parse_arguments(ARG "" "COVERED" "LIBS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUORVANE_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(checks address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_compile_options(${ARG_COVERED} PRIVATE -fsanitize=fuzzer-no-link,${checks})
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,${checks})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,${checks})
  target_link_libraries(${name} PRIVATE ${ARG_COVERED} ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/fuzz)
endfunction()
