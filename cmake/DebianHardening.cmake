# The hardening that Debian builds its packages with, taken from dpkg-buildflags.

# Adds to the calling folder and those below it every hardening feature of dpkg-buildflags
# (stack protector, fortified functions, format checks, read-only relocations bound at start),
# where the tool is there (dpkg-dev). The optimization, the debug information and the
# reproducibility flags stay the build type's.
function(kokoro_add_debian_hardening)
    find_program(KOKORO_DPKG_BUILDFLAGS dpkg-buildflags)
    if(NOT KOKORO_DPKG_BUILDFLAGS)
        return()
    endif()
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND "${CMAKE_COMMAND}" -E env
                "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
                "DEB_${kind}_MAINT_STRIP=-g -O2"
                "${KOKORO_DPKG_BUILDFLAGS}" --get ${kind}
            OUTPUT_VARIABLE flags
            OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        set(hardening_${kind} ${flags})
    endforeach()
    # _FORTIFY_SOURCE needs the optimizer, which a Debug build leaves off.
    add_compile_options(${hardening_CXXFLAGS} "$<$<NOT:$<CONFIG:Debug>>:${hardening_CPPFLAGS}>")
    add_link_options(${hardening_LDFLAGS})
    string(JOIN " " shown ${hardening_CPPFLAGS} ${hardening_CXXFLAGS} ${hardening_LDFLAGS})
    message(STATUS "Hardening from dpkg-buildflags: ${shown}")
endfunction()
