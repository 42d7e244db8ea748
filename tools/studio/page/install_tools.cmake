# Installs the page's build tools, CodeMirror 6 and esbuild as package-lock.json pins them, into
# WORK_DIR with npm ci (install scripts off: esbuild's binary comes in its own platform package),
# unless that same lock is installed there already; then touches STAMP.
# Run as: cmake -DSOURCE_DIR=... -DWORK_DIR=... -DSTAMP=... -P install_tools.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/npm_ci.cmake)

npm_ci("${SOURCE_DIR}" "${WORK_DIR}" "the studio page's tools (CodeMirror, esbuild)"
       esbuild @codemirror/view)
file(TOUCH "${STAMP}")
