# The software display driver's fill, fast blit and colour-key blit next to memcpy and SDL2.
quorvane_add_benchmark(display_blit ${CMAKE_CURRENT_LIST_DIR}/display_blit.cpp
  LIBS quorvane_display SDL2::SDL2)
