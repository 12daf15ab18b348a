# The framework configures for any product that hands it its targets: a small project
# with a plug-in of another name (nothing compiled) adds framework/ as Corvane does, and
# the framework's code goes into that plug-in and its stand-alone program.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DJUCE_ARGS=... -P FrameworkForAnotherProduct.cmake
cmake_minimum_required(VERSION 3.22)

foreach(_required SOURCE_DIR WORK_DIR GENERATOR JUCE_ARGS)
    if(NOT ${_required})
        message(FATAL_ERROR "FrameworkForAnotherProduct.cmake needs -D${_required}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/source/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.22)
project(Kestrel VERSION 0.1.0 LANGUAGES C CXX)
set(CMAKE_CXX_STANDARD 17)
list(APPEND CMAKE_MODULE_PATH \"${SOURCE_DIR}/cmake\")
include(CorvaneJuce)
include(CorvaneWarnings)

juce_add_plugin(Kestrel
    PRODUCT_NAME Kestrel
    COMPANY_NAME Someone
    PLUGIN_MANUFACTURER_CODE Smon
    PLUGIN_CODE Kstr
    FORMATS VST3 Standalone)
target_compile_definitions(Kestrel PUBLIC JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
target_link_libraries(Kestrel PRIVATE juce::juce_audio_utils juce::juce_dsp PUBLIC corvane_juce_options)

set(VELDER_JUCE_TARGET Kestrel)
set(VELDER_STANDALONE_TARGET Kestrel_Standalone)
add_subdirectory(\"${SOURCE_DIR}/framework\" framework)

get_target_property(_shared Kestrel LINK_LIBRARIES)
get_target_property(_standalone Kestrel_Standalone LINK_LIBRARIES)
if(NOT \"VelderFramework\" IN_LIST _shared OR NOT \"VelderStandaloneApp\" IN_LIST _standalone)
    message(FATAL_ERROR \"The framework's code did not go into Kestrel: \${_shared} / \${_standalone}\")
endif()
")

execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${WORK_DIR}/source" -B "${WORK_DIR}/build" -G "${GENERATOR}" ${JUCE_ARGS}
    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "The framework did not configure for another product:\n${_output}")
endif()
