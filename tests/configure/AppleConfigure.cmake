# Configures Corvane for macOS on a machine without Xcode and checks the result: a JUCE
# older than 8.0.2 is refused, and with a newer one the Audio Unit target, the universal
# build and where installing puts each bundle, for a system install and for an install
# inside $HOME. A stand-in toolchain names the host compilers and empty framework folders
# answer JUCE's framework look-ups; nothing is compiled. Debian's JUCE 7.0.5 stands in
# for a JUCE 8 as well: configuring needs only its CMake functions, which JUCE 8 keeps.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DC_COMPILER=... -DCXX_COMPILER=...
#         [-DJUCE_ARGS=-DJUCE_DIR=...|-DCORVANE_JUCE_SOURCE_DIR=...] -P AppleConfigure.cmake
cmake_minimum_required(VERSION 3.22)

foreach(_required SOURCE_DIR WORK_DIR GENERATOR C_COMPILER CXX_COMPILER)
    if(NOT ${_required})
        message(FATAL_ERROR "AppleConfigure.cmake needs -D${_required}=...")
    endif()
endforeach()

# The frameworks JUCE's modules and plug-in wrappers ask for, as empty framework folders.
if(JUCE_ARGS MATCHES "CORVANE_JUCE_SOURCE_DIR=(.*)")
    set(_modules "${CMAKE_MATCH_1}/modules")
    set(_helpers "${CMAKE_MATCH_1}/extras/Build/CMake")
elseif(JUCE_ARGS MATCHES "JUCE_DIR=(.*)")
    set(_modules /usr/share/juce/modules)
    set(_helpers "${CMAKE_MATCH_1}")
else()
    message(FATAL_ERROR "AppleConfigure.cmake needs -DJUCE_ARGS=-DJUCE_DIR=... or -DCORVANE_JUCE_SOURCE_DIR=...")
endif()
# Appends to _frameworks the names listed by the lines of the files that match the pattern,
# where the pattern's one group holds the names.
function(add_frameworks_named_in files pattern)
    foreach(_file IN LISTS files)
        file(STRINGS "${_file}" _lines REGEX "${pattern}")
        foreach(_line IN LISTS _lines)
            string(REGEX REPLACE ".*${pattern}.*" "\\1" _names "${_line}")
            string(REGEX MATCHALL "[A-Za-z0-9_]+" _names "${_names}")
            list(APPEND _frameworks ${_names})
        endforeach()
    endforeach()
    set(_frameworks "${_frameworks}" PARENT_SCOPE)
endfunction()

file(GLOB _module_headers "${_modules}/*/juce_*.h")
file(GLOB _helper_scripts "${_helpers}/*.cmake")
set(_frameworks "")
add_frameworks_named_in("${_module_headers}" "^ *[A-Za-z]*OSXFrameworks: *([A-Za-z0-9 ]+)")
add_frameworks_named_in("${_helper_scripts}" "_juce_link_frameworks\\(\"[^\"]*\" [A-Z]+ ([A-Za-z ]+)\\)")
list(REMOVE_DUPLICATES _frameworks)
if(NOT _frameworks)
    message(FATAL_ERROR "No JUCE modules found in ${_modules}")
endif()
foreach(_name IN LISTS _frameworks)
    file(WRITE "${WORK_DIR}/Frameworks/${_name}.framework/${_name}" "")
endforeach()

