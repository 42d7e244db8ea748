# Build helpers shared by the layers.

# A layer of the show's own code: an object library that sees only the content package and the
# machine interfaces. It cannot reach SDL, a host or the software PC, because it links none of them.
function(mode13_show_layer name)
  add_library(${name} OBJECT ${ARGN})
  target_link_libraries(${name} PUBLIC mode13_content mode13_machine_api)
  set_property(GLOBAL APPEND PROPERTY MODE13_SHOW_LAYERS ${name})
endfunction()
