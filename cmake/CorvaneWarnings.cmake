# Strict warnings for our own translation units only; JUCE's module sources keep JUCE's defaults.
add_library(corvane_warnings INTERFACE)
if(MSVC)
    target_compile_options(corvane_warnings INTERFACE /W4)
    if(CORVANE_WARNINGS_AS_ERRORS)
        target_compile_options(corvane_warnings INTERFACE /WX)
    endif()
else()
    target_compile_options(corvane_warnings INTERFACE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wnon-virtual-dtor -Woverloaded-virtual)
    if(CORVANE_WARNINGS_AS_ERRORS)
        target_compile_options(corvane_warnings INTERFACE -Werror)
    endif()
endif()

# Applies the strict warnings to the listed sources of a target.
function(corvane_strict_sources)
    get_property(_flags TARGET corvane_warnings PROPERTY INTERFACE_COMPILE_OPTIONS)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY Corvane PROPERTIES COMPILE_OPTIONS "${_flags}")
endfunction()

# Links a program (test, benchmark, tool) against the shared product library, with the
# same JUCE include paths and definitions that the library was compiled with, so the
# JUCE modules are compiled once, inside the library, and nowhere else.
function(corvane_link_product target)
    target_link_libraries(${target} PRIVATE Corvane corvane_warnings
        juce::juce_recommended_config_flags)
    target_include_directories(${target} PRIVATE
        "${PROJECT_SOURCE_DIR}"
        $<TARGET_PROPERTY:Corvane,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:Corvane,COMPILE_DEFINITIONS>)
endfunction()

# Makes a JUCE source tree's headers system headers for a target: the strict warnings are
# for our code, and newer JUCE headers trip them.
function(corvane_juce_headers_as_system target visibility)
    if(CORVANE_JUCE_SOURCE_DIR)
        target_include_directories(${target} SYSTEM ${visibility} "${JUCE_MODULES_DIR}")
    endif()
endfunction()
