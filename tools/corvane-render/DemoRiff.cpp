/*
 * Synthesises the demo input. Each note in a fixed table is rendered by addPluck into one mono
 * float vector, and overlapping notes add together. The mix is then scaled so its peak sits at -18
 * dBFS. All noise comes from one juce::Random with a fixed seed, drawn in table order, so the
 * output depends only on the sample rate. Notes that would run past the six-second buffer are cut
 * off.
 */
#include "DemoRiff.h"

#include <cmath>
#include <vector>

namespace
{
// startBeat and lengthBeats are counted in beats of secondsPerBeat. velocity scales the whole
// note.
struct Pluck
{
    int midiNote;
    double startBeat;
    double lengthBeats;
    float velocity;
    bool palmMuted;
};

// An E-minor chug with a pentatonic answer, at 120 beats per minute.
const Pluck riff[] = {
    { 40, 0.0, 0.5, 0.9f, true },
    { 47, 0.0, 0.5, 0.7f, true },
    { 40, 0.5, 0.5, 0.8f, true },
    { 47, 0.5, 0.5, 0.6f, true },
    { 40, 1.0, 0.5, 0.9f, true },
    { 47, 1.0, 0.5, 0.7f, true },
    { 43, 1.5, 1.0, 1.0f, false },
    { 50, 1.5, 1.0, 0.8f, false },
    { 45, 2.5, 1.5, 1.0f, false },
    { 52, 2.5, 1.5, 0.8f, false },
    { 40, 4.0, 0.5, 0.9f, true },
    { 47, 4.0, 0.5, 0.7f, true },
    { 40, 4.5, 0.5, 0.8f, true },
    { 47, 4.5, 0.5, 0.6f, true },
    { 52, 5.0, 0.5, 0.9f, false },
    { 55, 5.5, 0.5, 0.9f, false },
    { 57, 6.0, 0.5, 1.0f, false },
    { 55, 6.5, 0.5, 0.8f, false },
    { 52, 7.0, 0.75, 0.9f, false },
    { 50, 7.75, 0.25, 0.8f, false },
    { 52, 8.0, 2.5, 1.0f, false },
    { 40, 8.0, 2.5, 1.0f, false },
    { 47, 8.0, 2.5, 0.9f, false },
};

constexpr double secondsPerBeat = 0.5;
constexpr double totalSeconds = 6.0;

/** One plucked string: a noise burst circulating in a delay line through a gentle
    low-pass, damped harder when palm-muted. */
void addPluck (std::vector<float>& out, double sampleRate, const Pluck& pluck, juce::Random& random)
{
    // MIDI note 40 is about 82.41 Hz, which gives a period of round(48000 / 82.41) = 582 samples
    // at 48 kHz. The period is at least 2 so neighbouring samples can be averaged.
    const auto frequency = 440.0 * std::pow (2.0, (pluck.midiNote - 69) / 12.0);
    const auto period = juce::jmax (2, juce::roundToInt (sampleRate / frequency));
    // The last notes start at beat 8.0: 8 × 0.5 × 48000 = 192000 samples. They last 2.5 beats, or
    // 60000 samples, and so end at 252000, inside the 288000-sample buffer.
    const auto start = static_cast<size_t> (pluck.startBeat * secondsPerBeat * sampleRate);
    const auto length = static_cast<size_t> (pluck.lengthBeats * secondsPerBeat * sampleRate);
    const auto damping = pluck.palmMuted ? 0.985f : 0.9985f;
    const auto brightness = pluck.palmMuted ? 0.25f : 0.6f;

    std::vector<float> line (static_cast<size_t> (period));
    float smoothed = 0.0f;
    for (auto& s : line)
    {
        const auto noise = random.nextFloat() * 2.0f - 1.0f;
        // A one-pole low-pass filter over the noise. A higher brightness keeps more of the high
        // frequencies in the attack.
        smoothed += brightness * (noise - smoothed);
        s = smoothed;
    }

    // A short release at the end of the note avoids clicks when the string is stopped.
    const auto releaseSamples = static_cast<size_t> (0.01 * sampleRate);
    size_t index = 0;
    for (size_t n = 0; n < length && start + n < out.size(); ++n)
    {
        const auto next = (index + 1) % line.size();
        const auto value = line[index];
        // Each pass averages neighbouring samples and scales by damping, so the note dulls and
        // decays. With palm muting, 0.985 per step dies away much faster than 0.9985.
        line[index] = damping * 0.5f * (line[index] + line[next]);
        index = next;

        const auto remaining = length - n;
        // At 48 kHz the release lasts 480 samples. With 240 samples left in the note, the gain is
        // 0.5.
        const auto release = remaining < releaseSamples ? static_cast<float> (remaining) / static_cast<float> (releaseSamples) : 1.0f;
        out[start + n] += pluck.velocity * release * value;
    }
}
} // namespace

juce::AudioBuffer<float> synthesiseDemoRiff (double sampleRate)
{
    std::vector<float> samples (static_cast<size_t> (totalSeconds * sampleRate), 0.0f);
    // The fixed seed makes the noise, and so every sample, the same on each call at a given rate.
    juce::Random random (0x436f72);

    for (const auto& pluck : riff)
        addPluck (samples, sampleRate, pluck, random);

    float peak = 0.0f;
    for (auto s : samples)
        peak = juce::jmax (peak, std::abs (s));

    // A silent mix gets a gain of 0 instead of a division by zero. Otherwise the peak is scaled to
    // about 0.126.
    const auto gain = peak > 0.0f ? juce::Decibels::decibelsToGain (-18.0f) / peak : 0.0f;
    juce::AudioBuffer<float> buffer (1, static_cast<int> (samples.size()));
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, gain * samples[static_cast<size_t> (i)]);

    return buffer;
}
