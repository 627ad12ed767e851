# Reading, writing and copying a library of the game's shape, next to a plain memcpy.
quorvane_add_benchmark(imagelib_bench ${CMAKE_CURRENT_LIST_DIR}/imagelib.cpp LIBS quorvane_imagelib)
