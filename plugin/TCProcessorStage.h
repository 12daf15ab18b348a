#pragma once

#include "framework/processor/ParameterConnectedProcessor.h"
#include "framework/processor/ParameterConnection.h"
#include "plugin/dsp/KestryTC.h"

/** The whole tone-control chain as the processor sees it: binds the four parameters,
    prepares the DSP for a VelderSpec and applies parameter changes once per block. */
class TCProcessorStage : public ParameterConnectedProcessor
{
public:
    explicit TCProcessorStage (juce::AudioProcessorValueTreeState& state);
    ~TCProcessorStage() override = default;

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void prepareWithVelderSpec (const VelderSpec& spec) override;
    void connectAllParameters() override;
    void updateAllParameters() override;
    void updateParametersAsNeeded() override;

    KestryTC tc;
    ParameterConnection onParameter, volumeParameter, bassParameter, trebleParameter;

private:
    void applyOn();
    void applyVolume();
    void applyBass();
    void applyTreble();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TCProcessorStage)
};
