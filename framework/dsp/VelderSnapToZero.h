#pragma once

namespace velder
{
/** Zeroes a recursive filter's state once it has decayed to at most 1e-8 in magnitude (and
    a NaN state): JUCE's test, which JUCE applies only on Intel CPUs, here on every
    architecture. A state left to decay passes through denormals, which cost many cycles
    per operation on CPUs that do not flush them, and would end in other bits on ARM than
    on Intel. */
inline void snapToZero (float& state) noexcept
{
    if (! (state < -1.0e-8f || state > 1.0e-8f))
        state = 0.0f;
}
} // namespace velder
