# Installs the plug-in bundles where Linux hosts look for them and the programs into bin/.
# A user install (the default prefix under $HOME) goes to ~/.vst3 and ~/.lv2; any other
# prefix gets the system layout <prefix>/lib/vst3 and <prefix>/lib/lv2.
include(GNUInstallDirs)

if(CMAKE_INSTALL_PREFIX STREQUAL "$ENV{HOME}/.local" OR CMAKE_INSTALL_PREFIX STREQUAL "$ENV{HOME}")
    set(_vst3_dir "$ENV{HOME}/.vst3")
    set(_lv2_dir "$ENV{HOME}/.lv2")
else()
    set(_vst3_dir "${CMAKE_INSTALL_LIBDIR}/vst3")
    set(_lv2_dir "${CMAKE_INSTALL_LIBDIR}/lv2")
endif()

if(TARGET Corvane_VST3)
    get_target_property(_vst3_out Corvane_VST3 LIBRARY_OUTPUT_DIRECTORY)
    install(DIRECTORY "${_vst3_out}/Corvane.vst3" DESTINATION "${_vst3_dir}" USE_SOURCE_PERMISSIONS)
endif()
if(TARGET Corvane_LV2)
    get_target_property(_lv2_out Corvane_LV2 LIBRARY_OUTPUT_DIRECTORY)
    install(DIRECTORY "${_lv2_out}/Corvane.lv2" DESTINATION "${_lv2_dir}" USE_SOURCE_PERMISSIONS)
endif()
if(TARGET Corvane_Standalone)
    install(TARGETS Corvane_Standalone RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
if(TARGET corvane-render)
    install(TARGETS corvane-render RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
