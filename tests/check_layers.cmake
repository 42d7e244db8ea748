# The layers of the tree and what each may include: one row per folder. A source file belongs to
# the row of the longest folder that holds it (machine/pc/vga/ is machine/pc), and so does every
# project header it includes; a file may include its own row's headers and those of the rows its
# row names. A folder without a row, an include of a row that is not named, or a quoted include
# that is no file of the tree fails the test.
#
# Rows of kind `show` are the show's own code: it reaches the PC only through the machine
# interfaces and builds unchanged for every machine, so it also includes no host, SDL, file-system,
# stream, clock or thread header, and none of the standard library's allocating containers.
#
# Run as: cmake -DSOURCE_DIR=... -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)

set(rows "")
macro(layer folder kind)
  list(APPEND rows ${folder})
  string(MAKE_C_IDENTIFIER "${folder}" id)
  set(kind_${id} ${kind})
  set(may_${id} ${ARGN})
endmacro()

set(authoring authoring/toml authoring/diagnostics authoring/font authoring/picture authoring/tune
  authoring/script authoring/settings authoring/folder authoring/outputs)

#     folder             kind   may include
layer(io                 other)
layer(content            other)
layer(content/artwork    other  content)
layer(content/builtin    other  content)
layer(machine            show   content)
layer(machine/pc         other  io content machine)
layer(machine/dos        other  content machine)
layer(music              show   content machine)
layer(scroller           show   content machine)
layer(effects            show   content machine)
layer(script             show   content machine music scroller)
layer(show               show   content machine music scroller effects script)
layer(host/files         other  io machine machine/pc)
layer(host/pictures      other  io machine machine/pc host/files)
layer(host/session       other  io content machine machine/pc show host/files)
layer(host/realtime      other  io content machine machine/pc show host/files host/session)
layer(host/native        other  io content machine machine/pc show host/files host/session host/realtime)
layer(host/headless      other  io content machine machine/pc show host/files host/pictures host/session host/realtime host/native)
layer(host/desktop       other  io content machine machine/pc show host/files host/pictures host/session host/realtime host/native)
layer(host/terminal      other  io content machine machine/pc show host/files host/session host/realtime host/native)
layer(host/web           other  io content machine machine/pc show host/files host/session host/realtime)
layer(host/windows       other  io content machine machine/pc show host/files host/session host/realtime)
layer(host/window_or_terminal other io content machine machine/pc show host/session host/realtime host/desktop host/terminal)
# The libretro core is a player's entry, like tools/windows-player: it reads its content as
# `mode13 run` reads a SOURCE (tools/common), a show folder included.
layer(host/libretro      other  io content machine machine/pc show host/files host/session host/realtime tools/common ${authoring})
# authoring: one room a folder, by what the author hands it; every room reports through
# diagnostics/, the settings name the tune's choices and the picture's options, the folder gathers
# them all; outputs/ puts a show into a copy of a player and takes it back out of one. The TOML
# reader that the settings read show.toml with knows nothing of shows: it serves any settings file.
layer(authoring/toml     other  content)
layer(authoring/diagnostics other io content)
layer(authoring/font     other  io content authoring/diagnostics)
layer(authoring/picture  other  io content authoring/diagnostics)
layer(authoring/tune     other  io content machine music authoring/diagnostics)
layer(authoring/script   other  io content machine music scroller effects script show authoring/diagnostics)
layer(authoring/settings other  io content music scroller effects authoring/toml authoring/diagnostics authoring/tune authoring/picture)
layer(authoring/folder   other  io content content/builtin machine music scroller effects script show authoring/toml authoring/diagnostics authoring/font authoring/picture authoring/tune authoring/script authoring/settings)
layer(authoring/outputs  other  io content)
layer(tools/common       other  io content content/builtin machine machine/pc show host/session host/realtime ${authoring})
layer(tools/intro        other  io content machine show host/session host/window_or_terminal tools/common)
layer(tools/dos-player   other  content machine machine/dos show)
layer(tools/windows-player other content machine show host/session host/realtime host/windows tools/common)
layer(tools/mode13       other  io content content/builtin machine machine/pc show host/files host/pictures host/session host/headless host/realtime host/desktop host/terminal host/window_or_terminal ${authoring} tools/common)
layer(tools/studio       other  io content content/builtin ${authoring})
layer(tools/fontconv     other  io content ${authoring})
layer(tools/gen-picture  other  content content/artwork)
layer(tools/gen-tour     other  io content content/artwork ${authoring})
layer(tools/gen-midi-tune other  io content ${authoring})
layer(fuzz               other  io content content/builtin machine machine/pc music scroller effects script show ${authoring})
layer(bench              other  io content content/builtin machine machine/pc music scroller effects script show host/headless tools/common tools/dos-player tests ${authoring})
layer(tests              other  ALL)

set(show_forbidden
  "SDL" "<filesystem>" "<fstream>" "<iostream>" "<istream>" "<ostream>" "<sstream>" "<cstdio>"
  "<stdio.h>" "<chrono>" "<ctime>" "<time.h>" "<thread>" "<mutex>" "<condition_variable>"
  "<unistd.h>" "<vector>" "<string>" "<deque>" "<list>" "<map>" "<set>" "<unordered_map>"
  "<unordered_set>" "<memory>" "<functional>")

# The row of `folder` (a path relative to the tree) in `out`, or "" when none holds it.
function(row_of folder out)
  set(best "")
  string(LENGTH "${best}" best_length)
  foreach(row IN LISTS rows)
    string(FIND "${folder}/" "${row}/" at)
    string(LENGTH "${row}" length)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best "${row}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.h")
list(FILTER sources EXCLUDE REGEX "^(build|\\.)")
set(failures "")
foreach(source IN LISTS sources)
  get_filename_component(folder "${source}" DIRECTORY)
  row_of("${folder}" row)
  if(row STREQUAL "")
    string(APPEND failures "  ${source}: its folder has no row in the table\n")
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${row}" id)
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(kind_${id} STREQUAL "show")
      foreach(bad IN LISTS show_forbidden)
        string(FIND "${line}" "${bad}" at)
        if(NOT at EQUAL -1)
          string(APPEND failures "  ${source}: ${line} (the show's own code)\n")
        endif()
      endforeach()
    endif()
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    if(NOT header MATCHES "/")
      continue()  # a file beside it, or one that the build generates
    endif()
    if(EXISTS "${SOURCE_DIR}/${header}")
      get_filename_component(header_folder "${header}" DIRECTORY)
    elseif(EXISTS "${SOURCE_DIR}/tests/${header}")
      get_filename_component(header_folder "tests/${header}" DIRECTORY)
    else()
      string(APPEND failures "  ${source}: ${line} (no file of the tree)\n")
      continue()
    endif()
    row_of("${header_folder}" header_row)
    if(header_row STREQUAL row OR "ALL" IN_LIST may_${id} OR header_row IN_LIST may_${id})
      continue()
    endif()
    string(REPLACE ";" ", " allowed "${may_${id}}")
    if(allowed STREQUAL "")
      set(allowed "nothing but its own")
    endif()
    if(header_row STREQUAL "")
      set(header_row "a folder without a row")
    endif()
    string(APPEND failures
      "  ${source}: ${line} (${row} may include ${allowed}; not ${header_row})\n")
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "includes that the layer table does not allow:\n${failures}")
endif()
