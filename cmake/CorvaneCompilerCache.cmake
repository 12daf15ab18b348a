# Route every compile through ccache when it is installed. Hashing without the build
# directory lets separate build trees (debug, sanitizers, worktrees) share cached objects.
find_program(CORVANE_CCACHE ccache)
if(CORVANE_CCACHE)
    set(_launcher "${CMAKE_COMMAND}" -E env CCACHE_NOHASHDIR=true "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" "${CORVANE_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
    unset(_launcher)
endif()
