// What a host pays for the plug-in, measured through TCProcessor as a host drives it:
// blocks paced to real time with other work in between, blocks smaller than the announced
// maximum, instances that sit idle, and creating and destroying instances.
//
// Counters: "rtf" is seconds of audio per second spent in processBlock; "ms_per_s" is
// milliseconds in processBlock per second of audio; "cpu_ms_per_s" is the process's CPU
// milliseconds per second of wall-clock time (idle instances); "other_threads_ms_per_s"
// is what the rest of the process (the plug-in's own threads) spent per second of audio.

#include "plugin/TCProcessor.h"
#include "tests/support/SettledChain.h"

#include "benchmarks/CacheEvictingLoad.h"
#include "benchmarks/CpuClocks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{
void fillNoise (juce::AudioBuffer<float>& buffer, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, distribution (generator));
}

std::unique_ptr<TCProcessor> makeStereoProcessor()
{
    auto processor = std::make_unique<TCProcessor>();
    processor->setBusesLayout ({ { juce::AudioChannelSet::stereo() }, { juce::AudioChannelSet::stereo() } });
    return processor;
}

// One block per period of the block's duration, the evicting load after each block and
// the rest of the period asleep, as a host's audio callback runs. The benchmark's time is
// the time spent inside processBlock.
void pacedProcessBlock (benchmark::State& state)
{
    const auto sampleRate = static_cast<double> (state.range (0));
    const auto blockSize = static_cast<int> (state.range (1));
    const auto evictBytes = static_cast<size_t> (state.range (2)) << 10;

    auto processor = makeStereoProcessor();
    corvane::test::prepareSettled (*processor, sampleRate, blockSize);
    juce::AudioBuffer<float> source (2, blockSize), buffer (2, blockSize);
    fillNoise (source, 42);
    juce::MidiBuffer midi;
    CacheEvictingLoad load (evictBytes);

    const auto period = std::chrono::duration<double> (blockSize / sampleRate);
    auto deadline = std::chrono::steady_clock::now();
    double inProcessBlock = 0.0;
    const auto processStart = processCpuSeconds();
    const auto threadStart = threadCpuSeconds();

    for (auto _ : state)
    {
        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, 0, source, channel, 0, blockSize);

        // Reading a CPU-time clock is a system call, which costs microseconds in some virtual
        // machines; the block is timed on the steady clock, so pin the benchmark to a core.
        const auto blockStart = std::chrono::steady_clock::now();
        processor->processBlock (buffer, midi);
        const auto blockSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - blockStart).count();
        state.SetIterationTime (blockSeconds);
        inProcessBlock += blockSeconds;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));

        load.run();

        deadline += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
        std::this_thread::sleep_until (deadline);
    }

    const auto audioSeconds = static_cast<double> (state.iterations()) * blockSize / sampleRate;
    const auto otherThreads = (processCpuSeconds() - processStart) - (threadCpuSeconds() - threadStart);
    state.counters["rtf"] = audioSeconds / inProcessBlock;
    state.counters["ms_per_s"] = 1000.0 * inProcessBlock / audioSeconds;
    state.counters["other_threads_ms_per_s"] = 1000.0 * std::max (0.0, otherThreads) / audioSeconds;
}

// Blocks of one size, as fast as they go, after the host announced a larger maximum.
// Compare each line with the one whose announced maximum equals the block size.
void announcedVersusActual (benchmark::State& state)
{
    constexpr double sampleRate = 48000.0;
    const auto blockSize = static_cast<int> (state.range (0));
    const auto announced = static_cast<int> (state.range (1));

    auto processor = makeStereoProcessor();
    corvane::test::prepareSettled (*processor, sampleRate, announced);
    juce::AudioBuffer<float> source (2, blockSize), buffer (2, blockSize);
    fillNoise (source, 42);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, 0, source, channel, 0, blockSize);
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["rtf"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / sampleRate,
                                                benchmark::Counter::kIsRate);
}

void announcedArguments (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "block", "announced" });
    for (auto announced : { 128, 1024, 4096 })
        for (auto block : { 32, 128, 512 })
            if (block <= announced)
                b->Args ({ block, announced });
}

// Prepared instances that get no audio, as a host keeps them on muted or unused tracks:
// the whole process's CPU time over a stretch of wall-clock time.
void idleInstances (benchmark::State& state)
{
    const auto count = static_cast<size_t> (state.range (0));
    std::vector<std::unique_ptr<TCProcessor>> instances;
    for (size_t i = 0; i < count; ++i)
    {
        instances.push_back (makeStereoProcessor());
        instances.back()->prepareToPlay (48000.0, 512);
    }

    // Let the loads that preparation queued finish first.
    std::this_thread::sleep_for (std::chrono::milliseconds (500));

    state.counters["cpu_ms_per_s"] = measureIdleSeconds (state).cpuMsPerSecond();
}

// Constructing a processor and preparing it as a host does before the first block.
void createAndPrepare (benchmark::State& state)
{
    std::vector<std::unique_ptr<TCProcessor>> made;
    made.reserve (static_cast<size_t> (state.max_iterations));

    for (auto _ : state)
    {
        state.SetIterationTime (wallSecondsOf ([&made] {
            made.push_back (makeStereoProcessor());
            made.back()->prepareToPlay (48000.0, 512);
        }));
    }
}

// Destroying a prepared processor, as a host does when a track or project closes.
void destroy (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto processor = makeStereoProcessor();
        processor->prepareToPlay (48000.0, 512);
        std::this_thread::sleep_for (std::chrono::milliseconds (20));

        state.SetIterationTime (wallSecondsOf ([&processor] { processor.reset(); }));
    }
}
} // namespace

// Four seconds of audio each; without the evicting load for comparison.
BENCHMARK (pacedProcessBlock)
    ->ArgNames ({ "rate", "block", "evict_kb" })
    ->Args ({ 48000, 128, 4096 })
    ->Args ({ 48000, 128, 0 })
    ->Iterations (1500)
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (pacedProcessBlock)
    ->ArgNames ({ "rate", "block", "evict_kb" })
    ->Args ({ 48000, 512, 4096 })
    ->Iterations (375)
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (announcedVersusActual)->Apply (announcedArguments)->Unit (benchmark::kMicrosecond);
BENCHMARK (idleInstances)->Arg (20)->ArgName ("instances")->Iterations (2)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (createAndPrepare)->Iterations (20)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (destroy)->Iterations (20)->UseManualTime()->Unit (benchmark::kMillisecond);
