# Writes what carries LICENSE and NOTICES.md, a blank line between them, as one text, so that the
# text is written only in the two files:
# - with OUT alone, a C++ source that holds the text as bytes: the programs print and carry it;
# - with PAGE, a copy of that HTML page with the text in place of its one @MODE13_NOTICES@, inside
#   a comment of the page's (the text never ends one early: the script checks).
# Run as: cmake -DLICENSE=... -DNOTICES=... -DOUT=... [-DPAGE=...] -P notices_source.cmake
if(DEFINED PAGE)
  file(READ ${LICENSE} licence)
  file(READ ${NOTICES} notices)
  set(text "${licence}\n${notices}")
  foreach(breaks_a_comment "-->" "--!>" "<!--")
    string(FIND "${text}" "${breaks_a_comment}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "LICENSE or NOTICES.md holds '${breaks_a_comment}', which would end "
                          "the page's comment that carries them")
    endif()
  endforeach()
  file(READ ${PAGE} page)
  string(FIND "${page}" "@MODE13_NOTICES@" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no @MODE13_NOTICES@ for the notices")
  endif()
  string(REPLACE "@MODE13_NOTICES@" "${text}" page "${page}")
  file(WRITE ${OUT}.tmp "${page}")
  file(RENAME ${OUT}.tmp ${OUT})
  return()
endif()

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
