# libpng, zlib, libjpeg-turbo and giflib for WebAssembly, built from Debian's source packages
# (debian_source.cmake fetches and unpacks them, with Debian's patches) by their own builds under
# emscripten: zlib's configure and giflib's Makefile through emconfigure and emmake, libpng's and
# libjpeg-turbo's CMake with emscripten's toolchain. Each becomes the imported target that the
# native build makes of the system's archives (cmake/Portable.cmake), so the folders' own
# CMakeLists link them alike.

include(ExternalProject)
get_filename_component(emscripten_dir ${CMAKE_C_COMPILER} DIRECTORY)
find_program(MODE13_EMCONFIGURE emconfigure HINTS ${emscripten_dir} REQUIRED)
find_program(MODE13_EMMAKE emmake HINTS ${emscripten_dir} REQUIRED)
find_program(MODE13_MAKE NAMES make gmake REQUIRED)

set(libraries ${CMAKE_BINARY_DIR}/libraries)
set(lib_dir ${libraries}/lib)
set(include_dir ${libraries}/include)
file(MAKE_DIRECTORY ${lib_dir} ${include_dir})

# The download step of a library: Debian's source package `package`, at the version of the
# installed binary package `dev` that the native build links.
function(debian_source out package dev)
  set(${out} ${CMAKE_COMMAND} -DPACKAGE=${package} -DDEV_PACKAGE=${dev}
      -DCACHE_DIR=${MODE13_DEBIAN_SOURCES} -DSOURCE_DIR=<SOURCE_DIR>
      -P ${CMAKE_CURRENT_SOURCE_DIR}/debian_source.cmake PARENT_SCOPE)
endfunction()

set(cmake_library_args
  -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX=${libraries})

debian_source(zlib_source zlib zlib1g-dev)
ExternalProject_Add(wasm_zlib
  PREFIX ${libraries}/build/zlib
  DOWNLOAD_COMMAND ${zlib_source}
  BUILD_IN_SOURCE ON
  CONFIGURE_COMMAND ${MODE13_EMCONFIGURE} ./configure --static --prefix=${libraries}
  BUILD_COMMAND ${MODE13_EMMAKE} ${MODE13_MAKE} libz.a
  INSTALL_COMMAND ${MODE13_EMMAKE} ${MODE13_MAKE} install
  BUILD_BYPRODUCTS ${lib_dir}/libz.a
  LOG_DOWNLOAD ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)

debian_source(png_source libpng1.6 libpng-dev)
ExternalProject_Add(wasm_libpng
  PREFIX ${libraries}/build/libpng
  DOWNLOAD_COMMAND ${png_source}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS ${cmake_library_args} -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
             -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON
             -DZLIB_LIBRARY=${lib_dir}/libz.a -DZLIB_INCLUDE_DIR=${include_dir}
  DEPENDS wasm_zlib
  BUILD_BYPRODUCTS ${lib_dir}/libpng16.a
  LOG_DOWNLOAD ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)

# libjpeg-turbo without its SIMD code (x86 and Arm assembly), and with jconfig's sizes given:
# CMake's check_type_size cannot read them from what emscripten compiles.
debian_source(jpeg_source libjpeg-turbo libjpeg62-turbo-dev)
ExternalProject_Add(wasm_libjpeg
  PREFIX ${libraries}/build/libjpeg
  DOWNLOAD_COMMAND ${jpeg_source}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS ${cmake_library_args} -DWITH_SIMD=0 -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0
             -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/libjpeg.a ${lib_dir}
          COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/jconfig.h <SOURCE_DIR>/jpeglib.h
                  <SOURCE_DIR>/jmorecfg.h <SOURCE_DIR>/jerror.h ${include_dir}
  BUILD_BYPRODUCTS ${lib_dir}/libjpeg.a
  LOG_DOWNLOAD ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)

debian_source(gif_source giflib libgif-dev)
ExternalProject_Add(wasm_giflib
  PREFIX ${libraries}/build/giflib
  DOWNLOAD_COMMAND ${gif_source}
  BUILD_IN_SOURCE ON
  CONFIGURE_COMMAND ""
  BUILD_COMMAND ${MODE13_EMMAKE} ${MODE13_MAKE} libgif.a
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy <SOURCE_DIR>/libgif.a ${lib_dir}
          COMMAND ${CMAKE_COMMAND} -E copy <SOURCE_DIR>/gif_lib.h ${include_dir}
  BUILD_BYPRODUCTS ${lib_dir}/libgif.a
  LOG_DOWNLOAD ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)

add_custom_target(mode13_wasm_libraries DEPENDS wasm_zlib wasm_libpng wasm_libjpeg wasm_giflib)

foreach(library ZLIB:libz PNG:libpng16 GIF:libgif JPEG:libjpeg)
  string(REPLACE ":" ";" parts ${library})
  list(GET parts 0 name)
  list(GET parts 1 file)
  add_library(${name}::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name}::${name} PROPERTIES
    IMPORTED_LOCATION ${lib_dir}/${file}.a
    INTERFACE_INCLUDE_DIRECTORIES ${include_dir})
endforeach()
set_target_properties(PNG::PNG PROPERTIES INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
