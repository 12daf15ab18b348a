// What a host pays for a plug-in binary as it ships: loaded through JUCE's own VST3 or LV2
// hosting, so the wrapper, its message thread and the plug-in's own threads all count.
// Any plug-in can be measured with the same cases, to compare like with like:
//   CORVANE_HOSTED_PLUGIN      a .vst3 bundle's path or an LV2 URI (default: this build's VST3;
//                              Corvane's URI loads this build's LV2)
//   CORVANE_HOSTED_LV2_BUNDLE  the .lv2 bundle holding that URI, when it is not installed
//
// Counters, per second of 48 kHz stereo audio unless said otherwise: "ms_per_s" is the
// audio thread's CPU milliseconds inside processBlock; "process_ms_per_s" adds every other
// thread of the process; "threads_ms_per_s" is the latter alone, and "<name>_ms_per_s" the
// CPU of each such thread by name. Idle instances count per second of wall-clock time.
// JUCE's LV2 host runs a worker thread of its own ("unnamed"): see benchmarks/README.md.

#include "tests/host/PluginHost.h"

#include "benchmarks/CacheEvictingLoad.h"
#include "benchmarks/CpuClocks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

/** CPU seconds of every other live thread of the process, summed by thread name (Linux's
    per-thread clocks, which any thread of the process may read). */
std::map<std::string, double> otherThreadsCpu()
{
    std::map<std::string, double> byName;
    const auto self = juce::String (static_cast<int> (gettid()));
    const auto program = juce::File ("/proc/self/comm").loadFileAsString().trim();
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        if (task.getFileName() == self)
            continue;
        // A thread whose name was too long for the kernel keeps the program's.
        auto name = task.getChildFile ("comm").loadFileAsString().trim();
        if (name == program)
            name = "unnamed";

        // The kernel's clock id for a thread's scheduler time: ~tid << 3 | per-thread | sched.
        const auto tid = static_cast<unsigned> (task.getFileName().getIntValue());
        const auto clock = static_cast<clockid_t> ((~tid << 3) | 6u);
        byName[name.replaceCharacter (' ', '_').toStdString()] += cpuSeconds (clock);
    }
    return byName;
}

/** Adds the CPU of the other threads since `before`, in ms per `seconds`, as counters. */
void reportOtherThreads (benchmark::State& state, const std::map<std::string, double>& before, double seconds)
{
    for (const auto& [name, cpu] : otherThreadsCpu())
    {
        const auto it = before.find (name);
        const auto used = cpu - (it == before.end() ? 0.0 : it->second);
        if (used > 0.0)
            state.counters[name + "_ms_per_s"] = 1000.0 * used / seconds;
    }
}

/** The plug-in that CORVANE_HOSTED_PLUGIN names. */
ShippedFormat chosenPlugin()
{
    auto chosen = juce::SystemStats::getEnvironmentVariable ("CORVANE_HOSTED_PLUGIN", {});
    if (chosen.isEmpty())
        chosen = CORVANE_VST3_BUNDLE;
    if (chosen.endsWithIgnoreCase (".vst3"))
        return { "VST3", chosen };

    const auto ownBundle = chosen == corvaneLv2Uri ? juce::String (CORVANE_LV2_BUNDLE) : juce::String();
    return { "LV2", juce::SystemStats::getEnvironmentVariable ("CORVANE_HOSTED_LV2_BUNDLE", ownBundle), chosen };
}

/** Scanned once. Never destroyed: the program's JUCE shuts down before static objects go,
    and the plug-in's libraries may as well stay loaded until the process ends. */
PluginHost& host()
{
    static auto* scanned = new PluginHost ({ chosenPlugin() });
    return *scanned;
}

std::unique_ptr<juce::AudioPluginInstance> load (benchmark::State& state, int announcedBlockSize)
{
    auto plugin = host().load (chosenPlugin(), sampleRate, announcedBlockSize);
    if (plugin == nullptr)
        state.SkipWithError ("the plug-in did not load in stereo (CORVANE_HOSTED_PLUGIN)");
    return plugin;
}

/** That many instances prepared for 48 kHz/512, or none when one does not load. */
std::vector<std::unique_ptr<juce::AudioPluginInstance>> loadInstances (benchmark::State& state, benchmark::IterationCount count)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    while (static_cast<benchmark::IterationCount> (instances.size()) < count)
        if (auto plugin = load (state, 512))
            instances.push_back (std::move (plugin));
        else
            return {};
    return instances;
}

/** Stereo blocks of noise, run through a plug-in as a host's audio callback does. */
class BlockRunner
{
public:
    BlockRunner (juce::AudioPluginInstance& pluginToRun, int blockSize)
        : plugin (pluginToRun),
          source (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize),
          buffer (source.getNumChannels(), blockSize)
    {
        std::mt19937 generator (42);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        for (int channel = 0; channel < source.getNumChannels(); ++channel)
            for (int i = 0; i < blockSize; ++i)
                source.setSample (channel, i, noise (generator));
    }

