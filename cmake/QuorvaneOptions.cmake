# Warnings and sanitizers shared by every target of the project, and the one include folder.
# Headers are included by their path from the source root (<quorvane/engine/screen/screen.h>);
# installed, they keep those paths under include/, which is then the include folder, so a
# program includes the same lines against a checkout or the package. The warnings are the project's own
# and do not reach a program built against the package.
include(GNUInstallDirs)
# Where the CMake package goes, its page files (web/) with it in the browser's build.
set(QUORVANE_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvane)
add_library(quorvane_options INTERFACE)
target_compile_options(quorvane_options INTERFACE
  "$<BUILD_INTERFACE:-Wall;-Wextra;-Wpedantic;-Wno-unused-parameter>")
# The headers are C++20, so a program built on them is too.
target_compile_features(quorvane_options INTERFACE cxx_std_20)
target_include_directories(quorvane_options INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

if(QUORVANE_SANITIZE)
  list(JOIN QUORVANE_SANITIZE "," sanitizers)
  add_compile_options(-fsanitize=${sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${sanitizers})
endif()

# The browser build: every object shares the threads' memory, and programs catch exceptions; a
# program on the engine needs the same, so the options travel with the engine's targets.
if(EMSCRIPTEN)
  target_compile_options(quorvane_options INTERFACE -pthread -fexceptions)
  target_link_options(quorvane_options INTERFACE -pthread -fexceptions)
endif()
