# The SDL presenter's palette lookup and whole-factor scaling next to SDL2's ordinary ways of
# showing an 8-bit picture scaled.
quorvane_add_benchmark(sdl_present ${CMAKE_CURRENT_LIST_DIR}/sdl_present.cpp LIBS quorvane_sdl SDL2::SDL2)