    void run()
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.copyFrom (channel, 0, source, channel, 0, buffer.getNumSamples());
        midi.clear();
        plugin.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    /** Lets loads the plug-in started in the background land, then warms it up with a
        second of audio. */
    void settle()
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        for (auto done = 0; done < static_cast<int> (sampleRate); done += buffer.getNumSamples())
            run();
    }

    double seconds (benchmark::IterationCount blocks) const
    {
        return static_cast<double> (blocks) * buffer.getNumSamples() / sampleRate;
    }

private:
    juce::AudioPluginInstance& plugin;
    juce::AudioBuffer<float> source, buffer;
    juce::MidiBuffer midi;
};

// Blocks back to back, after the host announced a maximum block size (equal to the block
// for the tight loop, larger for the announced-versus-actual lines).
void tightLoop (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    auto plugin = load (state, static_cast<int> (state.range (1)));
    if (plugin == nullptr)
        return;
    BlockRunner blocks (*plugin, blockSize);
    blocks.settle();

    const auto cpuStart = threadCpuSeconds();
    for (auto _ : state)
        blocks.run();
    const auto cpu = threadCpuSeconds() - cpuStart;

    state.counters["ms_per_s"] = 1000.0 * cpu / blocks.seconds (state.iterations());
    state.counters["rtf"] = blocks.seconds (state.iterations()) / cpu;
}

// One block per period of the block's duration, the evicting load after each block and the
// rest of the period asleep, as a host's audio callback runs. The audio thread's CPU is
// read around each processBlock; the load and the harness are left out of the process's.
void paced (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    auto plugin = load (state, blockSize);
    if (plugin == nullptr)
        return;
    BlockRunner blocks (*plugin, blockSize);
    blocks.settle();
    CacheEvictingLoad evicting (static_cast<size_t> (state.range (1)) << 10);

    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
        std::chrono::duration<double> (blockSize / sampleRate));
    const auto threadsBefore = otherThreadsCpu();
    const auto processStart = processCpuSeconds();
    const auto threadStart = threadCpuSeconds();
    double inProcessBlock = 0.0;
    auto deadline = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        const auto blockStart = threadCpuSeconds();
        blocks.run();
        const auto blockCpu = threadCpuSeconds() - blockStart;
        state.SetIterationTime (blockCpu);
        inProcessBlock += blockCpu;

        evicting.run();
        deadline += period;
        std::this_thread::sleep_until (deadline);
    }

    const auto audio = blocks.seconds (state.iterations());
    const auto otherThreads = (processCpuSeconds() - processStart) - (threadCpuSeconds() - threadStart);
    state.counters["ms_per_s"] = 1000.0 * inProcessBlock / audio;
    state.counters["threads_ms_per_s"] = 1000.0 * otherThreads / audio;
    state.counters["process_ms_per_s"] = 1000.0 * (inProcessBlock + otherThreads) / audio;
    reportOtherThreads (state, threadsBefore, audio);
}

// Prepared instances that get no audio, as a host keeps them on muted or unused tracks:
// the process's CPU time per second of wall-clock time while this thread sleeps.
void idleInstances (benchmark::State& state)
{
    auto instances = loadInstances (state, state.range (0));
    if (instances.empty())
        return;
    std::this_thread::sleep_for (std::chrono::milliseconds (500));

    const auto threadsBefore = otherThreadsCpu();
    const auto idle = measureIdleSeconds (state);
    state.counters["process_ms_per_s"] = idle.cpuMsPerSecond();
    state.counters["threads"] = juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    reportOtherThreads (state, threadsBefore, idle.wallSeconds);
}

// Creating and preparing one instance (48 kHz, 512), as a host does when a project opens;
// wall-clock time. The instances are destroyed outside the timing.
void createAndPrepare (benchmark::State& state)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> made;
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioPluginInstance> plugin;
        state.SetIterationTime (wallSecondsOf ([&] { plugin = load (state, 512); }));
        if (plugin == nullptr)
            return;
        made.push_back (std::move (plugin));
    }
}

// Destroying that many prepared instances at once, as closing a project does; wall-clock time.
void destroyInstances (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto instances = loadInstances (state, state.range (0));
        if (instances.empty())
            return;
        std::this_thread::sleep_for (std::chrono::milliseconds (300));

        state.SetIterationTime (wallSecondsOf ([&instances] { instances.clear(); }));
    }
}
} // namespace

BENCHMARK (tightLoop)
    ->ArgNames ({ "block", "announced" })
    ->Args ({ 64, 64 })
    ->Args ({ 128, 128 })
    ->Args ({ 512, 512 })
    ->Args ({ 128, 1024 })
    ->Args ({ 128, 4096 })
    ->MinTime (1.0)
    ->Unit (benchmark::kMicrosecond);
// Three seconds of audio.
BENCHMARK (paced)
    ->ArgNames ({ "block", "evict_kb" })
    ->Args ({ 128, 4096 })
    ->Iterations (1125)
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (idleInstances)->ArgName ("instances")->Arg (20)->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (createAndPrepare)->Iterations (10)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (destroyInstances)->ArgName ("instances")->Arg (20)->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);
