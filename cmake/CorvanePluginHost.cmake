# corvane_plugin_host(target): makes a JUCE program a plug-in host of its own, as a DAW is.
# It links JUCE's VST3 and LV2 hosting, not the product library; its code
# (corvane_add_code) lists tests/host/PluginHost.cpp, which finds this build's bundles
# (built first) or any others. Every host program shares one compile of JUCE's modules
# (corvane_plugin_host_juce): the host tests and the hosted-plugin benchmark would
# otherwise compile them once each.
function(corvane_plugin_host target)
    if(NOT TARGET corvane_plugin_host_juce)
        add_library(corvane_plugin_host_juce STATIC)
        target_compile_definitions(corvane_plugin_host_juce PUBLIC
            JUCE_STANDALONE_APPLICATION=1
            JUCE_PLUGINHOST_VST3=1
            JUCE_PLUGINHOST_LV2=1
            JUCE_MODAL_LOOPS_PERMITTED=1)
        # JUCE's module targets add their sources to whatever links them: here, once. A
        # static library passes its link dependencies (system libraries) on to the programs.
        target_link_libraries(corvane_plugin_host_juce PRIVATE juce::juce_audio_utils PUBLIC corvane_juce_options)
        target_include_directories(corvane_plugin_host_juce INTERFACE
            $<TARGET_PROPERTY:corvane_plugin_host_juce,INCLUDE_DIRECTORIES>)
        target_compile_definitions(corvane_plugin_host_juce INTERFACE
            $<TARGET_PROPERTY:corvane_plugin_host_juce,COMPILE_DEFINITIONS>)
    endif()

    add_dependencies(${target} Corvane_VST3 Corvane_LV2)
    target_compile_definitions(${target} PRIVATE
        CORVANE_VST3_BUNDLE="$<TARGET_GENEX_EVAL:Corvane_VST3,$<TARGET_PROPERTY:Corvane_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        CORVANE_LV2_BUNDLE="$<TARGET_GENEX_EVAL:Corvane_LV2,$<TARGET_PROPERTY:Corvane_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
        CORVANE_HOST_HOME="${CMAKE_CURRENT_BINARY_DIR}/home")
    target_link_libraries(${target} PRIVATE corvane_plugin_host_juce)
endfunction()
