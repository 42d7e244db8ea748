# Installs the page's build tools, CodeMirror 6 and esbuild as package-lock.json pins them, into
# WORK_DIR with npm ci (install scripts off: esbuild's binary comes in its own platform package),
# unless that same lock is installed there already; then touches STAMP.
# Run as: cmake -DSOURCE_DIR=... -DWORK_DIR=... -DSTAMP=... -P install_tools.cmake
cmake_minimum_required(VERSION 3.25)

find_program(NPM npm)
if(NOT NPM)
  message(FATAL_ERROR "npm is not installed (scripts/install-deps installs it)")
endif()

set(lock "${SOURCE_DIR}/package-lock.json")
set(installed "${WORK_DIR}/node_modules/.mode13-installed-lock.json")
set(up_to_date FALSE)
if(EXISTS "${installed}" AND EXISTS "${WORK_DIR}/node_modules/esbuild/package.json")
  file(SHA256 "${lock}" want)
  file(SHA256 "${installed}" have)
  if(want STREQUAL have)
    set(up_to_date TRUE)
  endif()
endif()

if(NOT up_to_date)
  file(MAKE_DIRECTORY "${WORK_DIR}")
  file(COPY_FILE "${SOURCE_DIR}/package.json" "${WORK_DIR}/package.json")
  file(COPY_FILE "${lock}" "${WORK_DIR}/package-lock.json")
  execute_process(
    COMMAND "${NPM}" ci --ignore-scripts --no-audit --no-fund
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "npm ci could not install the studio page's tools (CodeMirror, esbuild)")
  endif()
  file(COPY_FILE "${lock}" "${installed}")
endif()
file(TOUCH "${STAMP}")
