# Strict warnings for our own code only; JUCE's module sources keep JUCE's defaults. Every
# target of ours links this (corvane_add_code, corvane_link_product), so the warnings apply
# to whole targets and no source is listed twice.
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

# Links a program (test, benchmark, tool) against the shared product library, with the
# same JUCE include paths and definitions that the library was compiled with, so the
# JUCE modules are compiled once, inside the library, and nowhere else.
function(corvane_link_product target)
    target_link_libraries(${target} PRIVATE Corvane corvane_juce_options corvane_warnings)
    target_include_directories(${target} PRIVATE
        "${PROJECT_SOURCE_DIR}"
        $<TARGET_PROPERTY:Corvane,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:Corvane,COMPILE_DEFINITIONS>)
endfunction()
