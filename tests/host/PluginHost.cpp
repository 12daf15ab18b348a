#include "tests/host/PluginHost.h"

#include <cstdlib>

std::vector<ShippedFormat> shippedFormats()
{
    return { { "VST3", CORVANE_VST3_BUNDLE }, { "LV2", CORVANE_LV2_BUNDLE } };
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

PluginHost::PluginHost (const std::vector<ShippedFormat>& bundles)
{
    // An empty home keeps plug-ins installed in ~/.lv2 from shadowing the built bundle.
    const juce::File home (CORVANE_HOST_HOME);
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

#if JUCE_VERSION >= 0x08000b // JUCE 8.0.11 moved this out of the format manager
    juce::addDefaultFormatsToManager (formats);
#else
    formats.addDefaultFormats();
#endif

    for (const auto& bundle : bundles)
    {
        auto* format = formatNamed (formats, bundle.label);
        if (format == nullptr)
            continue;

        // A VST3 bundle is scanned by its path; LV2 plug-ins are found by URI once the
        // folder holding the bundle is on the host's search path.
        auto identifier = bundle.bundlePath;
        if (juce::String (bundle.label) == "LV2")
        {
            if (bundle.bundlePath.isNotEmpty())
                format->searchPathsForPlugins (juce::FileSearchPath (juce::File (bundle.bundlePath).getParentDirectory().getFullPathName()),
                                               false, false);
            identifier = bundle.lv2Uri;
        }

        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, identifier);
        if (found.size() == 1)
            descriptions[bundle.label] = *found.getFirst();
    }
}

const juce::PluginDescription* PluginHost::find (const ShippedFormat& format) const
{
    const auto it = descriptions.find (format.label);
    return it == descriptions.end() ? nullptr : &it->second;
}

std::unique_ptr<juce::AudioPluginInstance> PluginHost::load (const ShippedFormat& format, double sampleRate, int blockSize, int channels)
{
    const auto* description = find (format);
    if (description == nullptr)
        return {};

    juce::String error;
    auto instance = formats.createPluginInstance (*description, sampleRate, blockSize, error);
    if (instance == nullptr)
        return {};

    // A plug-in that names its two channels no layout (discrete) is still stereo.
    const auto current = instance->getBusesLayout();
    if (current.getMainInputChannelSet().size() != channels || current.getMainOutputChannelSet().size() != channels)
    {
        const auto set = juce::AudioChannelSet::canonicalChannelSet (channels);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        if (! instance->setBusesLayout (layout))
            return {};
    }

    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    return instance;
}
