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
# Older JUCE calls macOS APIs that the macOS 15 SDK (Xcode 16) no longer has: stop here
# rather than after minutes of compiling. Debian's JUCE package is for Linux only.
if(APPLE AND CORVANE_JUCE_VERSION VERSION_LESS 8.0.2)
    message(FATAL_ERROR "Corvane on macOS needs JUCE 8.0.2 or later; found JUCE ${CORVANE_JUCE_VERSION}, which does not "
        "build with the macOS 15 SDK (Xcode 16) and later. Configure with "
        "-DCORVANE_JUCE_SOURCE_DIR=/path/to/JUCE, a JUCE source tree from 8.0.2 to the last 8.x.")
endif()
message(STATUS "Corvane: JUCE ${CORVANE_JUCE_VERSION}")

if(CORVANE_JUCE_SOURCE_DIR)
    add_subdirectory("${CORVANE_JUCE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/JUCE" EXCLUDE_FROM_ALL)
endif()

unset(_oldest)
unset(_too_new)

# The JUCE options of every target that compiles JUCE's modules (the product's shared code,
# and the host tests, which compile their own copy as a host would), stated once.
add_library(corvane_juce_options INTERFACE)
target_compile_definitions(corvane_juce_options INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0)
target_link_libraries(corvane_juce_options INTERFACE juce::juce_recommended_config_flags)

# Debian's JUCE package leaves out its bundled png, jpeg and zlib: use the system ones.
if(NOT CORVANE_JUCE_SOURCE_DIR)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(CORVANE_SYSTEM_IMAGE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg zlib)
    target_link_libraries(corvane_juce_options INTERFACE PkgConfig::CORVANE_SYSTEM_IMAGE_LIBS)
endif()

# A JUCE source tree's headers are system headers: the strict warnings are for our code,
# and newer JUCE headers trip them.
if(CORVANE_JUCE_SOURCE_DIR)
    target_include_directories(corvane_juce_options SYSTEM INTERFACE "${JUCE_MODULES_DIR}")
endif()

# corvane_add_code(name juce_target sources...)
# Our own code for a target that compiles JUCE's modules (the product's shared code, a test
# host): an OBJECT library whose objects are linked into juce_target, compiled with exactly
# the JUCE settings juce_target compiles JUCE with (definitions, include paths, options,
# visibility), as JUCE's own plug-in format targets take them from the shared code. So every
# JUCE class has one definition everywhere, JUCE's modules compile once, in juce_target
# (no JUCE module is linked here, so none of their sources comes along), and the strict
# warnings apply to the whole library.
function(corvane_add_code name juce_target)
    add_library(${name} OBJECT ${ARGN})
    target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:${juce_target},COMPILE_DEFINITIONS>)
    target_include_directories(${name} PRIVATE
        "${PROJECT_SOURCE_DIR}"
        $<TARGET_PROPERTY:${juce_target},INCLUDE_DIRECTORIES>)
    target_compile_options(${name} PRIVATE $<TARGET_PROPERTY:${juce_target},COMPILE_OPTIONS>)
    target_link_libraries(${name} PRIVATE corvane_juce_options corvane_warnings)
    foreach(_property CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN)
        get_target_property(_value ${juce_target} ${_property})
        if(_value)
            set_target_properties(${name} PROPERTIES ${_property} "${_value}")
        endif()
    endforeach()
    target_link_libraries(${juce_target} PRIVATE ${name})
endfunction()
