# The rest of the Windows folder that `cmake --install --component kokoromitoosu` lays out (the
# program, its portraits and fonts come from packaging/CMakeLists.txt): the Qt and MinGW DLLs
# and plugins that the program loads, Qt's Japanese captions, qt.conf, and the licences of
# everything the folder carries, named in NOTICES.txt. Included by packaging/CMakeLists.txt.

set(KOKORO_WINDOWS_RUNTIME_DIRS
    "/usr/lib/gcc/x86_64-w64-mingw32/12-posix;/usr/x86_64-w64-mingw32/lib"
    CACHE STRING "Folders that hold the MinGW runtime DLLs (libstdc++, libgcc, winpthread)")

# Installs FILE into the folder's FOLDER (. for its top) and adds its name there to the list
# named by LIST, which NOTICES.txt shows.
function(kokoro_install_into_folder list folder file)
    get_filename_component(name "${file}" NAME)
    install(FILES "${file}" DESTINATION "${KOKORO_INSTALL_PROGRAMDIR}/${folder}"
        COMPONENT ${KOKORO_INSTALL_COMPONENT})
    if(folder STREQUAL ".")
        set(shown "${name}")
    else()
        set(shown "${folder}/${name}")
    endif()
    set(${list} ${${list}} "${shown}" PARENT_SCOPE)
endfunction()

# The Debian source packages of what the folder carries, as name=version, which the sources
# archive holds.
set(debian_sources "")

# The name and version of the source package of a Debian package, "qt6-base 6.4.2+dfsg-10",
# added to debian_sources.
function(kokoro_debian_source package out_source)
    execute_process(
        COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" "${package}"
        OUTPUT_VARIABLE source RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0 OR source STREQUAL "")
        message(FATAL_ERROR "The Windows folder carries files of ${package}: install it")
    endif()
    set(${out_source} "${source}" PARENT_SCOPE)
    string(REPLACE " " "=" entry "${source}")
    set(debian_sources ${debian_sources} "${entry}" PARENT_SCOPE)
endfunction()

# The source packages that a Debian package was built with beside its own (Built-Using), as
# "gcc-12 12.2.0-14+deb12u1", added to debian_sources.
function(kokoro_debian_built_using package out_sources)
    execute_process(COMMAND dpkg-query -W "-f=\${Built-Using}" "${package}"
        OUTPUT_VARIABLE built_using RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "The Windows folder carries files of ${package}: install it")
    endif()
    set(shown "")
    string(REGEX MATCHALL "[a-z0-9.+-]+ \\(= [^)]+\\)" used "${built_using}")
    foreach(source IN LISTS used)
        string(REGEX REPLACE "^([^ ]+) \\(= ([^)]+)\\)$" "\\1 \\2" source "${source}")
        list(APPEND shown "${source}")
        string(REPLACE " " "=" entry "${source}")
        list(APPEND debian_sources "${entry}")
    endforeach()
    list(JOIN shown ", " shown)
    set(${out_sources} "${shown}" PARENT_SCOPE)
    set(debian_sources ${debian_sources} PARENT_SCOPE)
endfunction()

# Qt's DLLs and the plugins the program loads: the Windows platform, its native style, and the
# picture formats that the card's portraits may come in.
set(qt_files "")
foreach(module IN ITEMS Core Gui Widgets PrintSupport)
    install(FILES "$<TARGET_FILE:Qt6::${module}>" DESTINATION "${KOKORO_INSTALL_PROGRAMDIR}"
        COMPONENT ${KOKORO_INSTALL_COMPONENT})
    list(APPEND qt_files "Qt6${module}.dll")
endforeach()
foreach(plugin IN ITEMS QWindowsIntegrationPlugin QWindowsVistaStylePlugin QGifPlugin QICOPlugin
        QJpegPlugin)
    if(NOT TARGET Qt6::${plugin})
        continue()
    endif()
    get_target_property(kind Qt6::${plugin} QT_PLUGIN_TYPE)
    get_target_property(location Qt6::${plugin} IMPORTED_LOCATION_RELEASE)
    kokoro_install_into_folder(qt_files "${kind}" "${location}")
endforeach()
list(JOIN qt_files ", " KOKORO_QT_FILES)
kokoro_debian_source(libqt6core6 KOKORO_QT_SOURCE)

# The MinGW runtime beneath the program and Qt.
set(runtime_files "")
foreach(dll IN ITEMS libgcc_s_seh-1 libstdc++-6 libwinpthread-1)
    string(MAKE_C_IDENTIFIER "KOKORO_RUNTIME_${dll}" found)
    find_file(${found} "${dll}.dll" PATHS ${KOKORO_WINDOWS_RUNTIME_DIRS}
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT ${found})
        message(FATAL_ERROR "No ${dll}.dll in ${KOKORO_WINDOWS_RUNTIME_DIRS}")
    endif()
    kokoro_install_into_folder(runtime_files . "${${found}}")
