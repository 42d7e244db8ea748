# Writes OUTPUT, a header that names the version of the build: the project's version and the git
# commit the sources were built from ("unknown" outside a git checkout, "-dirty" with changes that
# are not committed). Run at every build; the file changes only when the text does, so that
# nothing is compiled again for nothing.
#
# Run as: cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=... -P BuildVersion.cmake
cmake_minimum_required(VERSION 3.25)

set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} describe --always --dirty
    OUTPUT_VARIABLE described
    RESULT_VARIABLE result
    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(result EQUAL 0 AND NOT described STREQUAL "")
    set(commit "${described}")
  endif()
endif()

set(text "// Written by cmake/BuildVersion.cmake at each build.\n#pragma once\n")
string(APPEND text "#define MODE13_VERSION \"${VERSION}\"\n")
string(APPEND text "#define MODE13_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
