#pragma once

namespace velder
{
/** True where eight-lane (AVX) registers can be used and no baseline CPU is emulated.
    Asked when preparing, never on the audio thread: the first call reads the CPU's
    description. */
bool eightLanesAvailable() noexcept;

/** While set, everything prepared afterwards computes as it would on another CPU: no AVX
    path is chosen, and FFTW plans with its portable codelets instead of the SIMD ones it
    picks for this CPU. For comparing, on one machine, what other CPUs compute; change it
    only while nothing is being prepared. */
void setBaselineCpuEmulated (bool emulated) noexcept;
bool isBaselineCpuEmulated() noexcept;
} // namespace velder
