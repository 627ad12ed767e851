# Builds a file's bytes into a target as a named resource, found at run time with
# platform::FindResource(name). The bytes are pulled in by the assembler's .incbin, so a
# large asset costs no compile time.
function(quorvane_embed target name file)
  get_filename_component(abs ${file} ABSOLUTE)
  string(MAKE_C_IDENTIFIER ${name} symbol)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.S)
  set(reg ${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.cpp)
  file(WRITE ${out}.in
    "    .section .rodata\n"
    "    .balign 16\n"
    "    .global quorvane_resource_${symbol}_begin\n"
    "quorvane_resource_${symbol}_begin:\n"
    "    .incbin \"@EMBED_FILE@\"\n"
    "    .global quorvane_resource_${symbol}_end\n"
    "quorvane_resource_${symbol}_end:\n"
    "    .section .note.GNU-stack,\"\",@progbits\n")
  set(EMBED_FILE ${abs})
  configure_file(${out}.in ${out} @ONLY)
  file(WRITE ${reg}.in
    "#include \"platform/framework/resources.h\"\n"
    "extern \"C\" const unsigned char quorvane_resource_${symbol}_begin[];\n"
    "extern \"C\" const unsigned char quorvane_resource_${symbol}_end[];\n"
    "static const platform::TResourceRegistration registration_${symbol}(\"${name}\",\n"
    "    quorvane_resource_${symbol}_begin, quorvane_resource_${symbol}_end);\n")
  configure_file(${reg}.in ${reg} COPYONLY)
  set_source_files_properties(${out} PROPERTIES OBJECT_DEPENDS ${abs})
  target_sources(${target} PRIVATE ${out} ${reg})
endfunction()
