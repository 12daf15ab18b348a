# corvane_plugin_host(target): makes a JUCE program a plug-in host of its own, as a DAW is.
# It compiles JUCE's VST3 and LV2 hosting and does not link the product library; its code
# (corvane_add_code) lists tests/host/PluginHost.cpp, which finds this build's bundles
# (built first) or any others.
function(corvane_plugin_host target)
    add_dependencies(${target} Corvane_VST3 Corvane_LV2)
    target_compile_definitions(${target} PRIVATE
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_LV2=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        CORVANE_VST3_BUNDLE="$<TARGET_GENEX_EVAL:Corvane_VST3,$<TARGET_PROPERTY:Corvane_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        CORVANE_LV2_BUNDLE="$<TARGET_GENEX_EVAL:Corvane_LV2,$<TARGET_PROPERTY:Corvane_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
        CORVANE_HOST_HOME="${CMAKE_CURRENT_BINARY_DIR}/home")
    target_link_libraries(${target} PRIVATE juce::juce_audio_utils corvane_juce_options)
endfunction()
