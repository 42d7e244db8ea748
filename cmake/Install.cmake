# make install (cmake --install): the programs in PREFIX/bin, the players for other machines in
# PREFIX/share/mode13, where mode13 build looks for them when they are not beside it, the licence
# and the notices in PREFIX/share/doc/mode13.
include(GNUInstallDirs)
install(TARGETS mode13 intro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(MODE13_PLAYER_DATA_DIR ${CMAKE_INSTALL_DATADIR}/mode13)
get_property(dos_player GLOBAL PROPERTY MODE13_DOS_PLAYER_BUILT)
if(dos_player)
  install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/intro-dos.exe
          DESTINATION ${MODE13_PLAYER_DATA_DIR})
endif()
if(TARGET mode13_windows_player)
  install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/intro-windows.exe
          DESTINATION ${MODE13_PLAYER_DATA_DIR})
endif()
if(TARGET mode13_web_pages)
  install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/intro.html DESTINATION ${MODE13_PLAYER_DATA_DIR})
endif()
if(TARGET mode13_studio_page)
  install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/studio.html DESTINATION ${MODE13_PLAYER_DATA_DIR})
endif()

# The libretro core and its .info file, where frontends look for cores of the user's own:
# PREFIX/lib/libretro (Debian's RetroArch keeps its own in /usr/lib/x86_64-linux-gnu/libretro and
# their .info files in /usr/share/libretro/info).
install(TARGETS mode13_libretro LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/libretro)
install(FILES ${MODE13_LIBRETRO_DIR}/mode13_libretro.info
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/libretro)

# Mode13's licence and the notices of what its programs carry (mode13 --licences prints both).
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NOTICES.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual page, from mode13 --help.
set(man_page ${PROJECT_BINARY_DIR}/man/mode13.1)
add_custom_command(
  OUTPUT ${man_page}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
  COMMAND ${CMAKE_COMMAND} -DMODE13=$<TARGET_FILE:mode13> -DVERSION=${PROJECT_VERSION}
          -DOUT=${man_page} -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
  DEPENDS mode13 ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
  COMMENT "Writing the manual page of mode13"
  VERBATIM)
add_custom_target(mode13_man_page ALL DEPENDS ${man_page})
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
