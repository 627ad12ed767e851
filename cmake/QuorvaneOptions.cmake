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
