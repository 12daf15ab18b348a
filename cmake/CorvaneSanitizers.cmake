# CORVANE_SANITIZE builds everything with clang's sanitizers (CMakePresets.json: asan, tsan):
#   address  AddressSanitizer and UndefinedBehaviorSanitizer, with the coverage that the
#            libFuzzer targets need (tests/fuzz), in the same tree.
#   thread   ThreadSanitizer.
set(CORVANE_SANITIZE "" CACHE STRING "Build with clang's sanitizers: address (with undefined) or thread")
set_property(CACHE CORVANE_SANITIZE PROPERTY STRINGS "" address thread)

if(CORVANE_SANITIZE STREQUAL "address")
    # JUCE calls FFTW (here our allocation-free bridge to it) through function pointers of
    # types private to JUCE, which no definition can match, so clang's function-type check
    # is off.
    set(_flags -fsanitize=address,undefined -fno-sanitize=function -fsanitize=fuzzer-no-link
        -fno-omit-frame-pointer -g1)
    # The plug-in bundles are shared objects linked with no undefined symbols, so programs
    # and bundles link the sanitizer runtime as a shared library, found where clang keeps it.
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-resource-dir
        OUTPUT_VARIABLE _resources OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(_runtime -shared-libsan "LINKER:-rpath,${_resources}/lib/linux")
elseif(CORVANE_SANITIZE STREQUAL "thread")
    set(_flags -fsanitize=thread -fno-omit-frame-pointer -g1)
    set(_runtime "")
elseif(CORVANE_SANITIZE)
    message(FATAL_ERROR "CORVANE_SANITIZE is address, thread or empty, not ${CORVANE_SANITIZE}")
endif()

if(CORVANE_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "CORVANE_SANITIZE needs clang (CMakePresets.json sets it)")
    endif()
    add_compile_options(${_flags})
    add_link_options(${_flags} ${_runtime})
    message(STATUS "Corvane: ${CORVANE_SANITIZE} sanitizer build")
endif()

# Programs that are not instrumented (Ardour, its plug-in scanner) cannot load bundles
# that are; tests that need them are left out of sanitizer builds.
if(CORVANE_SANITIZE OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(CORVANE_SANITIZED ON)
else()
    set(CORVANE_SANITIZED OFF)
endif()
unset(_flags)
unset(_runtime)
unset(_resources)
