#pragma once

#include "framework/processor/VelderSpec.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

/** Base of a processing stage that reads its settings from the processor's parameters.
    The stage polls the parameters once per block instead of listening for changes, so
    the audio thread never takes a lock or receives a callback. */
class ParameterConnectedProcessor : public juce::dsp::ProcessorBase
{
public:
    explicit ParameterConnectedProcessor (juce::AudioProcessorValueTreeState& state)
        : valueTreeState (state) {}

    ~ParameterConnectedProcessor() override = default;

    virtual void prepareWithVelderSpec (const VelderSpec&) {}
    virtual void connectAllParameters() {}
    virtual void updateAllParameters() {}
    virtual void updateParametersAsNeeded() {}

protected:
    juce::AudioProcessorValueTreeState& valueTreeState;
};
