#!/usr/bin/env bash
# Checks that every source of the Windows build compiles for Windows: configures the tree
# for 64-bit Windows with MinGW-w64 and Debian's JUCE 7 (cmake/toolchains/windows-mingw.cmake)
# in build-windows/, then runs each compile command of that tree with -fsyntax-only. The
# sources and their flags come from the build system (compile_commands.json), so nothing
# here lists them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_WINDOWS_BUILD_DIR:-$root/build-windows}"
jobs="${CORVANE_JOBS:-$(nproc)}"
stubs="$build/stubs"

# Stand-ins for what no Windows build of these exists here: the system png, jpeg and zlib
# that Debian's JUCE asks pkg-config for (JUCE's own copies are not in Debian's package,
# and only their headers would matter), and GoogleTest, whose headers are the same on
# every platform.
mkdir -p "$stubs/pkgconfig" "$stubs/include" "$stubs/gtest"
for library in libpng libjpeg zlib; do
    printf 'Name: %s\nDescription: stand-in\nVersion: 0\n' "$library" > "$stubs/pkgconfig/$library.pc"
done
ln -sfn /usr/include/gtest "$stubs/include/gtest"
ln -sfn /usr/include/gmock "$stubs/include/gmock"
cat > "$stubs/gtest/GTestConfig.cmake" << 'CONFIG'
foreach(_library gtest gmock gtest_main gmock_main)
    if(NOT TARGET GTest::${_library})
        add_library(GTest::${_library} INTERFACE IMPORTED)
        set_target_properties(GTest::${_library} PROPERTIES
            INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../include")
    endif()
endforeach()
CONFIG

PKG_CONFIG_LIBDIR="$stubs/pkgconfig" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/windows-mingw.cmake" \
    -DGTest_DIR="$stubs/gtest" -DCORVANE_CCACHE=CORVANE_CCACHE-NOTFOUND > /dev/null

# The one header the build generates (JUCE's juceaide writes the embedded resources).
cmake --build "$build" --target resources/juce_binarydata_CorvaneResources/JuceLibraryCode/BinaryData.h > /dev/null

# Each compile command of our own sources (JUCE's are JUCE's to port), run in its
# directory with -fsyntax-only.
commands="$build/syntax-commands"
jq -r --arg root "$root/" --arg build "$build/" '.[] | select((.file | startswith($root)) and (.file | startswith($build) | not) and (.file | test("\\.(c|cc|cpp)$")))
    | "cd \"\(.directory)\" && \(.command) -fsyntax-only"' "$build/compile_commands.json" > "$commands"
count=$(wc -l < "$commands")
tr '\n' '\0' < "$commands" | xargs -0 -P "$jobs" -n 1 sh -c 'sh -c "$1" || { echo "check-windows: ${1##* -c }" >&2; exit 255; }' sh
echo "check-windows: all ${count} sources of the Windows build compile with MinGW-w64"
