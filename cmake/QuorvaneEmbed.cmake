# Builds a file's bytes into a target: quorvane_embed(target symbol file) makes
#   #include "resources/<symbol>.h"   ->   std::span<const uint8_t> resources::<symbol>();
# The bytes are pulled in by the assembler's .incbin, so a large asset costs no compile time,
# and the target is rebuilt when the file changes.
function(quorvane_embed target symbol file)
  get_filename_component(EMBED_FILE ${file} ABSOLUTE)
  set(EMBED_SYMBOL ${symbol})
  set(dir ${CMAKE_BINARY_DIR}/generated/resources)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/embed.S.in ${dir}/${symbol}.S @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/embed.h.in ${dir}/${symbol}.h @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/embed.cpp.in ${dir}/${symbol}.cpp @ONLY)
  set_source_files_properties(${dir}/${symbol}.S PROPERTIES OBJECT_DEPENDS ${EMBED_FILE})
  target_sources(${target} PRIVATE ${dir}/${symbol}.S ${dir}/${symbol}.cpp)
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/generated)
endfunction()
