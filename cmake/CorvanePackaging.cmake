# What a Linux user installs: `cpack` in the build folder makes a Debian package and a
# tar.gz of everything `cmake --install` puts under the prefix (CorvaneInstall.cmake: the
# VST3 and LV2 bundles in lib/vst3 and lib/lv2, the programs in bin/), plus the stand-alone
# app's desktop entry and icon, corvane-render's manual page and the licences added here.
# The Debian package installs under /usr, so hosts find the bundles in /usr/lib/vst3 and
# /usr/lib/lv2.
if(APPLE OR WIN32)
    return()
endif()

include(GNUInstallDirs)

set(_packaging "${PROJECT_SOURCE_DIR}/packaging")

if(TARGET Corvane_Standalone)
    install(FILES "${_packaging}/com.velderdsp.Corvane.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    # The artwork generator's plug-in logo (tools/artwork) is the app's icon.
    install(FILES "${PROJECT_SOURCE_DIR}/resources/images/plugin_logo.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps" RENAME corvane.png)
endif()

if(TARGET corvane-render)
    # Debian installs manual pages compressed.
    find_program(CORVANE_GZIP gzip)
    set(_manual "${_packaging}/corvane-render.1")
    if(CORVANE_GZIP)
        set(_compressed "${CMAKE_CURRENT_BINARY_DIR}/packaging/corvane-render.1.gz")
        add_custom_command(OUTPUT "${_compressed}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/packaging"
            COMMAND "${CORVANE_GZIP}" -9 -n -c "${_manual}" > "${_compressed}"
            DEPENDS "${_manual}"
            VERBATIM)
        add_custom_target(corvane_manual ALL DEPENDS "${_compressed}")
        set(_manual "${_compressed}")
    endif()
    install(FILES "${_manual}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endif()

install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/NOTICE" "${PROJECT_SOURCE_DIR}/README.md"
              "${PROJECT_SOURCE_DIR}/resources/fonts/LICENSE-Apache-2.0.txt"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/corvane")

set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "Velder DSP")
set(CPACK_PACKAGE_CONTACT "Velder DSP")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Corvane preamp pedal: VST3 and LV2 plug-ins, stand-alone app and offline renderer")
set(CPACK_PACKAGE_DESCRIPTION
    "A convolution model of a preamp pedal's input stage drives an oversampled asymmetric\n"
    "soft clipper, followed by the pedal's output stage and bass and treble shelves.\n"
    "Four controls: On, Treble, Bass and Volume. Ships a VST3 and an LV2 plug-in, the\n"
    "stand-alone app Corvane and the command-line renderer corvane-render.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://velderdsp.com")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)

set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/CorvaneCPackProject.cmake")

# Packages are named for the machine their binaries run on: the compiler's target, which a
# cross build sets apart from this machine (Debian's architecture name, e.g. arm64, from
# the target's GNU triplet).
if(CMAKE_CXX_COMPILER_TARGET)
    set(_target_option "--target=${CMAKE_CXX_COMPILER_TARGET}")
endif()
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" ${_target_option} -dumpmachine
    OUTPUT_VARIABLE _triplet OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
string(REGEX REPLACE "-.*" "" _cpu "${_triplet}")
if(NOT _cpu)
    set(_cpu "${CMAKE_SYSTEM_PROCESSOR}")
endif()
find_program(CORVANE_DPKG_ARCHITECTURE dpkg-architecture)
if(CORVANE_DPKG_ARCHITECTURE AND _triplet)
    execute_process(COMMAND "${CORVANE_DPKG_ARCHITECTURE}" -t "${_triplet}" -qDEB_HOST_ARCH
        OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    message(WARNING "No Debian architecture for the compiler's target '${_triplet}': "
                    "cpack names the package for this machine")
    unset(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
endif()

# The tar.gz holds the tree below the prefix (bin/, lib/, share/) in one top folder, to
# unpack into /usr/local or ~/.local.
set(CPACK_PACKAGE_FILE_NAME "Corvane-${PROJECT_VERSION}-Linux-${_cpu}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_LICENSE GPL-3)
# The run-time libraries (ALSA, FreeType, X11, ...) from what the binaries link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ardour | lv2-host")

include(CPack)
