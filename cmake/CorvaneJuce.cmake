# Brings in JUCE: the installed package (Debian's juce-modules-source), or the source tree
# named by CORVANE_JUCE_SOURCE_DIR. Both must be a JUCE from 7.0.5 up to the last 8.x.
set(_oldest 7.0.5)
set(_too_new 9)

if(CORVANE_JUCE_SOURCE_DIR)
    # Read the version before adding the tree, so a wrong tree stops here with a clear word.
    set(_juce_lists "${CORVANE_JUCE_SOURCE_DIR}/CMakeLists.txt")
    if(EXISTS "${_juce_lists}")
        file(STRINGS "${_juce_lists}" _project REGEX "^project\\(JUCE VERSION [0-9.]+")
    endif()
    if(NOT _project MATCHES "VERSION ([0-9.]+)")
        message(FATAL_ERROR "CORVANE_JUCE_SOURCE_DIR (${CORVANE_JUCE_SOURCE_DIR}) is not a JUCE source tree")
    endif()
    set(CORVANE_JUCE_VERSION "${CMAKE_MATCH_1}")
else()
    find_package(JUCE ${_oldest} CONFIG REQUIRED)
    set(CORVANE_JUCE_VERSION "${JUCE_VERSION}")
endif()

if(CORVANE_JUCE_VERSION VERSION_LESS _oldest OR NOT CORVANE_JUCE_VERSION VERSION_LESS _too_new)
    message(FATAL_ERROR "Corvane builds with JUCE ${_oldest} up to 8.x; found JUCE ${CORVANE_JUCE_VERSION}")
endif()
if(APPLE AND CORVANE_JUCE_VERSION VERSION_LESS 8.0.2)
    message(WARNING "JUCE ${CORVANE_JUCE_VERSION} does not build with the macOS 15 SDK (Xcode 16); use JUCE 8.0.2 or later")
endif()
message(STATUS "Corvane: JUCE ${CORVANE_JUCE_VERSION}")

if(CORVANE_JUCE_SOURCE_DIR)
    add_subdirectory("${CORVANE_JUCE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/JUCE" EXCLUDE_FROM_ALL)
endif()

unset(_oldest)
unset(_too_new)
