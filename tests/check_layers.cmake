# The show's own code reaches the PC only through the machine interfaces: it never includes the
# software PC, a host, SDL, or a file-system, stream, clock or thread header.
# Run as: cmake -DSOURCE_DIR=... -P check_layers.cmake
set(layers show effects script scroller music)
set(forbidden
  "machine/pc/" "host/" "tools/" "SDL" "<filesystem>" "<fstream>" "<iostream>" "<cstdio>"
  "<stdio.h>" "<chrono>" "<ctime>" "<thread>" "<mutex>" "<unistd.h>")
set(failures "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${layer}/*.cpp" "${SOURCE_DIR}/${layer}/*.hpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      foreach(bad IN LISTS forbidden)
        string(FIND "${line}" "${bad}" at)
        if(NOT at EQUAL -1)
          file(RELATIVE_PATH rel "${SOURCE_DIR}" "${source}")
          string(APPEND failures "  ${rel}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "show code includes what it must not:\n${failures}")
endif()
