# Writes a C++ source holding the bytes of a text file: INPUT, OUTPUT, SYMBOL (a std::string_view
# in namespace est).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR length "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Made by the build from ${INPUT}; do not edit.\n#include <string_view>\nnamespace est {\nnamespace {\nconstexpr char kBytes[] = {\n${bytes}'\\0'};\n}\nextern const std::string_view ${SYMBOL};\nconst std::string_view ${SYMBOL}(kBytes, ${length});\n}\n")
