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
