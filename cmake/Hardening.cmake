# Debian's hardening flags, as dpkg-buildflags gives them to every Debian package
# (fortified functions, stack protector, read-only relocations bound at start),
# for the optimised builds the package is made of. A debug or sanitizer build keeps
# its own flags: fortification needs optimisation, and the sanitizer its own checks.
find_program(KOVENTA_DPKG_BUILDFLAGS dpkg-buildflags)
option(KOVENTA_HARDENING "Build with the hardening flags of dpkg-buildflags" ON)
if(KOVENTA_HARDENING AND KOVENTA_DPKG_BUILDFLAGS AND NOT KOVENTA_SANITIZE
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  function(koventa_buildflags variable out)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${KOVENTA_DPKG_BUILDFLAGS} --get ${variable}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    # The build type chooses optimisation and debug information; the prefix map names
    # the folder cmake happened to run in.
    string(REGEX REPLACE "(^| )-(O[0-9s]?|g|ffile-prefix-map=[^ ]*|fdebug-prefix-map=[^ ]*)( |$)" " " flags " ${flags} ")
    string(REGEX REPLACE "(^| )-(O[0-9s]?|g|ffile-prefix-map=[^ ]*|fdebug-prefix-map=[^ ]*)( |$)" " " flags "${flags}")
    string(STRIP "${flags}" flags)
    set(${out} "${flags}" PARENT_SCOPE)
  endfunction()
  koventa_buildflags(CPPFLAGS koventa_cppflags)
  koventa_buildflags(CFLAGS koventa_cflags)
  koventa_buildflags(CXXFLAGS koventa_cxxflags)
  koventa_buildflags(LDFLAGS koventa_ldflags)
  string(APPEND CMAKE_C_FLAGS " ${koventa_cppflags} ${koventa_cflags}")
  string(APPEND CMAKE_CXX_FLAGS " ${koventa_cppflags} ${koventa_cxxflags}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${koventa_ldflags}")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${koventa_ldflags}")
endif()
