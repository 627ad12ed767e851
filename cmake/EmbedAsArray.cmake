# Writes a file's bytes as a C++ array with the accessor of embed.h.in, for targets whose
# assembler has no .incbin (WebAssembly). Run with cmake -P and the variables INPUT, OUTPUT,
# SYMBOL.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
  "#include \"resources/${SYMBOL}.h\"\n\n"
  "namespace {\nalignas(16) const uint8_t kBytes[${size} + 1] = {\n${bytes}0};\n}\n\n"
  "std::span<const uint8_t> resources::${SYMBOL}() { return {kBytes, ${size}}; }\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
