# The layer table's check fails where it should: on a small tree built here, a scroller file that
# includes the show above it, show code that includes an allocating container, and a folder with
# no row must each be reported, and a tree without them must pass.
# Run as: cmake -DCHECK=.../check_layers.cmake -DWORK_DIR=... -P check_layers_refuses.cmake
cmake_minimum_required(VERSION 3.25)

set(tree "${WORK_DIR}/layers_tree")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/show/show.hpp" "#pragma once\n#include \"scroller/band.hpp\"\n")
file(WRITE "${tree}/scroller/band.hpp" "#pragma once\n#include <cstdint>\n")

function(run_check expect_failure)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -P "${CHECK}"
                  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
  if(expect_failure AND status EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with a forbidden include")
  endif()
  if(NOT expect_failure AND NOT status EQUAL 0)
    message(FATAL_ERROR "the check failed a tree that keeps the table:\n${err}")
  endif()
  foreach(expected IN LISTS ARGN)
    string(FIND "${err}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the check did not report \"${expected}\":\n${err}")
    endif()
  endforeach()
endfunction()

run_check(FALSE)

file(WRITE "${tree}/scroller/band.cpp" "#include \"scroller/band.hpp\"\n#include \"show/show.hpp\"\n")
run_check(TRUE "scroller/band.cpp: #include \"show/show.hpp\" (scroller may include content, machine; not show)")
file(REMOVE "${tree}/scroller/band.cpp")

file(WRITE "${tree}/music/tune.cpp" "#include <vector>\n")
run_check(TRUE "music/tune.cpp: #include <vector> (the show's own code)")
file(REMOVE "${tree}/music/tune.cpp")

file(WRITE "${tree}/newfolder/thing.hpp" "#pragma once\n")
run_check(TRUE "newfolder/thing.hpp: its folder has no row in the table")
