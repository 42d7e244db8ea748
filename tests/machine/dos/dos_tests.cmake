# The DOS player's tests. Building DOS programs with mode13 is tested in every build. Running them
# in DOSBox is tested in the release build only: the DOS programs and DOSBox are the same in every
# build, and one run of each is enough.

get_property(dos_player GLOBAL PROPERTY MODE13_DOS_PLAYER_BUILT)
if(NOT dos_player)
  return()
endif()
add_dependencies(mode13-tests dos_player)
target_compile_definitions(mode13-tests PRIVATE MODE13_DOS_PLAYER_BUILT=1)

if(MODE13_SANITIZE)
  return()
endif()
find_program(MODE13_DOSBOX dosbox)
if(NOT MODE13_DOSBOX)
  message(STATUS "The DOSBox tests are not built: dosbox is missing (scripts/install-deps installs it)")
  return()
endif()

# DOSBox's wall clock, sped up (machine/dos/dosbox.hpp).
add_library(mode13-dosbox-clock MODULE machine/dos/dosbox_clock.cpp)

# Small DOS programs the tests run beside the player.
set(fixtures_dir ${CMAKE_CURRENT_BINARY_DIR}/dos-fixtures)
set(fixtures "")
foreach(name txtdump keyafter)
  string(TOUPPER ${name} upper)
  set(com ${fixtures_dir}/${upper}.COM)
  add_custom_command(
    OUTPUT ${com}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fixtures_dir}
    COMMAND ${MODE13_DOS_NASM} -f bin -o ${com} ${CMAKE_CURRENT_SOURCE_DIR}/machine/dos/fixtures/${name}.asm
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/machine/dos/fixtures/${name}.asm
    COMMENT "Assembling the DOS test program ${upper}.COM"
    VERBATIM)
  list(APPEND fixtures ${com})
endforeach()
add_custom_target(mode13_dos_fixtures DEPENDS ${fixtures})

# Running DOSBox, the software PC's side of a comparison and the player's pace in DOSBox: for the
# tests and bench/dos_pace.
add_library(mode13_dosbox_harness STATIC
  machine/dos/dosbox.cpp machine/dos/dos_pace.cpp machine/dos/reference_run.cpp)
target_compile_definitions(mode13_dosbox_harness PRIVATE
  MODE13_DOSBOX_CLOCK_LIB="$<TARGET_FILE:mode13-dosbox-clock>"
  MODE13_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  MODE13_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
target_link_libraries(mode13_dosbox_harness PUBLIC
  mode13_test_support mode13_host_headless mode13_tool_common)
add_dependencies(mode13_dosbox_harness mode13-dosbox-clock dos_player)

target_link_libraries(mode13-tests PRIVATE mode13_dosbox_harness)
add_dependencies(mode13-tests mode13_dos_fixtures)
target_compile_definitions(mode13-tests PRIVATE
  MODE13_DOSBOX_TESTS=1
  MODE13_DOS_FIXTURES="${fixtures_dir}")
