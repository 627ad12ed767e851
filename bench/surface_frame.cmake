# The game's frame through TDGCSurface next to SDL2's run-length colour-key path and memcpy.
quorvane_add_benchmark(surface_frame ${CMAKE_CURRENT_LIST_DIR}/surface_frame.cpp
  LIBS quorvane_surface quorvane_imagelib SDL2::SDL2)
target_compile_definitions(surface_frame PRIVATE QUORVANE_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets")
