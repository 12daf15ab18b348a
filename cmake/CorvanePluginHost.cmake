# corvane_plugin_host(target): makes a program a plug-in host of its own, as a DAW is. It
# compiles JUCE's VST3 and LV2 hosting into the program and does not link the product
# library; tests/host/PluginHost finds this build's bundles (built first) or any others.
function(corvane_plugin_host target)
    add_dependencies(${target} Corvane_VST3 Corvane_LV2)
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/host/PluginHost.cpp")
    get_property(_strict TARGET corvane_warnings PROPERTY INTERFACE_COMPILE_OPTIONS)
    set_source_files_properties("${PROJECT_SOURCE_DIR}/tests/host/PluginHost.cpp" PROPERTIES COMPILE_OPTIONS "${_strict}")

    target_compile_definitions(${target} PRIVATE
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_LV2=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        CORVANE_VST3_BUNDLE="$<TARGET_GENEX_EVAL:Corvane_VST3,$<TARGET_PROPERTY:Corvane_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        CORVANE_LV2_BUNDLE="$<TARGET_GENEX_EVAL:Corvane_LV2,$<TARGET_PROPERTY:Corvane_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
        CORVANE_HOST_HOME="${CMAKE_CURRENT_BINARY_DIR}/home")
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
    corvane_juce_headers_as_system(${target} PRIVATE)

    # Debian's JUCE leaves out its bundled image and zip libraries, as for the product.
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(CORVANE_HOST_IMAGE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg zlib)

    target_link_libraries(${target} PRIVATE
        juce::juce_audio_utils
        juce::juce_recommended_config_flags
        PkgConfig::CORVANE_HOST_IMAGE_LIBS)
endfunction()
