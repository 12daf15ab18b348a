#include "tests/host/HostedPlugin.h"

std::vector<ShippedFormat> shippedFormats()
{
    return { { "VST3", CORVANE_VST3_BUNDLE }, { "LV2", CORVANE_LV2_BUNDLE } };
}

std::string formatLabel (const ::testing::TestParamInfo<ShippedFormat>& info)
{
    return info.param.label;
}

namespace
{
juce::AudioPluginFormat* formatNamed (juce::AudioPluginFormatManager& formats, const juce::String& name)
{
    for (auto* format : formats.getFormats())
        if (format->getName() == name)
            return format;
    return nullptr;
}
} // namespace

PluginHost::PluginHost()
{
    formats.addDefaultFormats();

    for (const auto& shipped : shippedFormats())
    {
        auto* format = formatNamed (formats, shipped.label);
        if (format == nullptr)
            continue;

        // A VST3 bundle is scanned by its path; LV2 plug-ins are found by URI once the
        // folder holding the bundle is on the host's search path.
        auto identifier = shipped.bundlePath;
        if (juce::String (shipped.label) == "LV2")
        {
            format->searchPathsForPlugins (juce::FileSearchPath (juce::File (shipped.bundlePath).getParentDirectory().getFullPathName()),
                                           false, false);
            identifier = corvaneLv2Uri;
        }

        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, identifier);
        if (found.size() == 1)
            descriptions[shipped.label] = *found.getFirst();
    }
}

const juce::PluginDescription* PluginHost::find (const ShippedFormat& format) const
{
    const auto it = descriptions.find (format.label);
    return it == descriptions.end() ? nullptr : &it->second;
}

std::unique_ptr<juce::AudioPluginInstance> PluginHost::load (const ShippedFormat& format, double sampleRate, int blockSize)
{
    const auto* description = find (format);
    if (description == nullptr)
        return {};

    juce::String error;
    auto instance = formats.createPluginInstance (*description, sampleRate, blockSize, error);
    if (instance != nullptr)
    {
        instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
    }
    return instance;
}

std::unique_ptr<juce::AudioPluginInstance> HostedPluginTest::load (double sampleRate, int blockSize)
{
    auto instance = host->load (GetParam(), sampleRate, blockSize);
    EXPECT_NE (instance, nullptr) << GetParam().label << " bundle did not load: " << GetParam().bundlePath;
    return instance;
}

std::vector<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> own;
    for (auto* parameter : plugin.getParameters())
    {
        const auto name = parameter->getName (100);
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

    ADD_FAILURE() << "the host sees no parameter named " << name;
    return nullptr;
}

void setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float normalisedValue)
{
    if (auto* parameter = findParameter (plugin, name))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalisedValue);
        parameter->endChangeGesture();
    }
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& signal, int blockSize)
{
    const auto channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> output (plugin.getTotalNumOutputChannels(), signal.getNumSamples());
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;

    for (auto start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, signal.getNumSamples() - start);
        block.setSize (channels, length, false, false, true);
        block.clear();
        for (auto channel = 0; channel < juce::jmin (signal.getNumChannels(), plugin.getTotalNumInputChannels()); ++channel)
            block.copyFrom (channel, 0, signal, channel, start, length);

        midi.clear();
        plugin.processBlock (block, midi);

        for (auto channel = 0; channel < output.getNumChannels(); ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }
    return output;
}

juce::AudioBuffer<float> testSignal (int numChannels, int numSamples, double sampleRate)
{
    juce::AudioBuffer<float> signal (numChannels, numSamples);
    for (auto channel = 0; channel < numChannels; ++channel)
    {
        const auto fundamental = 110.0 * (1.0 + 0.5 * channel);
        auto* samples = signal.getWritePointer (channel);
        for (auto i = 0; i < numSamples; ++i)
        {
            const auto t = i / sampleRate;
            const auto phase = juce::MathConstants<double>::twoPi * fundamental * t;
            const auto envelope = std::exp (-3.0 * std::fmod (t, 0.5));
            samples[i] = static_cast<float> (0.3 * envelope * (std::sin (phase) + 0.5 * std::sin (2.0 * phase) + 0.25 * std::sin (3.0 * phase)));
        }
    }
    return signal;
}