endforeach()
kokoro_debian_source(gcc-mingw-w64-x86-64-posix-runtime KOKORO_GCC_SOURCE)
# Debian's gcc-mingw-w64 holds only the packaging: GCC's own source comes from gcc-12.
kokoro_debian_built_using(gcc-mingw-w64-x86-64-posix-runtime KOKORO_GCC_BUILT_USING)
kokoro_debian_source(mingw-w64-x86-64-dev KOKORO_MINGW_SOURCE)

# Qt's Japanese button captions, from the translation the Linux build also uses.
find_file(KOKORO_QT_JAPANESE qtbase_ja.qm PATHS /usr/share/qt6/translations
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KOKORO_QT_JAPANESE)
    message(FATAL_ERROR "The Windows folder carries Qt's Japanese captions: install qt6-translations-l10n")
endif()
kokoro_install_into_folder(translation_files translations "${KOKORO_QT_JAPANESE}")
list(JOIN translation_files ", " KOKORO_TRANSLATION_FILES)
kokoro_debian_source(qt6-translations-l10n KOKORO_QT_TRANSLATIONS_SOURCE)

# The folder finds its plugins and translations beside the program.
set(qt_conf "${CMAKE_CURRENT_BINARY_DIR}/qt.conf")
file(WRITE "${qt_conf}" "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
install(FILES "${qt_conf}" DESTINATION "${KOKORO_INSTALL_PROGRAMDIR}"
    COMPONENT ${KOKORO_INSTALL_COMPONENT})
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${KOKORO_INSTALL_PROGRAMDIR}"
    RENAME LICENSE.txt COMPONENT ${KOKORO_INSTALL_COMPONENT})

# The licences: Debian's copyright file of each package the folder takes files from, which
# names every holder and licence of its source, and the licence texts those files refer to.
set(licences_dir "${CMAKE_CURRENT_BINARY_DIR}/licenses")
file(REMOVE_RECURSE "${licences_dir}")
file(MAKE_DIRECTORY "${licences_dir}")
foreach(entry IN ITEMS "libqt6core6:qt6-base" "qt6-translations-l10n:qt6-translations"
        "gcc-mingw-w64-x86-64-posix-runtime:gcc-mingw-w64" "mingw-w64-x86-64-dev:mingw-w64")
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 package)
    list(GET entry 1 source)
    set(copyright "/usr/share/doc/${package}/copyright")
    if(NOT EXISTS "${copyright}")
        message(FATAL_ERROR "No ${copyright}: the Windows folder carries it as the licence of ${package}")
    endif()
    configure_file("${copyright}" "${licences_dir}/${source}-copyright.txt" COPYONLY)
endforeach()
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/windows/qt6-base-notices.txt"
    "${licences_dir}/qt6-base-notices.txt" COPYONLY)
foreach(licence IN ITEMS LGPL-3 GPL-3 GPL-2 Apache-2.0)
    configure_file("/usr/share/common-licenses/${licence}" "${licences_dir}/${licence}.txt"
        COPYONLY)
endforeach()
install(DIRECTORY "${licences_dir}/" DESTINATION "${KOKORO_INSTALL_PROGRAMDIR}/licenses"
    COMPONENT ${KOKORO_INSTALL_COMPONENT})
# The sources archive that scripts/windows.sh makes beside the zip, of the program's own source
# at the commit it was built from and the Debian source packages above.
set(KOKORO_SOURCE_COMMIT "" CACHE STRING
    "The commit of the program's source that the Windows package is built from, which NOTICES.txt names")
if(KOKORO_SOURCE_COMMIT STREQUAL "")
    set(KOKORO_SHOWN_COMMIT "(none named: the build was not made by scripts/windows.sh from a git clone)")
else()
    set(KOKORO_SHOWN_COMMIT "${KOKORO_SOURCE_COMMIT}")
endif()
set(KOKORO_WINDOWS_SOURCES_NAME "${KOKORO_WINDOWS_PACKAGE_NAME}-sources.tar")
string(REPLACE "=" " " shown_sources "${debian_sources}")
list(JOIN shown_sources ", " KOKORO_DEBIAN_SOURCES)
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/windows/NOTICES.txt.in"
    "${CMAKE_CURRENT_BINARY_DIR}/NOTICES.txt" @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/NOTICES.txt" DESTINATION "${KOKORO_INSTALL_PROGRAMDIR}"
    COMPONENT ${KOKORO_INSTALL_COMPONENT})

# scripts/windows.sh names the folder, its zip, its installer and its sources archive, the
# installer's version, the commit and the Debian sources, as the build does.
list(JOIN debian_sources " " debian_sources_words)
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/windows-package.sh" CONTENT
"# The Windows package's name and version, as CMake holds them (packaging/windows).
package_name=@KOKORO_WINDOWS_PACKAGE_NAME@
package_version=@KOKORO_VERSION@
sources_name=@KOKORO_WINDOWS_SOURCES_NAME@
source_commit=@KOKORO_SOURCE_COMMIT@
debian_sources=\"@debian_sources_words@\"
" @ONLY)
