# Installs the plug-in bundles where Linux hosts look for them and the programs into bin/.
# Configured with a prefix inside $HOME (e.g. -DCMAKE_INSTALL_PREFIX=$HOME/.local) the
# bundles go to ~/.vst3 and ~/.lv2; otherwise to <prefix>/lib/vst3 and <prefix>/lib/lv2,
# the system folders that hosts search (not the multiarch library folder).
include(GNUInstallDirs)

string(FIND "${CMAKE_INSTALL_PREFIX}/" "$ENV{HOME}/" _prefix_in_home)
if(DEFINED ENV{HOME} AND _prefix_in_home EQUAL 0)
    set(_VST3_dir "$ENV{HOME}/.vst3")
    set(_LV2_dir "$ENV{HOME}/.lv2")
else()
    set(_VST3_dir "lib/vst3")
    set(_LV2_dir "lib/lv2")
endif()

foreach(_format VST3 LV2)
    if(TARGET Corvane_${_format})
        get_target_property(_bundle Corvane_${_format} JUCE_PLUGIN_ARTEFACT_FILE)
        install(DIRECTORY "$<GENEX_EVAL:${_bundle}>" DESTINATION "${_${_format}_dir}" USE_SOURCE_PERMISSIONS)
    endif()
endforeach()
if(TARGET Corvane_Standalone)
    install(TARGETS Corvane_Standalone RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
if(TARGET corvane-render)
    install(TARGETS corvane-render RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
