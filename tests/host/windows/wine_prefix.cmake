# Makes the Wine prefix that the Windows player's tests share (with -DREMOVE=ON: ends its
# wineserver and removes it). Where Wine cannot run at all, PREFIX.unusable says why, and the tests
# skip with that reason.
#
# Run as: cmake -DWINE=... -DWINESERVER=... -DPREFIX=... [-DREMOVE=ON] -P wine_prefix.cmake
cmake_minimum_required(VERSION 3.25)

set(env ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} WINEDEBUG=-all)
if(EXISTS ${PREFIX})
  execute_process(COMMAND ${env} ${WINESERVER} -k OUTPUT_QUIET ERROR_QUIET TIMEOUT 30)
endif()
file(REMOVE_RECURSE ${PREFIX} ${PREFIX}.unusable)
if(REMOVE)
  return()
endif()

# Without Wine's .NET and HTML engines (mscoree, mshtml), which it would offer to download.
execute_process(
  COMMAND ${env} WINEDLLOVERRIDES=mscoree,mshtml= ${WINE} wineboot -i
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 150)
# The tests start Wine's server afresh, each on its own X server.
execute_process(COMMAND ${env} ${WINESERVER} -w OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
if(NOT result EQUAL 0)
  string(STRIP "${output}" output)
  file(WRITE ${PREFIX}.unusable "wine cannot run here (wineboot: ${result}): ${output}")
  message(STATUS "Wine cannot run here: ${result} ${output}")
endif()
