// Real-time factors of the whole processBlock and of each stage of the chain alone.
// The "rtf" counter is seconds of audio processed per second of CPU time on one core.

#include "plugin/TCProcessor.h"
#include "tests/support/SettledChain.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
// Fills every channel with uniform noise in [-0.5, 0.5). Each call restarts the generator from
// seed 42, so every case and every stage sees the same signal and their figures compare.
void fillNoise (juce::AudioBuffer<float>& buffer)
{
    std::mt19937 generator (42);
    std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, distribution (generator));
}

void reportRealTimeFactor (benchmark::State& state, double sampleRate, int blockSize)
{
    // Seconds of audio covered: iterations × block / rate, which kIsRate then divides by the
    // measured time. For example, 1000 iterations of 512 samples at 48000 Hz are 10.67 s of audio;
    // if that took 0.5 s, rtf is about 21.
    state.counters["rtf"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / sampleRate,
                                                benchmark::Counter::kIsRate);
}

/** A processor prepared for the rate, block size and channel count, responses installed. */
struct PreparedProcessor
{
    PreparedProcessor (double sampleRate, int blockSize, int channels)
    {
        // Only a channel count of 1 gives mono; any other count gets a stereo layout, while the
        // buffer below still takes the requested count.
        const auto layout = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        // The layout must be set before preparation, so that the chain is prepared for the channel
        // count it will be fed.
        processor.setBusesLayout ({ { layout }, { layout } });
        corvane::test::prepareSettled (processor, sampleRate, blockSize);
        buffer.setSize (channels, blockSize);
        fillNoise (buffer);
    }

    // The view wraps the buffer itself, so a stage processing it in place writes into
    // prepared.buffer.
    juce::dsp::AudioBlock<float> block() { return juce::dsp::AudioBlock<float> (buffer); }

