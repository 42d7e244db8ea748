# A built intro is sent to other machines, and so is mode13 (an author's friend runs it too): each
# must need nothing there but glibc's own libraries, from version 2.35 on.
# - libpng, giflib, libjpeg-turbo and zlib are linked from their static archives. These imported
#   targets stand in for the ones that find_package would make from the shared libraries, in the
#   whole build, so that no program mixes the two.
# - libstdc++ and libgcc are linked into the programs that mode13_portable_program names: the
#   players and mode13, which link no C++ library of another's (show.toml is read by the
#   project's own reader), so that one runtime serves the whole program.
# - SDL2 is loaded at run time when a window is wanted (host/desktop/sdl_library.hpp).

find_library(MODE13_ZLIB_ARCHIVE NAMES libz.a REQUIRED)
find_library(MODE13_PNG_ARCHIVE NAMES libpng16.a libpng.a REQUIRED)
find_library(MODE13_GIF_ARCHIVE NAMES libgif.a REQUIRED)
find_library(MODE13_JPEG_ARCHIVE NAMES libjpeg.a REQUIRED)
find_path(MODE13_ZLIB_INCLUDE zlib.h REQUIRED)
find_path(MODE13_PNG_INCLUDE png.h REQUIRED)
find_path(MODE13_GIF_INCLUDE gif_lib.h REQUIRED)
find_path(MODE13_JPEG_INCLUDE jpeglib.h REQUIRED)

add_library(ZLIB::ZLIB STATIC IMPORTED GLOBAL)
set_target_properties(ZLIB::ZLIB PROPERTIES
  IMPORTED_LOCATION ${MODE13_ZLIB_ARCHIVE}
  INTERFACE_INCLUDE_DIRECTORIES ${MODE13_ZLIB_INCLUDE})
add_library(PNG::PNG STATIC IMPORTED GLOBAL)
set_target_properties(PNG::PNG PROPERTIES
  IMPORTED_LOCATION ${MODE13_PNG_ARCHIVE}
  INTERFACE_INCLUDE_DIRECTORIES ${MODE13_PNG_INCLUDE}
  INTERFACE_LINK_LIBRARIES "ZLIB::ZLIB;m")
add_library(GIF::GIF STATIC IMPORTED GLOBAL)
set_target_properties(GIF::GIF PROPERTIES
  IMPORTED_LOCATION ${MODE13_GIF_ARCHIVE}
  INTERFACE_INCLUDE_DIRECTORIES ${MODE13_GIF_INCLUDE})
add_library(JPEG::JPEG STATIC IMPORTED GLOBAL)
set_target_properties(JPEG::JPEG PROPERTIES
  IMPORTED_LOCATION ${MODE13_JPEG_ARCHIVE}
  INTERFACE_INCLUDE_DIRECTORIES ${MODE13_JPEG_INCLUDE})

# `target` links the C++ runtime into itself, and names only the shared libraries it calls.
function(mode13_portable_program target)
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc LINKER:--as-needed)
  # What glibc 2.35 lacks of what that runtime refers to (host/CMakeLists.txt).
  target_link_libraries(${target} PRIVATE mode13_older_glibc)
endfunction()
