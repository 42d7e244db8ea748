# Writes the manual page of mode13 from its own --help, so that the two never differ.
# Run as: cmake -DMODE13=... -DVERSION=... -DOUT=... -P man_page.cmake
execute_process(COMMAND ${MODE13} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mode13 --help failed (${status})")
endif()
# roff: a backslash is written \e, and a line may not begin with a dot or an apostrophe.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
file(WRITE ${OUT}.tmp
  ".TH MODE13 1 \"\" \"mode13 ${VERSION}\" \"User Commands\"\n"
  ".SH NAME\nmode13 \\- make and play retro VGA intros\n"
  ".SH DESCRIPTION\n.nf\n${help}.fi\n")
file(RENAME ${OUT}.tmp ${OUT})
