# Builds a file's bytes into a target: quorvane_embed(target symbol file) makes
#   #include "resources/<symbol>.h"   ->   std::span<const uint8_t> resources::<symbol>();
# The bytes are pulled in by the assembler's .incbin, so a large asset costs no compile time,
# and the target is rebuilt when the file changes; for WebAssembly they are a generated array.
function(quorvane_embed target symbol file)
  get_filename_component(EMBED_FILE ${file} ABSOLUTE)
  set(EMBED_SYMBOL ${symbol})
  set(dir ${CMAKE_BINARY_DIR}/generated/resources)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/embed.h.in ${dir}/${symbol}.h @ONLY)
  if(EMSCRIPTEN)
    # WebAssembly's assembler has no .incbin: the bytes become a C++ array, made at build time.
    add_custom_command(
      OUTPUT ${dir}/${symbol}.cpp
      COMMAND ${CMAKE_COMMAND} -DINPUT=${EMBED_FILE} -DOUTPUT=${dir}/${symbol}.cpp
              -DSYMBOL=${symbol} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedAsArray.cmake
      DEPENDS ${EMBED_FILE} ${PROJECT_SOURCE_DIR}/cmake/EmbedAsArray.cmake
      COMMENT "Writing ${symbol} as an array")
    target_sources(${target} PRIVATE ${dir}/${symbol}.cpp)
  else()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/embed.S.in ${dir}/${symbol}.S @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/embed.cpp.in ${dir}/${symbol}.cpp @ONLY)
    set_source_files_properties(${dir}/${symbol}.S PROPERTIES OBJECT_DEPENDS ${EMBED_FILE})
    target_sources(${target} PRIVATE ${dir}/${symbol}.S ${dir}/${symbol}.cpp)
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/generated)
endfunction()

# Builds a stored description into a target: quorvane_embed_description(target symbol template)
# makes the description from its template (MakeDescription.cmake: each {@path} becomes the
# bytes of that file of the repository) and embeds it as quorvane_embed does. The description
# is made again when the template or a file it names changes.
function(quorvane_embed_description target symbol template)
  get_filename_component(template ${template} ABSOLUTE)
  get_filename_component(name ${template} NAME_WLE)
  set(description ${CMAKE_CURRENT_BINARY_DIR}/${name})
  file(READ ${template} text)
  string(REGEX MATCHALL "{@[^}]+}" references "${text}")
  set(named_files "")
  foreach(reference ${references})
    string(REGEX REPLACE "^{@(.+)}$" "${PROJECT_SOURCE_DIR}/\\1" path "${reference}")
    list(APPEND named_files ${path})
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template})
  add_custom_command(
    OUTPUT ${description}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${template} -DOUTPUT=${description}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/MakeDescription.cmake
    DEPENDS ${template} ${PROJECT_SOURCE_DIR}/cmake/MakeDescription.cmake ${named_files}
    COMMENT "Making the stored description ${name}")
  add_custom_target(${target}_${symbol} DEPENDS ${description})
  add_dependencies(${target} ${target}_${symbol})
  quorvane_embed(${target} ${symbol} ${description})
endfunction()
