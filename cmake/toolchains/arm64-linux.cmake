# 64-bit ARM Linux from an x86-64 Debian: the cross compilers of crossbuild-essential-arm64
# (or clang aimed at the same target), the arm64 libraries installed through multiarch,
# and qemu-user to run what the build and the tests run (scripts/cross-arm64.sh).
#   -DCORVANE_CROSS_COMPILER=gcc|clang   (gcc when unset)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

if(CORVANE_CROSS_COMPILER STREQUAL "clang")
    set(CMAKE_C_COMPILER clang)
    set(CMAKE_CXX_COMPILER clang++)
    set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
    set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
else()
    set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
    set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
endif()

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
# The arm64 packages' .pc files, not the build machine's.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
# JUCE's package is the build machine's: its juceaide runs here, at build time.
file(GLOB _juce_dirs "/usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake/JUCE-*")
if(_juce_dirs)
    list(GET _juce_dirs 0 _juce_dir)
    set(JUCE_DIR "${_juce_dir}" CACHE PATH "JUCE's CMake package")
endif()
