# Build helpers shared by the layers.

# A layer of the show's own code: an object library that sees only the content package and the
# machine interfaces. It cannot reach SDL, a host or the software PC, because it links none of them.
function(mode13_show_layer name)
  add_library(${name} OBJECT ${ARGN})
  target_link_libraries(${name} PUBLIC mode13_content mode13_machine_api)
  set_property(GLOBAL APPEND PROPERTY MODE13_SHOW_LAYERS ${name})
endfunction()

# A folder's library: every .cpp in the folder (but those named after EXCLUDE, which the folder
# builds otherwise), so that a source added to the folder reaches every build that uses it, the
# web player's included (host/web/wasm).
function(mode13_folder_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# mode13_emscripten(VAR WHAT): VAR becomes the toolchain file of the installed emscripten, or ""
# after one line that says WHAT is left out without it. MODE13_EMSCRIPTEN_ENV is the command
# prefix that its builds run under: Debian's emscripten finds its JavaScript modules through
# NODE_PATH.
function(mode13_emscripten var what)
  find_program(MODE13_EMXX em++)
  set(toolchain "")
  if(MODE13_EMXX)
    get_filename_component(root ${MODE13_EMXX} REALPATH)
    get_filename_component(root ${root} DIRECTORY)
    if(EXISTS ${root}/cmake/Modules/Platform/Emscripten.cmake)
      set(toolchain ${root}/cmake/Modules/Platform/Emscripten.cmake)
    endif()
  endif()
  if(NOT toolchain)
    message(STATUS "emscripten is not installed: ${what} left out; scripts/install-deps "
                   "installs it")
  endif()
  set(${var} "${toolchain}" PARENT_SCOPE)
  set(MODE13_EMSCRIPTEN_ENV ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs PARENT_SCOPE)
endfunction()