    TCProcessor processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

// Indices follow the ArgNames order of rate, block, channels, so wholeChainArguments and
// stageArguments must keep that order.
double rateOf (const benchmark::State& state) { return static_cast<double> (state.range (0)); }
int blockOf (const benchmark::State& state) { return static_cast<int> (state.range (1)); }
int channelsOf (const benchmark::State& state) { return static_cast<int> (state.range (2)); }

// The input is refreshed from a copy each time so the clipper keeps seeing a real signal
// rather than the chain's own output fed back; the copy is part of every figure alike.
template <typename Work>
void runStage (benchmark::State& state, Work&& work)
{
    // Construction, preparation and the noise fill all happen before the timed loop, so they never
    // enter the figure.
    PreparedProcessor prepared (rateOf (state), blockOf (state), channelsOf (state));
    // A const snapshot of the noise, restored into the working buffer on each iteration.
    const juce::AudioBuffer<float> source (prepared.buffer);

    for (auto _ : state)
    {
        for (int channel = 0; channel < source.getNumChannels(); ++channel)
            prepared.buffer.copyFrom (channel, 0, source, channel, 0, source.getNumSamples());
        // The lambda's work runs on the freshly restored buffer each time, so a stage never
        // processes its own earlier output.
        work (prepared);
        // Keeps the stage's writes observable, so the optimiser cannot drop the work whose result
        // is otherwise unused.
        benchmark::DoNotOptimize (prepared.buffer.getReadPointer (0));
    }

    reportRealTimeFactor (state, rateOf (state), blockOf (state));
}

void wholeProcessBlock (benchmark::State& state)
{
    runStage (state, [] (PreparedProcessor& p) { p.processor.processBlock (p.buffer, p.midi); });
}

void inputConvolution (benchmark::State& state)
{
    runStage (state, [] (PreparedProcessor& p) {
        auto block = p.block();
        p.processor.stage.tc.distortion.inputConvolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}

void oversamplingUpAndDown (benchmark::State& state)
{
    runStage (state, [] (PreparedProcessor& p) {
        auto block = p.block();
        auto& oversampling = p.processor.stage.tc.distortion.oversampling;
        // Up- and downsampling run back to back on the same block, so the block ends at its
        // original rate and length, ready for the next copy.
        oversampling.processSamplesUp (block);
        oversampling.processSamplesDown (block);
    });
}

// Upsampling, pre-gain, clip and downsampling as the chain runs them.
void oversampledDrive (benchmark::State& state)
{
    runStage (state, [] (PreparedProcessor& p) {
        auto block = p.block();
        p.processor.stage.tc.distortion.processOversampledDrive (block);
    });
}

void postGain (benchmark::State& state)
{
    runStage (state, [] (PreparedProcessor& p) {
        auto& distortion = p.processor.stage.tc.distortion;
        // The ramp runs from the distortion's stored previous post-gain to its current one, with
        // values left as settled preparation set them.
        VelderDistortionMinimal::applyRampedGain (p.block(), distortion.previousPostGain, distortion.postGain);
    });
}

void outputConvolution (benchmark::State& state)
{
    runStage (state, [] (PreparedProcessor& p) {
        auto block = p.block();
        p.processor.stage.tc.distortion.outputConvolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}

void shelvesAndOutputGain (benchmark::State& state)
{
    runStage (state, [] (PreparedProcessor& p) { p.processor.stage.tc.processShelves (p.block()); });
}

void copyOnly (benchmark::State& state)
{
    // An empty stage: its time is the per-iteration copy alone, to subtract from the other stage
    // figures.
    runStage (state, [] (PreparedProcessor&) {});
}

// One forward and one inverse real transform, as each convolution block does them: the
// figure that differs between the FFT backends (VELDER_FFT_BACKEND).
void fftForwardAndInverse (benchmark::State& state)
{
    const auto order = static_cast<int> (state.range (0));
    juce::dsp::FFT fft (order);
    // JUCE's real-only transforms work in place on twice the FFT size. Order 8 is a 256-point FFT,
    // so 2 << 8 = 512 floats.
    juce::AudioBuffer<float> data (1, 2 << order);
    fillNoise (data);

    for (auto _ : state)
    {
        fft.performRealOnlyForwardTransform (data.getWritePointer (0));
        fft.performRealOnlyInverseTransform (data.getWritePointer (0));
        benchmark::DoNotOptimize (data.getReadPointer (0));
    }
}

void wholeChainArguments (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "rate", "block", "channels" });
    // 3 rates × 5 block sizes × 2 channel counts register 30 cases.
    for (auto rate : { 44100, 48000, 96000 })
        for (auto block : { 32, 64, 128, 512, 2048 })
            for (auto channels : { 1, 2 })
                b->Args ({ rate, block, channels });
}

void stageArguments (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "rate", "block", "channels" });
    b->Args ({ 48000, 128, 2 });
    b->Args ({ 48000, 512, 2 });
    // Every stage case is stereo; only the block size and rate vary.
    b->Args ({ 96000, 512, 2 });
}
} // namespace

BENCHMARK (wholeProcessBlock)->Apply (wholeChainArguments);
// The whole chain again, under the stages/ prefix and with the stage arguments, so its line sits
// beside the per-stage figures at identical settings.
BENCHMARK (wholeProcessBlock)->Name ("stages/wholeProcessBlock")->Apply (stageArguments);
BENCHMARK (inputConvolution)->Name ("stages/inputConvolution")->Apply (stageArguments);
BENCHMARK (oversamplingUpAndDown)->Name ("stages/oversamplingUpAndDown")->Apply (stageArguments);
BENCHMARK (oversampledDrive)->Name ("stages/oversampledDrive")->Apply (stageArguments);
BENCHMARK (postGain)->Name ("stages/postGain")->Apply (stageArguments);
BENCHMARK (outputConvolution)->Name ("stages/outputConvolution")->Apply (stageArguments);
BENCHMARK (shelvesAndOutputGain)->Name ("stages/shelvesAndOutputGain")->Apply (stageArguments);
BENCHMARK (copyOnly)->Name ("stages/inputCopyOnly")->Apply (stageArguments);
// Orders 8 to 12, that is FFT sizes 256 to 4096.
BENCHMARK (fftForwardAndInverse)->Name ("fft/realForwardAndInverse")->ArgName ("order")->DenseRange (8, 12);
