#pragma once

#include "tests/host/PluginHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Test names and failures show the format.
inline void PrintTo (const ShippedFormat& format, std::ostream* os) { *os << format.label; }

/** The host every test shares: scanned once, gone before JUCE shuts down. */
PluginHost& sharedHost();

/** Every test of a built bundle that runs once per format. */
class HostedPluginTest : public ::testing::TestWithParam<ShippedFormat>
{
protected:
    /** Loads the bundle of this test's format; fails the test when it does not load. */
    std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512);
};

/** Test names read "VST3" and "LV2". */
std::string formatLabel (const ::testing::TestParamInfo<ShippedFormat>& info);

/** The plug-in's own parameters in the host's order, without those the format wrapper adds
    (a bypass switch, VST3's MIDI controller stand-ins). */
std::vector<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin);

/** The host-visible parameter of that name; fails the test and returns nullptr if none. */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);

/** Sets a host-visible parameter by name to a normalised value, as host automation would. */
void setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float normalisedValue);

/** Runs `signal` through the plug-in in blocks of `blockSize` samples and returns the output. */
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& signal, int blockSize);

/** Called before each block with the position of its first sample, as host automation. */
using BeforeBlock = std::function<void (int startSample)>;

/** The same with block sizes taken in turn from `blockSizes`, as hosts that vary them do. */
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& signal,
                                 const std::vector<int>& blockSizes, const BeforeBlock& beforeBlock = {});

/** A few seconds' worth of a guitar-like test signal: decaying partials, different per channel. */
juce::AudioBuffer<float> testSignal (int numChannels, int numSamples, double sampleRate);

/** The largest sample difference between two buffers over their common channels, from
    `startSample` on. */
float maxAbsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int startSample = 0);

/** True when no sample is NaN or infinite. */
bool allFinite (const juce::AudioBuffer<float>& buffer);
