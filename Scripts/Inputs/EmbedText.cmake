# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DSYMBOL=<qualified name> -P EmbedText.cmake
# Writes a C++ source that defines `const char SYMBOL[]` holding the bytes of INPUT and a final
# NUL, so that a text shipped as a file is also carried inside the program.
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," chars "${bytes}")
# Sixteen bytes a line.
string(REGEX REPLACE "(('[^']+',){16})" "\\1\n    " chars "${chars}")
file(WRITE "${OUTPUT}.tmp"
"// Made at build time from ${INPUT}; do not edit.\n#include <cstddef>\n\n"
"extern const char ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}Size;\n"
"const char ${SYMBOL}[] = {\n    ${chars}'\\0'};\n"
"const std::size_t ${SYMBOL}Size = ${size};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
