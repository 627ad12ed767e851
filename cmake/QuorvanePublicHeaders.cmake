# The engine's public face: the headers a program includes, and every header they include in
# turn, followed down the includes so that a header the public ones start to include joins the
# set without a list to keep. Only these are installed (each library's FILE_SET HEADERS) and
# documented in the reference; the rest (the blit loops, the software driver's insides, the
# engine's texts) stay the engine's own.

# The headers a program includes, from quorvane/.
set(QUORVANE_PUBLIC_ENTRIES
  quorvane.h
  engine/audio/audio.h
  engine/audio/sound_format.h
  engine/audio/sound_lib.h
  engine/audio/wav_file.h
  engine/imagelib/image_format.h
  engine/imagelib/image_lib.h
  engine/imagelib/image_set.h
  engine/imagelib/image_set_builder.h
  engine/imagelib/library_problem.h
  engine/screen/screen.h
  engine/surface/surface.h
  engine/surface/surface_canvas.h
  engine/surface/surface_scopes.h
  engine/timer/hi_res_timer.h
  engine/trace/send_trace.h
  platform/backend/headless/headless_backend.h
  platform/backend/headless/script_run.h
  platform/backend/main/program_main.h
  platform/backend/sdl/sdl_backend.h
  platform/files/png_file.h
  platform/files/staged_file.h
  platform/framework/application.h
  platform/framework/canvas.h
  platform/framework/dialogs.h
  platform/framework/forms.h
  platform/framework/graphics.h
  platform/framework/messages.h
  platform/framework/run_program.h
  platform/framework/timers.h
  platform/system/command_line.h
  platform/system/run_main.h)

# The library each folder's headers belong to (a folder of two libraries names its headers).
set(QUORVANE_HEADER_OWNERS
  quorvane.h=quorvane_engine
  engine/audio=quorvane_audio
  engine/imagelib=quorvane_imagelib
  engine/screen=quorvane_screen
  engine/surface=quorvane_surface
  engine/timer=quorvane_timer
  engine/trace=quorvane_trace
  platform/backend/headless=quorvane_headless
  platform/backend/main=quorvane_main
  platform/backend/sdl=quorvane_sdl
  platform/display=quorvane_display
  platform/files/png_file.h=quorvane_png
  platform/files=quorvane_files
  platform/framework=quorvane_framework
  platform/system=quorvane_system)

# quorvane_public_headers(OUT): the public headers' paths from the source root, sorted.
function(quorvane_public_headers out)
  list(TRANSFORM QUORVANE_PUBLIC_ENTRIES PREPEND quorvane/ OUTPUT_VARIABLE pending)
  set(found "")
  while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST found)
      continue()
    endif()
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
      if(header MATCHES "^quorvane/")
        message(FATAL_ERROR "${header}, a public header or one that a public header includes, "
                            "does not exist")
      endif()
      continue()  # a header from outside the tree
    endif()
    list(APPEND found ${header})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${header})
    file(STRINGS ${PROJECT_SOURCE_DIR}/${header} includes REGEX "^#include \"")
    list(TRANSFORM includes REPLACE "^#include \"([^\"]+)\".*$" "\\1")
    list(APPEND pending ${includes})
  endwhile()
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# quorvane_header_owner(HEADER OUT): the library target HEADER (from the source root) belongs to.
function(quorvane_header_owner header out)
  string(REGEX REPLACE "^quorvane/" "" path ${header})
  set(best "")
  set(best_length 0)
  foreach(pair ${QUORVANE_HEADER_OWNERS})
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 prefix)
    list(GET pair 1 target)
    string(LENGTH ${prefix} length)
    if((path STREQUAL prefix OR path MATCHES "^${prefix}/") AND length GREATER best_length)
      set(best ${target})
      set(best_length ${length})
    endif()
  endforeach()
  if(NOT best)
    message(FATAL_ERROR "${header} is public, but no library owns its folder: name it in "
                        "QUORVANE_HEADER_OWNERS (cmake/QuorvanePublicHeaders.cmake)")
  endif()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# Gives each library its public headers as its FILE_SET HEADERS, which installing the library
# installs; sets the global QUORVANE_PUBLIC_HEADERS for the reference. Called once every
# library of quorvane/ exists.
function(quorvane_declare_public_headers)
  quorvane_public_headers(headers)
  foreach(header ${headers})
    quorvane_header_owner(${header} target)
    if(NOT TARGET ${target})
      continue()  # a backend this build does not make (the browser's has no SDL)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL INTERFACE_LIBRARY)
      set(scope INTERFACE)
    else()
      set(scope PUBLIC)
    endif()
    target_sources(${target} ${scope} FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}
                   FILES ${PROJECT_SOURCE_DIR}/${header})
  endforeach()
  set_property(GLOBAL PROPERTY QUORVANE_PUBLIC_HEADERS ${headers})
endfunction()
