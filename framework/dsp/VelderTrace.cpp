/*
 * Holds the debug trace hook atomically, so it can be swapped while another thread traces.
 */
#include "framework/dsp/VelderTrace.h"

#if JUCE_DEBUG
 #include <atomic>

namespace velder
{
namespace
{
std::atomic<TraceHook> currentHook { nullptr };
}

void setTraceHook (TraceHook hook) noexcept
{
    currentHook.store (hook);
}

void trace (const char* text) noexcept
{
    // With no hook installed, the text is dropped.
    if (auto* hook = currentHook.load())
        hook (text);
}
} // namespace velder
#endif
