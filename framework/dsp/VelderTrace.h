#pragma once

#include <juce_core/juce_core.h>

/** Debug-only trace of what the DSP applies ("setting tc bass"). Release builds compile
    every call away. Debug builds hand the text to a hook that a test or a debugging
    session installs; nothing is installed by default, and the hook runs on the calling
    thread (often the audio thread), so it must neither block nor allocate. */
namespace velder
{
using TraceHook = void (*) (const char* text) noexcept;

#if JUCE_DEBUG
void setTraceHook (TraceHook hook) noexcept;
void trace (const char* text) noexcept;
#else
inline void setTraceHook (TraceHook) noexcept
{}
inline void trace (const char*) noexcept {}
#endif
} // namespace velder
