/*
 * Helpers for tests that load a built plug-in bundle through a host, once per shipped format. One
 * PluginHost is created on first use and destroyed when gtest tears down its global environments,
 * so every test shares it. A test loads an instance, sets parameters by their host-visible names
 * as automation would, and runs a signal through processBlock in fixed or rotating block sizes. It
 * then checks the output for the largest sample difference and for non-finite values. Load and
 * lookup failures are recorded as gtest failures, and callers receive nullptr.
 */
#include "tests/host/HostedPlugin.h"

std::string formatLabel (const ::testing::TestParamInfo<ShippedFormat>& info)
{
    return info.param.label;
}

namespace
{
std::unique_ptr<PluginHost>& hostInstance()
{
    // A function-local static, so the host is built only when first needed and can be reset by the
    // environment below.
    static std::unique_ptr<PluginHost> host;
    return host;
}

struct SharedHostLifetime : ::testing::Environment
{
    // Destroys the host while gtest shuts down, before static destructors run.
    void TearDown() override { hostInstance().reset(); }
};

// Registered during static initialisation; gtest owns the environment from here on.
[[maybe_unused]] const auto* sharedHostLifetime = ::testing::AddGlobalTestEnvironment (new SharedHostLifetime());
} // namespace

PluginHost& sharedHost()
{
    if (hostInstance() == nullptr)
        hostInstance() = std::make_unique<PluginHost>();
    return *hostInstance();
}

std::unique_ptr<juce::AudioPluginInstance> HostedPluginTest::load (double sampleRate, int blockSize)
{
    auto instance = sharedHost().load (GetParam(), sampleRate, blockSize);
    // EXPECT rather than ASSERT, so the test goes on and callers must check for nullptr
    // themselves.
    EXPECT_NE (instance, nullptr) << GetParam().label << " bundle did not load: " << GetParam().bundlePath;
    return instance;
}

std::vector<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> own;
    for (auto* parameter : plugin.getParameters())
    {
        const auto name = parameter->getName (100);
        // Drops the bypass parameter and any parameter named "MIDI CC …", leaving the plug-in's
        // own parameters in host order.
        if (parameter != plugin.getBypassParameter() && ! name.startsWith ("MIDI CC "))
            own.push_back (parameter);
    }
    return own;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;

    // Marks the test failed without aborting it, so callers must handle the nullptr.
    ADD_FAILURE() << "the host sees no parameter named " << name;
    return nullptr;
}

void setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float normalisedValue)
{
    if (auto* parameter = findParameter (plugin, name))
    {
        // The gesture brackets the change the way a host's automation lane does.
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalisedValue);
        parameter->endChangeGesture();
    }
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& signal, int blockSize)
{
    return render (plugin, signal, std::vector<int> { blockSize });
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& signal,
                                 const std::vector<int>& blockSizes, const BeforeBlock& beforeBlock)
{
    // Sized to the wider side, so the plug-in has room to write every output channel even when it
    // has more outputs than inputs.
    const auto channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    // Precondition: blockSizes must not be empty, and each size must be positive or the loop never
    // advances.
    const auto largest = *std::max_element (blockSizes.begin(), blockSizes.end());
    juce::AudioBuffer<float> output (plugin.getTotalNumOutputChannels(), signal.getNumSamples());
    juce::AudioBuffer<float> block (channels, largest);
    juce::MidiBuffer midi;

    auto blockIndex = 0;
    for (auto start = 0; start < signal.getNumSamples(); ++blockIndex)
    {
        // Sizes rotate and the last block is clipped, e.g. {100, 37} over 250 samples gives 100,
        // 37, 100, 13.
        const auto length = juce::jmin (blockSizes[static_cast<size_t> (blockIndex) % blockSizes.size()], signal.getNumSamples() - start);
        // Keeps the allocation made for the largest size, so resizing never reallocates.
        block.setSize (channels, length, false, false, true);
        block.clear();
        for (auto channel = 0; channel < juce::jmin (signal.getNumChannels(), plugin.getTotalNumInputChannels()); ++channel)
            block.copyFrom (channel, 0, signal, channel, start, length);

        // Runs before processBlock, so a change made here applies to this block.
        if (beforeBlock != nullptr)
            beforeBlock (start);

        midi.clear();
        plugin.processBlock (block, midi);

        for (auto channel = 0; channel < output.getNumChannels(); ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
        start += length;
    }
    return output;
}

juce::AudioBuffer<float> testSignal (int numChannels, int numSamples, double sampleRate)
{
    juce::AudioBuffer<float> signal (numChannels, numSamples);
    for (auto channel = 0; channel < numChannels; ++channel)
    {
        // Channel 0 is at 110 Hz and channel 1 at 165 Hz, so the channels differ.
        const auto fundamental = 110.0 * (1.0 + 0.5 * channel);
        auto* samples = signal.getWritePointer (channel);
        for (auto i = 0; i < numSamples; ++i)
        {
            const auto t = i / sampleRate;
            const auto phase = juce::MathConstants<double>::twoPi * fundamental * t;
            // The decay restarts every 0.5 s, so the envelope jumps back to 1 at t = 0.5 s.
            const auto envelope = std::exp (-3.0 * std::fmod (t, 0.5));
            // The peak stays below 0.3 × 1.75 = 0.525.
            samples[i] = static_cast<float> (0.3 * envelope * (std::sin (phase) + 0.5 * std::sin (2.0 * phase) + 0.25 * std::sin (3.0 * phase)));
        }
    }
    return signal;
}

float maxAbsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int startSample)
{
    auto worst = 0.0f;
    for (auto channel = 0; channel < juce::jmin (a.getNumChannels(), b.getNumChannels()); ++channel)
        for (auto i = startSample; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
            worst = juce::jmax (worst, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return worst;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (auto i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;
    return true;
}
