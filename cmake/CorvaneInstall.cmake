# Installs each plug-in format where the hosts of each platform look for it, the stand-alone
# app and corvane-render. A prefix inside $HOME (e.g. -DCMAKE_INSTALL_PREFIX=$HOME/.local)
# means an install for this user, any other prefix one for every user of the machine:
#   Linux:   ~/.vst3 and ~/.lv2, or <prefix>/lib/vst3 and <prefix>/lib/lv2 (the system
#            folders hosts search, not the multiarch library folder); programs in <prefix>/bin.
#            Decided when installing, from the prefix then in force (`cmake --install
#            --prefix` too); a package (cpack) always gets the system folders below its own
#            prefix, whatever prefix the build folder was configured with.
#   macOS:   ~/Library/Audio/Plug-Ins/{Components,VST3,LV2} and ~/Applications, or the same
#            under /Library and /Applications; corvane-render in <prefix>/bin.
#   Windows: Common Files\VST3 and Common Files\LV2 (VST3 hosts search only there);
#            programs in <prefix>/bin.
include(GNUInstallDirs)

string(FIND "${CMAKE_INSTALL_PREFIX}/" "$ENV{HOME}/" _prefix_in_home)
if(DEFINED ENV{HOME} AND _prefix_in_home EQUAL 0)
    set(_home "$ENV{HOME}")
else()
    set(_home "")
endif()

set(_app_dir "${CMAKE_INSTALL_BINDIR}")
if(APPLE)
    set(_plugins "${_home}/Library/Audio/Plug-Ins")
    set(_AU_dir "${_plugins}/Components")
    set(_VST3_dir "${_plugins}/VST3")
    set(_LV2_dir "${_plugins}/LV2")
    set(_app_dir "${_home}/Applications")
elseif(WIN32)
    file(TO_CMAKE_PATH "$ENV{CommonProgramFiles}" _common)
    if(NOT _common)
        set(_common "C:/Program Files/Common Files")
    endif()
    set(_VST3_dir "${_common}/VST3")
    set(_LV2_dir "${_common}/LV2")
endif()

# Linux: the folder is chosen by the install script itself. cpack announces itself through
# CorvaneCPackProject.cmake.
set(_install_bundle_for_linux [=[
set(_folder "${CMAKE_INSTALL_PREFIX}/lib/@_folder@")
string(FIND "${CMAKE_INSTALL_PREFIX}/" "$ENV{HOME}/" _prefix_in_home)
if(NOT "$ENV{HOME}" STREQUAL "" AND _prefix_in_home EQUAL 0 AND NOT DEFINED ENV{CORVANE_INSTALLING_PACKAGE})
    set(_folder "$ENV{HOME}/.@_folder@")
endif()
file(INSTALL DESTINATION "${_folder}" TYPE DIRECTORY USE_SOURCE_PERMISSIONS FILES "@_bundle@")
]=])

foreach(_format AU VST3 LV2)
    if(TARGET Corvane_${_format})
        get_target_property(_bundle Corvane_${_format} JUCE_PLUGIN_ARTEFACT_FILE)
        set(_bundle "$<GENEX_EVAL:${_bundle}>")
        if(APPLE OR WIN32)
            install(DIRECTORY "${_bundle}" DESTINATION "${_${_format}_dir}" USE_SOURCE_PERMISSIONS)
        else()
            string(TOLOWER "${_format}" _folder)
            string(CONFIGURE "${_install_bundle_for_linux}" _install_bundle @ONLY)
            install(CODE "${_install_bundle}")
        endif()
    endif()
endforeach()
if(TARGET Corvane_Standalone)
    # On macOS the app is a bundle, installed with the other applications.
    install(TARGETS Corvane_Standalone
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
        BUNDLE DESTINATION "${_app_dir}")
endif()
if(TARGET corvane-render)
    install(TARGETS corvane-render RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
