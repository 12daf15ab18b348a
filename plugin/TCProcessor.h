#pragma once

#include "framework/processor/VelderLegacyUpdatedProcessor.h"
#include "plugin/TCProcessorStage.h"

/** The Corvane plug-in: four parameters, the tone-control stage and the state chunk. */
class TCProcessor : public VelderLegacyUpdatedProcessor
{
public:
    TCProcessor();
    ~TCProcessor() override = default;

    juce::AudioProcessorEditor* createEditor() override;
    double getTailLengthSeconds() const override { return 14.0; }

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void reset() override;

    using VelderLegacyUpdatedProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    void parameterChanged (const juce::String&, float) override {}

    /** The document inside a state chunk, or null when this plug-in ignores the chunk
        (see StateChunkReader for the rule). */
    static std::unique_ptr<juce::XmlElement> readStateChunk (const void* data, int sizeInBytes);

    static constexpr const char* stateType = "PARAMETERS";

    juce::AudioProcessorValueTreeState valueTreeState;
    TCProcessorStage stage;

private:
    void writeStateChunk (const juce::ValueTree& state, juce::MemoryBlock& destData) const;
    void processChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int ins);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TCProcessor)
};
