# The programs' version and their --help and --version answers: #include "quorvane/program_info.h"
# through the interface library quorvane_program_info. The version is the project's.
configure_file(${PROJECT_SOURCE_DIR}/cmake/program_info.h.in
               ${CMAKE_BINARY_DIR}/generated/quorvane/program_info.h @ONLY)
add_library(quorvane_program_info INTERFACE)
target_include_directories(quorvane_program_info INTERFACE ${CMAKE_BINARY_DIR}/generated)
