# make install (cmake --install): the programs in PREFIX/bin, the players for other machines in
# PREFIX/share/mode13, where mode13 build looks for them when they are not beside it.
include(GNUInstallDirs)
install(TARGETS mode13 intro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(MODE13_PLAYER_DATA_DIR ${CMAKE_INSTALL_DATADIR}/mode13)
get_property(dos_player GLOBAL PROPERTY MODE13_DOS_PLAYER_BUILT)
if(dos_player)
  install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/intro-dos.exe
          DESTINATION ${MODE13_PLAYER_DATA_DIR})
endif()
if(TARGET mode13_web_pages)
  install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/intro.html DESTINATION ${MODE13_PLAYER_DATA_DIR})
endif()
