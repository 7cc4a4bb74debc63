# A Windows cross build runs its tests under Wine: every test program starts through wine-run.sh,
# in a Wine prefix of the build's own, with the MinGW Qt and runtime DLLs on its path.
find_program(KOKORO_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(KOKORO_WINESERVER NAMES wineserver wineserver64 PATHS /usr/lib/wine
    NO_CMAKE_FIND_ROOT_PATH)
if(NOT KOKORO_WINE OR NOT KOKORO_WINESERVER)
    message(FATAL_ERROR "The Windows tests run under Wine: install wine64 (scripts/windows.sh does)")
endif()

# KOKORO_WINDOWS_RUNTIME_DIRS, the MinGW runtime's folders, is packaging/windows's.
set(KOKORO_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")

# Wine takes its program path list as Windows paths; the whole Unix tree is its drive Z:.
set(wine_path "")
foreach(folder IN ITEMS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" ${KOKORO_WINDOWS_RUNTIME_DIRS})
    list(APPEND wine_path "Z:${folder}")
endforeach()
list(JOIN wine_path ";" KOKORO_WINE_PATH)
set(KOKORO_WINE_PLUGIN_PATH "Z:${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")

# Qt's offscreen platform on Windows reads its fonts from one folder, not from the system: the
# tests give it this machine's fonts, as the Linux build's offscreen tests see them.
set(KOKORO_WINE_FONT_DIR "${CMAKE_BINARY_DIR}/fonts")
file(REMOVE_RECURSE "${KOKORO_WINE_FONT_DIR}")
file(MAKE_DIRECTORY "${KOKORO_WINE_FONT_DIR}")
file(GLOB_RECURSE host_fonts /usr/share/fonts/*.ttf /usr/share/fonts/*.otf /usr/share/fonts/*.ttc)
foreach(font IN LISTS host_fonts)
    get_filename_component(font_name "${font}" NAME)
    file(CREATE_LINK "${font}" "${KOKORO_WINE_FONT_DIR}/${font_name}" SYMBOLIC)
endforeach()

set(KOKORO_WINE_RUN "${CMAKE_BINARY_DIR}/wine-run.sh")
configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in" "${KOKORO_WINE_RUN}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${KOKORO_WINE_RUN}")
