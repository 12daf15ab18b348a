// Ten minutes of audio as a long session makes them: every parameter automated every
// block at random values through the host-facing parameter API, random block sizes up to
// the announced 1024, and the sample rate changed every minute. The output must stay
// finite, bounded and free of denormals, and the cost per sample must not creep up.
//
// One iteration runs the whole session; each block is timed on its own, as the share of
// its real-time budget (block length / sample rate) that processing took, in percent. The
// counters give, per minute, the median, 99th percentile and maximum of that load over
// the blocks processed with the pedal on (a bypassed block only copies), and the drift:
// the median of the minute's last ten seconds over that of its first ten. Minutes at the
// same rate should match each other, and every drift should stay near 1.

#include "plugin/TCProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace
{
constexpr int maximumBlockSize = 1024;

// The chain's own gain bounds the output: the clipper limits to full scale, then the
// output response, up to 12 dB of shelf and the fixed 18 dB follow. Observed peaks stay
// under +40 dBFS; +48 dBFS would mean something runs away.
constexpr float maximumPeak = 256.0f;
constexpr double minuteRates[] = { 48000.0, 96000.0, 44100.0, 192000.0, 48000.0, 96000.0, 44100.0, 192000.0, 48000.0, 96000.0 };

/** Plucked notes with silent stretches, so filter tails decay towards denormals. */
class Player
{
public:
    explicit Player (unsigned seed) : random (seed) {}

    void fill (juce::AudioBuffer<float>& buffer, double sampleRate)
    {
        for (auto i = 0; i < buffer.getNumSamples(); ++i)
        {
            if (--samplesToNextNote <= 0)
            {
                frequency = 82.0 * std::pow (2.0, std::uniform_int_distribution<int> (0, 36) (random) / 12.0);
                level = std::uniform_int_distribution<int> (0, 3) (random) == 0 ? 0.0 : 0.5; // every fourth note rests
                samplesToNextNote = static_cast<int> (sampleRate * std::uniform_real_distribution<double> (0.1, 2.5) (random));
            }
            phase += juce::MathConstants<double>::twoPi * frequency / sampleRate;
            level *= 1.0 - 3.0 / sampleRate;
            const auto sample = static_cast<float> (level * (std::sin (phase) + 0.3 * std::sin (3.0 * phase)));
            for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
                buffer.setSample (channel, i, sample);
        }
    }

private:
    std::mt19937 random;
    double phase = 0.0, frequency = 110.0, level = 0.0;
    int samplesToNextNote = 0;
};

double percentile (std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    const auto index = static_cast<size_t> (fraction * static_cast<double> (values.size() - 1));
    std::nth_element (values.begin(), values.begin() + static_cast<std::ptrdiff_t> (index), values.end());
    return values[index];
}

void longSession (benchmark::State& state)
{
    for (auto _ : state)
    {
        TCProcessor processor;
        const auto& parameters = processor.getParameters();
        std::mt19937 random (2024);
        std::uniform_int_distribution<int> blockSize (1, maximumBlockSize);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        Player player (7);
        juce::AudioBuffer<float> buffer (2, maximumBlockSize);
        juce::MidiBuffer midi;
        float peak = 0.0f;
        juce::int64 nonFinite = 0, denormal = 0;

        for (size_t minute = 0; minute < std::size (minuteRates); ++minute)
        {
            const auto rate = minuteRates[minute];
            processor.prepareToPlay (rate, maximumBlockSize);

            const auto length = static_cast<juce::int64> (60.0 * rate);
            const auto tenSeconds = static_cast<juce::int64> (10.0 * rate);
            std::vector<double> all, first, last;

            for (juce::int64 done = 0; done < length;)
            {
                const auto n = static_cast<int> (std::min<juce::int64> (blockSize (random), length - done));
                buffer.setSize (2, n, false, false, true);
                player.fill (buffer, rate);
                for (auto* parameter : parameters)
                    parameter->setValueNotifyingHost (value (random));
                const auto pedalOn = parameters[0]->getValue() > 0.5f;

                const auto start = std::chrono::steady_clock::now();
                processor.processBlock (buffer, midi);
                const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

                if (pedalOn)
                {
                    const auto loadPercent = 100.0 * seconds * rate / n;
                    all.push_back (loadPercent);
                    if (done < tenSeconds)
                        first.push_back (loadPercent);
                    if (done >= length - tenSeconds)
                        last.push_back (loadPercent);
                }

                for (auto channel = 0; channel < 2; ++channel)
                    for (auto i = 0; i < n; ++i)
                    {
                        const auto sample = buffer.getSample (channel, i);
                        nonFinite += std::isfinite (sample) ? 0 : 1;
                        denormal += std::fpclassify (sample) == FP_SUBNORMAL ? 1 : 0;
                        peak = std::max (peak, std::abs (sample));
                    }
                done += n;
            }

            const auto name = "m" + std::to_string (minute + 1) + "_" + std::to_string (static_cast<int> (rate / 1000.0)) + "k_";
            state.counters[name + "load_p50"] = percentile (all, 0.5);
            state.counters[name + "load_p99"] = percentile (all, 0.99);
            state.counters[name + "load_max"] = *std::max_element (all.begin(), all.end());
            state.counters[name + "drift"] = percentile (last, 0.5) / percentile (first, 0.5);
        }

        state.counters["peak"] = peak;
        state.counters["non_finite"] = static_cast<double> (nonFinite);
        state.counters["denormal"] = static_cast<double> (denormal);
        if (nonFinite > 0 || denormal > 0 || peak > maximumPeak)
            state.SkipWithError ("the output left the finite, bounded, normal range");
    }
}

BENCHMARK (longSession)->Iterations (1)->Unit (benchmark::kSecond);
} // namespace