file(WRITE "${WORK_DIR}/darwin-toolchain.cmake" "
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_VERSION 23.0)
set(CMAKE_C_COMPILER \"${C_COMPILER}\")
set(CMAKE_CXX_COMPILER \"${CXX_COMPILER}\")
set(CMAKE_C_COMPILER_WORKS TRUE)
set(CMAKE_CXX_COMPILER_WORKS TRUE)
set(CMAKE_OSX_SYSROOT /)
set(CMAKE_FRAMEWORK_PATH \"${WORK_DIR}/Frameworks\")
set(CMAKE_HAVE_LIBC_PTHREAD TRUE) # compile checks cannot run without an SDK
")

set(_home "${WORK_DIR}/home")
file(MAKE_DIRECTORY "${_home}")
set(ENV{HOME} "${_home}")

# Configures into WORK_DIR/<folder>; sets _result and _output in the caller.
function(try_configure_for_mac folder prefix juce_args)
    file(REMOVE_RECURSE "${WORK_DIR}/${folder}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}/${folder}" -G "${GENERATOR}"
            "-DCMAKE_TOOLCHAIN_FILE=${WORK_DIR}/darwin-toolchain.cmake"
            "-DCMAKE_INSTALL_PREFIX=${prefix}"
            -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCHMARKS=OFF ${juce_args}
        RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
    set(_result "${_result}" PARENT_SCOPE)
    set(_output "${_output}" PARENT_SCOPE)
endfunction()

# The JUCE under test, as its configure step would read its version.
if(JUCE_ARGS MATCHES "CORVANE_JUCE_SOURCE_DIR=(.*)")
    file(STRINGS "${CMAKE_MATCH_1}/CMakeLists.txt" _project REGEX "^project\\(JUCE VERSION [0-9.]+")
    string(REGEX MATCH "[0-9][0-9.]*" _juce_version "${_project}")
else()
    string(REGEX MATCH "JUCE-([0-9.]+)" _match "${JUCE_ARGS}")
    set(_juce_version "${CMAKE_MATCH_1}")
endif()

set(_mac_juce_args ${JUCE_ARGS})
if(NOT _juce_version OR _juce_version VERSION_LESS 8.0.2)
    try_configure_for_mac(refused /usr/local "${JUCE_ARGS}")
    if(_result EQUAL 0 OR NOT _output MATCHES "Corvane on macOS needs JUCE 8.0.2 or later")
        message(FATAL_ERROR "Configuring for macOS with JUCE ${_juce_version} was not refused with a clear word:\n${_output}")
    endif()
    if(NOT JUCE_ARGS MATCHES "JUCE_DIR=(.*)")
        message(STATUS "macOS configure: JUCE ${_juce_version} is refused; a JUCE 8 source tree checks the rest")
        return()
    endif()

    # A JUCE 8.0.2 source tree in name, made of the installed package.
    set(_standin "${WORK_DIR}/juce-8-standin")
    file(WRITE "${_standin}/CMakeLists.txt" "
project(JUCE VERSION 8.0.2 LANGUAGES NONE)
find_package(JUCE CONFIG REQUIRED GLOBAL PATHS \"${CMAKE_MATCH_1}\" NO_DEFAULT_PATH)
")
    set(_mac_juce_args "-DCORVANE_JUCE_SOURCE_DIR=${_standin}")
endif()

function(configure_for_mac prefix)
    try_configure_for_mac(build "${prefix}" "${_mac_juce_args}")
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "Configuring for macOS failed:\n${_output}")
    endif()
endfunction()

# Checks that installing copies the bundle named by the pattern into the folder.
function(expect_install folder bundle)
    file(STRINGS "${WORK_DIR}/build/cmake_install.cmake" _rules REGEX "file\\(INSTALL DESTINATION")
    foreach(_rule IN LISTS _rules)
        if(_rule MATCHES "DESTINATION \"${folder}\"" AND _rule MATCHES "/${bundle}\"")
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "No rule installs ${bundle} into ${folder}; the rules are:\n${_rules}")
endfunction()

configure_for_mac(/usr/local)
file(READ "${WORK_DIR}/build/CMakeCache.txt" _cache)
foreach(_expected "CMAKE_OSX_ARCHITECTURES:STRING=arm64;x86_64" "CMAKE_OSX_DEPLOYMENT_TARGET:STRING=10.13")
    string(FIND "${_cache}" "${_expected}" _at)
    if(_at EQUAL -1)
        message(FATAL_ERROR "The macOS cache lacks ${_expected}")
    endif()
endforeach()
if(EXISTS "${WORK_DIR}/build/build.ninja")
    file(STRINGS "${WORK_DIR}/build/build.ninja" _universal LIMIT_COUNT 1 REGEX "-arch arm64 -arch x86_64")
    if(NOT _universal)
        message(FATAL_ERROR "The macOS build compiles for one architecture only")
    endif()
endif()
expect_install("/Library/Audio/Plug-Ins/Components" "Corvane.component")
expect_install("/Library/Audio/Plug-Ins/VST3" "Corvane.vst3")
expect_install("/Applications" "Corvane.app")

configure_for_mac("${_home}/.local")
expect_install("${_home}/Library/Audio/Plug-Ins/Components" "Corvane.component")
expect_install("${_home}/Library/Audio/Plug-Ins/VST3" "Corvane.vst3")
expect_install("${_home}/Applications" "Corvane.app")
message(STATUS "macOS configure: Audio Unit, VST3 and app install where macOS hosts look")
