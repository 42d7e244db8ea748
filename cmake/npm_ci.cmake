# npm_ci(SOURCE_DIR WORK_DIR WHAT PACKAGE...): installs what SOURCE_DIR's package-lock.json pins
# into WORK_DIR with npm ci (install scripts off), unless that same lock is installed there
# already with each PACKAGE in place. WHAT names the packages in the error when npm ci fails.
# For scripts run with cmake -P.
function(npm_ci source_dir work_dir what)
  find_program(NPM npm)
  if(NOT NPM)
    message(FATAL_ERROR "npm is not installed (scripts/install-deps installs it)")
  endif()
  set(lock "${source_dir}/package-lock.json")
  set(installed "${work_dir}/node_modules/.mode13-installed-lock.json")
  if(EXISTS "${installed}")
    set(complete TRUE)
    foreach(package IN LISTS ARGN)
      if(NOT EXISTS "${work_dir}/node_modules/${package}/package.json")
        set(complete FALSE)
      endif()
    endforeach()
    file(SHA256 "${lock}" want)
    file(SHA256 "${installed}" have)
    if(complete AND want STREQUAL have)
      return()
    endif()
  endif()
  file(MAKE_DIRECTORY "${work_dir}")
  file(COPY_FILE "${source_dir}/package.json" "${work_dir}/package.json")
  file(COPY_FILE "${lock}" "${work_dir}/package-lock.json")
  execute_process(
    COMMAND "${NPM}" ci --ignore-scripts --no-audit --no-fund
    WORKING_DIRECTORY "${work_dir}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "npm ci could not install ${what}")
  endif()
  file(COPY_FILE "${lock}" "${installed}")
endfunction()
