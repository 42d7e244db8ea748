# Writes a C++ source that holds LICENSE and NOTICES.md, a blank line between them, as the bytes
# of one text: the programs print and carry the two files as they are, and the text is written
# only there.
# Run as: cmake -DLICENSE=... -DNOTICES=... -DOUT=... -P notices_source.cmake
file(READ ${LICENSE} licence HEX)
file(READ ${NOTICES} notices HEX)
set(hex "${licence}0a${notices}")
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
       bytes "${bytes}")
file(WRITE ${OUT}.tmp
  "// Written by cmake/notices_source.cmake from LICENSE and NOTICES.md.\n"
  "#include \"tools/common/notices.hpp\"\n\n"
  "namespace mode13::tools {\n\n"
  "const unsigned char kNoticesText[] = {\n${bytes}0};\n"
  "const std::size_t kNoticesSize = ${size};\n\n"
  "}  // namespace mode13::tools\n")
file(RENAME ${OUT}.tmp ${OUT})
