#include "framework/dsp/VelderCpuFeatures.h"

#include "framework/dsp/VelderFloat4.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace velder
{
namespace
{
std::atomic<bool> baselineCpuEmulated { false };
} // namespace

bool eightLanesAvailable() noexcept
{
    // JUCE's answer, not the compiler's CPU-model built-in, which Apple's toolchain may
    // not link; there is no eight-lane path to choose outside x86.
#if VELDER_HAS_AVX_TARGET
    return juce::SystemStats::hasAVX() && ! isBaselineCpuEmulated();
#else
    return false;
#endif
}

void setBaselineCpuEmulated (bool emulated) noexcept
{
    baselineCpuEmulated = emulated;
}

bool isBaselineCpuEmulated() noexcept
{
    return baselineCpuEmulated;
}
} // namespace velder
