# The framework is a library for any product: nothing under framework/ includes a file from
# plugin/. What it needs from a product it declares in framework/VelderProductHooks.h.
#   cmake -DSOURCE_DIR=... -P FrameworkKnowsNoProduct.cmake
file(GLOB_RECURSE _sources "${SOURCE_DIR}/framework/*.h" "${SOURCE_DIR}/framework/*.cpp")
if(NOT _sources)
    message(FATAL_ERROR "No framework sources under ${SOURCE_DIR}/framework")
endif()
set(_offences "")
foreach(_source IN LISTS _sources)
    file(STRINGS "${_source}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*plugin/")
    foreach(_line IN LISTS _includes)
        file(RELATIVE_PATH _name "${SOURCE_DIR}" "${_source}")
        string(APPEND _offences "\n  ${_name}: ${_line}")
    endforeach()
endforeach()
if(_offences)
    message(FATAL_ERROR "The framework includes product code:${_offences}")
endif()
