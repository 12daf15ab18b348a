# Configures Corvane for 64-bit Arm Linux with clang (nothing is compiled, so no Arm
# libraries are needed) and an install prefix inside $HOME, and checks what cpack would
# make of it: the package is named for the compiler's target, not for this machine, and
# its layout does not depend on the prefix the build folder was configured with.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DC_COMPILER=... -DCXX_COMPILER=...
#         -DJUCE_ARGS=... -P LinuxCrossConfigure.cmake
cmake_minimum_required(VERSION 3.22)

foreach(_required SOURCE_DIR WORK_DIR GENERATOR C_COMPILER CXX_COMPILER JUCE_ARGS)
    if(NOT ${_required})
        message(FATAL_ERROR "LinuxCrossConfigure.cmake needs -D${_required}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/arm64-toolchain.cmake" "
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER \"${C_COMPILER}\")
set(CMAKE_CXX_COMPILER \"${CXX_COMPILER}\")
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_C_COMPILER_WORKS TRUE)
set(CMAKE_CXX_COMPILER_WORKS TRUE)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY) # no Arm C library to link with
")

set(_home "${WORK_DIR}/home")
file(MAKE_DIRECTORY "${_home}")
set(ENV{HOME} "${_home}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}/build" -G "${GENERATOR}"
        "-DCMAKE_TOOLCHAIN_FILE=${WORK_DIR}/arm64-toolchain.cmake"
        "-DCMAKE_INSTALL_PREFIX=${_home}/.local"
        -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCHMARKS=OFF ${JUCE_ARGS}
    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "Configuring for arm64 failed:\n${_output}")
endif()

file(READ "${WORK_DIR}/build/CPackConfig.cmake" _cpack)
file(READ "${WORK_DIR}/build/CMakeCache.txt" _cache)
string(REGEX MATCH "JUCE_TARGET_ARCHITECTURE:[A-Z]+=([^\n]*)" _ "${_cache}")
set(_bundle_cpu "${CMAKE_MATCH_1}")
if(NOT _bundle_cpu STREQUAL "aarch64")
    message(FATAL_ERROR "JUCE builds for '${_bundle_cpu}', not aarch64: the stand-in toolchain does not cross")
endif()
foreach(_expected "CPACK_DEBIAN_PACKAGE_ARCHITECTURE \"arm64\"" "CPACK_PACKAGE_FILE_NAME \"Corvane-[0-9.]+-Linux-aarch64\"")
    if(NOT _cpack MATCHES "set\\(${_expected}\\)")
        message(FATAL_ERROR "An arm64 build's CPackConfig.cmake lacks ${_expected}")
    endif()
endforeach()

# No install rule names a folder of the configuring user's own: cpack runs the same rules.
file(STRINGS "${WORK_DIR}/build/cmake_install.cmake" _into_home REGEX "DESTINATION \"${_home}")
if(_into_home)
    message(FATAL_ERROR "Install rules fixed to the configured prefix's home folders:\n${_into_home}")
endif()
message(STATUS "arm64 configure: packages named arm64/aarch64, install rules independent of the prefix")
