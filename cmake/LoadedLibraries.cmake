# Libraries that vardex-host opens by soname when first needed instead of linking them
# (hostapp/core/LoadedLibrary): the soname comes from the library file the build finds, and the
# Debian package names the package that holds that file, as dpkg-shlibdeps cannot see them.

# vardex_loaded_library(NAME LIBRARY HINTS...): finds LIBRARY, and sets VARDEX_<NAME>_LIBRARY
# (the file) and VARDEX_<NAME>_SONAME in the cache.
function(vardex_loaded_library name library)
  find_library(VARDEX_${name}_LIBRARY NAMES ${library} HINTS ${ARGN} REQUIRED)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${VARDEX_${name}_LIBRARY} OUTPUT_VARIABLE dynamic)
  string(REGEX MATCH "SONAME +([^ \n]+)" soname "${dynamic}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "no soname in ${VARDEX_${name}_LIBRARY}")
  endif()
  set(VARDEX_${name}_SONAME ${CMAKE_MATCH_1} CACHE INTERNAL "the soname vardex-host loads for ${library}")
endfunction()

# vardex_package_of(OUT FILE): the Debian package that holds FILE, or empty.
function(vardex_package_of out file)
  file(REAL_PATH ${file} real)
  execute_process(COMMAND dpkg-query -S ${real} OUTPUT_VARIABLE owner ERROR_QUIET)
  string(REGEX MATCH "^([^:,]+)" package "${owner}")
  if(NOT package)
    message(WARNING "the Debian package that holds ${real} is unknown: the package will not depend on it")
  endif()
  set(${out} ${package} PARENT_SCOPE)
endfunction()
