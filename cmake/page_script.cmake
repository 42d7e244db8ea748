# Writes a copy of the HTML page PAGE to OUT with the text of the JavaScript file SCRIPT in place
# of its one @MARK@, inside a <script> element of the page's (the text never ends it early: the
# script checks). Run as: cmake -DPAGE=... -DMARK=... -DSCRIPT=... -DOUT=... -P page_script.cmake
file(READ ${SCRIPT} text)
string(TOLOWER "${text}" lower)
string(FIND "${lower}" "</script" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} holds '</script', which would end the page's script early")
endif()
file(READ ${PAGE} page)
string(FIND "${page}" "@${MARK}@" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no @${MARK}@ for ${SCRIPT}")
endif()
string(REPLACE "@${MARK}@" "${text}" page "${page}")
file(WRITE ${OUT}.tmp "${page}")
file(RENAME ${OUT}.tmp ${OUT})
