# Route every compile through ccache when it is installed. Hashing without the build
# directory lets separate build trees (debug, sanitizers, worktrees) share cached objects.
# The launcher is one program (a small script that sets those two options), never a
# command line: JUCE 8.0.5 and later hand the launcher to a nested CMake run, which takes
# only a single path.
find_program(CORVANE_CCACHE ccache)
if(CORVANE_CCACHE AND CMAKE_HOST_UNIX)
    set(_launcher "${CMAKE_BINARY_DIR}/corvane-ccache")
    file(CONFIGURE OUTPUT "${_launcher}" @ONLY CONTENT [[#!/bin/sh
export CCACHE_NOHASHDIR=true CCACHE_BASEDIR='@CMAKE_SOURCE_DIR@'
exec '@CORVANE_CCACHE@' "$@"
]])
    file(CHMOD "${_launcher}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_C_COMPILER_LAUNCHER "${_launcher}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${_launcher}")
    unset(_launcher)
elseif(CORVANE_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${CORVANE_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CORVANE_CCACHE}")
endif()
