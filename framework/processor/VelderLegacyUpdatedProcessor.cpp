#include "framework/processor/VelderLegacyUpdatedProcessor.h"

VelderLegacyUpdatedProcessor::VelderLegacyUpdatedProcessor()
    : juce::AudioProcessor (makeDefaultBusLayout())
{
}

juce::AudioProcessor::BusesProperties VelderLegacyUpdatedProcessor::makeDefaultBusLayout()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

juce::AudioProcessor::BusesProperties VelderLegacyUpdatedProcessor::createBusLayout()
{
    return makeDefaultBusLayout();
}

const juce::String VelderLegacyUpdatedProcessor::getName() const
{
    return JucePlugin_Name;
}

const juce::String VelderLegacyUpdatedProcessor::getProgramName (int)
{
    // Steinberg's validator rejects a VST3 program list whose only entry has no name.
    return wrapperType == wrapperType_VST3 ? "Default" : juce::String();
}

void VelderLegacyUpdatedProcessor::setCurrentProgram (int index)
{
    // JUCE's LV2 wrapper calls this only when the user picks the preset it lists for the
    // program. AU and VST hosts also call it after restoring a project, where resetting
    // would throw the project's settings away; with one program there is nothing to change
    // to there. The editor keeps its size: the preset is about the sound.
    if (index != 0 || wrapperType != wrapperType_LV2)
        return;

    for (auto* parameter : getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

bool VelderLegacyUpdatedProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto ins = layouts.getMainInputChannels();
    const auto outs = layouts.getMainOutputChannels();

    if (wrapperType == wrapperType_AAX && ins > outs)
        return false;

    return ins <= 2 && outs <= 2;
}

void VelderLegacyUpdatedProcessor::reserveMainBuffer (const VelderSpec& newSpec)
{
    const auto channels = juce::jmax (2, static_cast<int> (newSpec.numChannels));
    const auto samples = static_cast<int> (newSpec.maximumBlockSize);
    const auto oldChannels = mainBuffer.getNumChannels();
    const auto oldSamples = mainBuffer.getNumSamples();

    // Growing keeps the largest allocation ever made; shrinking back to the old shape
    // only re-points the channels.
    mainBuffer.setSize (channels, samples, false, false, true);
    mainBuffer.setSize (oldChannels, oldSamples, false, false, true);
}

void VelderLegacyUpdatedProcessor::shapeMainBuffer (int numChannels, int numSamples)
{
    if (mainBuffer.getNumChannels() != numChannels || mainBuffer.getNumSamples() != numSamples)
        mainBuffer.setSize (numChannels, numSamples, false, false, true);
}
