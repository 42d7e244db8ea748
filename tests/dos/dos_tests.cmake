# The DOS player's tests: building DOS programs with mode13.

get_property(dos_player GLOBAL PROPERTY MODE13_DOS_PLAYER_BUILT)
if(NOT dos_player)
  return()
endif()
add_dependencies(mode13-tests dos_player)
target_compile_definitions(mode13-tests PRIVATE MODE13_DOS_PLAYER_BUILT=1)

