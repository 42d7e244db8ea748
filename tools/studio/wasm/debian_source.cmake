# Unpacks Debian's source package PACKAGE, with Debian's patches applied, into SOURCE_DIR: the
# version of it that the native build links (the installed version of the binary package
# DEV_PACKAGE), or the newest of bookworm and its updates where the archive no longer holds that
# one. The package's files are fetched once into CACHE_DIR, through apt with a source list of its
# own there (the system's apt configuration is left as it is), and kept for every later build;
# dpkg-source checks them against the checksums of their .dsc as it unpacks them.
#
# Run as: cmake -DPACKAGE=... -DDEV_PACKAGE=... -DCACHE_DIR=... -DSOURCE_DIR=... -P debian_source.cmake
cmake_minimum_required(VERSION 3.25)

foreach(tool apt-get dpkg-source dpkg-query)
  string(MAKE_C_IDENTIFIER "${tool}" id)
  find_program(${id} ${tool})
endforeach()
if(NOT apt_get OR NOT dpkg_source)
  message(FATAL_ERROR "cannot fetch Debian's source package ${PACKAGE}: apt-get and dpkg-source "
                      "are needed (scripts/install-deps installs dpkg-dev)")
endif()

set(apt_dir "${CACHE_DIR}/apt")
set(package_dir "${CACHE_DIR}/${PACKAGE}")
file(MAKE_DIRECTORY "${apt_dir}/lists/partial" "${apt_dir}/cache/archives/partial" "${package_dir}")
# One fetch at a time: the libraries' builds run side by side, and apt's lists are one.
file(LOCK "${CACHE_DIR}/fetch.lock" TIMEOUT 900)
file(WRITE "${apt_dir}/debian.sources" "\
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
")
set(apt "${apt_get}" -q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=${apt_dir}"
    -o "Dir::State::Lists=${apt_dir}/lists" -o "Dir::Cache=${apt_dir}/cache")

# The version the native build links: the source version of the installed binary package.
set(installed "")
if(dpkg_query)
  execute_process(COMMAND "${dpkg_query}" -W "-f=\${source:Version}" "${DEV_PACKAGE}"
                  OUTPUT_VARIABLE installed ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(installed "")
  endif()
endif()

# The choice made once for this installed version: CHOSEN holds "installed;NAME.dsc".
set(chosen_file "${package_dir}/CHOSEN")
set(dsc "")
if(EXISTS "${chosen_file}")
  file(READ "${chosen_file}" chosen)
  list(GET chosen 0 chosen_installed)
  list(GET chosen 1 chosen_dsc)
  if(chosen_installed STREQUAL installed AND EXISTS "${package_dir}/${chosen_dsc}")
    set(dsc "${package_dir}/${chosen_dsc}")
  endif()
endif()

function(run_apt)
  execute_process(COMMAND ${apt} ${ARGN} WORKING_DIRECTORY "${package_dir}"
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
  set(apt_failed "${failed}" PARENT_SCOPE)
  set(apt_output "${output}" PARENT_SCOPE)
endfunction()

# Downloads the source package `spec` (NAME or NAME=VERSION); `out` is the name of its .dsc, or ""
# when the archive does not hold it.
function(fetch spec out)
  set(${out} "" PARENT_SCOPE)
  run_apt(source --print-uris "${spec}")
  set(apt_output "${apt_output}" PARENT_SCOPE)
  if(apt_failed OR NOT apt_output MATCHES "' ([^ ]+\\.dsc) ")
    return()
  endif()
  set(name "${CMAKE_MATCH_1}")
  run_apt(source --download-only "${spec}")
  if(apt_failed)
    message(FATAL_ERROR "cannot fetch Debian's source package ${spec}: apt-get said:\n"
                        "${apt_output}")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

if(NOT dsc)
  message(STATUS "Fetching Debian's source package ${PACKAGE} (bookworm) into ${package_dir}")
  run_apt(update)
  if(apt_failed)
    message(FATAL_ERROR "cannot fetch Debian's source package ${PACKAGE}: apt-get could not read "
                        "bookworm's source lists from deb.debian.org (no network?). apt-get said:\n"
                        "${apt_output}")
  endif()
  set(name "")
  if(installed)
    fetch("${PACKAGE}=${installed}" name)
    if(NOT name)
      message(WARNING "Debian's archive no longer holds ${PACKAGE} ${installed}, which the native "
                      "build links (the installed ${DEV_PACKAGE}): building bookworm's newest "
                      "version instead (apt-get upgrade ${DEV_PACKAGE} makes them one again)")
    endif()
  endif()
  if(NOT name)
    fetch("${PACKAGE}" name)
  endif()
  if(NOT name OR NOT EXISTS "${package_dir}/${name}")
    message(FATAL_ERROR "cannot fetch Debian's source package ${PACKAGE}: bookworm's source lists "
                        "do not name it. apt-get said:\n${apt_output}")
  endif()
  set(dsc "${package_dir}/${name}")
  file(WRITE "${chosen_file}" "${installed};${name}")
endif()

# dpkg-source makes the folder itself, and checks every file of the .dsc first.
file(REMOVE_RECURSE "${SOURCE_DIR}")
get_filename_component(parent "${SOURCE_DIR}" DIRECTORY)
file(MAKE_DIRECTORY "${parent}")
execute_process(COMMAND "${dpkg_source}" --no-copy -x "${dsc}" "${SOURCE_DIR}"
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot unpack Debian's source package ${dsc} (a damaged or incomplete "
                      "download? remove ${package_dir} to fetch it again). dpkg-source said:\n"
                      "${output}")
endif()
message(STATUS "Unpacked ${dsc} with Debian's patches")
