# Installs the browser tests' drivers, playwright-core and puppeteer-core as package-lock.json pins
# them, into WORK_DIR with npm ci (install scripts off and PUPPETEER_SKIP_DOWNLOAD set: it
# downloads no browser), unless that same lock is installed there already.
# Run as: cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCHROMIUM=... -P install_driver.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${CHROMIUM}")
  message(FATAL_ERROR "Chromium is not installed (scripts/install-deps installs Debian's chromium)")
endif()
find_program(NPM npm)
if(NOT NPM)
  message(FATAL_ERROR "npm is not installed (scripts/install-deps installs it)")
endif()

set(lock "${SOURCE_DIR}/package-lock.json")
set(installed "${WORK_DIR}/node_modules/.mode13-installed-lock.json")
if(EXISTS "${installed}" AND EXISTS "${WORK_DIR}/node_modules/playwright-core/package.json"
   AND EXISTS "${WORK_DIR}/node_modules/puppeteer-core/package.json")
  file(SHA256 "${lock}" want)
  file(SHA256 "${installed}" have)
  if(want STREQUAL have)
    return()
  endif()
endif()

file(COPY_FILE "${SOURCE_DIR}/package.json" "${WORK_DIR}/package.json")
file(COPY_FILE "${lock}" "${WORK_DIR}/package-lock.json")
set(ENV{PUPPETEER_SKIP_DOWNLOAD} 1)
execute_process(
  COMMAND "${NPM}" ci --ignore-scripts --no-audit --no-fund
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "npm ci could not install the browser tests' drivers (playwright-core, "
                      "puppeteer-core)")
endif()
file(COPY_FILE "${lock}" "${installed}")
