#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <vector>

/** The LV2 URI under which the plug-in must be found. */
inline const juce::String corvaneLv2Uri { "https://velderdsp.com/plugins/corvane" };

/** One format in which the plug-in ships, and where the build put its bundle; or, for the
    benchmarks, any other plug-in binary in that format. */
struct ShippedFormat
{
    const char* label; // "VST3" or "LV2", as test names show it
    juce::String bundlePath; // the bundle; for LV2, empty when it is in the default locations
    juce::String lv2Uri = corvaneLv2Uri;
};

/** Both shipped formats of this build. */
std::vector<ShippedFormat> shippedFormats();

/** Plays the host's part: finds plug-in bundles through JUCE's own VST3 and LV2 hosting
    and creates instances of them, as a DAW's plug-in scanner and loader would. */
class PluginHost
{
public:
    /** Scans the given bundles, at most one per format: this build's by default. */
    explicit PluginHost (const std::vector<ShippedFormat>& bundles = shippedFormats());

    /** What the host's scan reported for the bundle, or nullptr when it found nothing. */
    const juce::PluginDescription* find (const ShippedFormat& format) const;

    /** A new instance with `channels` on each side (1 or 2), prepared for the given rate
        and announced block size; nullptr when it does not load or refuses the layout. */
    std::unique_ptr<juce::AudioPluginInstance> load (const ShippedFormat& format, double sampleRate, int blockSize, int channels = 2);

private:
    juce::AudioPluginFormatManager formats;
    std::map<juce::String, juce::PluginDescription> descriptions; // by ShippedFormat::label
};
