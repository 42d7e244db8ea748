# Installs the browser tests' drivers, playwright-core and puppeteer-core as package-lock.json pins
# them, into WORK_DIR with npm ci (install scripts off and PUPPETEER_SKIP_DOWNLOAD set: it
# downloads no browser), unless that same lock is installed there already.
# Run as: cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCHROMIUM=... -P install_driver.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/npm_ci.cmake)

if(NOT EXISTS "${CHROMIUM}")
  message(FATAL_ERROR "Chromium is not installed (scripts/install-deps installs Debian's chromium)")
endif()
set(ENV{PUPPETEER_SKIP_DOWNLOAD} 1)
npm_ci("${SOURCE_DIR}" "${WORK_DIR}" "the browser tests' drivers (playwright-core, puppeteer-core)"
       playwright-core puppeteer-core)
