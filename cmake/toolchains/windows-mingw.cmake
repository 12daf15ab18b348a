# 64-bit Windows through Debian's MinGW-w64 (posix threads), for the syntax check of the
# Windows build (scripts/check-windows.sh): the sources and flags a Windows build compiles,
# against the build machine's JUCE 7. JUCE 8 no longer supports MinGW.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# JUCE's package is the build machine's: its juceaide runs here, at build time.
file(GLOB _juce_dirs "/usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake/JUCE-*")
if(_juce_dirs)
    list(GET _juce_dirs 0 _juce_dir)
    set(JUCE_DIR "${_juce_dir}" CACHE PATH "JUCE's CMake package")
endif()
