# The framework is a library for any product, built in floors. Two checks over its files:
#  - it names no product: no file includes product code (plugin/) or the product's embedded
#    resources (BinaryData.h), and none names the product (PRODUCT, case-sensitive), in code
#    or in its CMake files. What it needs from a product it declares in
#    framework/VelderProductHooks.h, and the targets it builds into it is handed.
#  - each floor includes only the floors below it (and the product hooks at the top level).
#   cmake -DSOURCE_DIR=... -DPRODUCT=Corvane -P FrameworkFloors.cmake
cmake_minimum_required(VERSION 3.22)

# Each floor, with the floors it may include.
set(_floors
    "processor:"
    "dsp:processor"
    "widgets:"
    "popups:widgets"
    "settings:widgets,popups"
    "editor:processor,widgets,popups,settings"
    "app:processor,widgets,popups,settings,editor")

file(GLOB_RECURSE _files RELATIVE "${SOURCE_DIR}/framework"
    "${SOURCE_DIR}/framework/*.h" "${SOURCE_DIR}/framework/*.cpp" "${SOURCE_DIR}/framework/*.txt")
if(NOT _files)
    message(FATAL_ERROR "No framework files under ${SOURCE_DIR}/framework")
endif()

set(_offences "")
foreach(_file IN LISTS _files)
    set(_path "${SOURCE_DIR}/framework/${_file}")

    file(STRINGS "${_path}" _named REGEX "${PRODUCT}|^[ \t]*#[ \t]*include[ \t]*[\"<]((\\.\\./)*plugin/|BinaryData\\.h)")
    foreach(_line IN LISTS _named)
        string(APPEND _offences "\n  framework/${_file} names the product: ${_line}")
    endforeach()

    # The floor is the file's folder; files at the top level are the framework's own
    # (CMake, product hooks) and may include any floor.
    if(NOT _file MATCHES "^([^/]+)/")
        continue()
    endif()
    set(_floor "${CMAKE_MATCH_1}")
    set(_allowed "")
    set(_known OFF)
    foreach(_entry IN LISTS _floors)
        if(_entry MATCHES "^${_floor}:(.*)$")
            string(REPLACE "," ";" _allowed "${CMAKE_MATCH_1}")
            set(_known ON)
        endif()
    endforeach()
    if(NOT _known)
        string(APPEND _offences "\n  framework/${_file} lies in no floor (add its folder to ${CMAKE_CURRENT_LIST_FILE})")
        continue()
    endif()
    list(APPEND _allowed "${_floor}")

    file(STRINGS "${_path}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"framework/[^/\"]+/")
    foreach(_line IN LISTS _includes)
        string(REGEX MATCH "\"framework/([^/\"]+)/" _ "${_line}")
        if(NOT CMAKE_MATCH_1 IN_LIST _allowed)
            string(APPEND _offences "\n  framework/${_file} (${_floor}) reaches up to ${CMAKE_MATCH_1}: ${_line}")
        endif()
    endforeach()
endforeach()

if(_offences)
    message(FATAL_ERROR "The framework's floors do not hold:${_offences}")
endif()
