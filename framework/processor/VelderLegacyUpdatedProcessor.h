#pragma once

#include "framework/processor/VelderSpec.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** Base of the maker's plug-in processors: fixed "Input"/"Output" buses with up to two
    channels a side, MIDI declared in and out, a single unnamed program (the default
    settings, which LV2 hosts list as a preset), the editor's last size, the sample rate,
    block size and channel count it was prepared for (VelderSpec) and the main buffer that
    the stage processes. */
class VelderLegacyUpdatedProcessor : public juce::AudioProcessor
    , public juce::AudioProcessorValueTreeState::Listener
{
public:
    VelderLegacyUpdatedProcessor();
    ~VelderLegacyUpdatedProcessor() override = default;

    const juce::String getName() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    bool hasEditor() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    /** Program 0 holds the default settings: choosing it sets every parameter to its
        default. Only under LV2 (see the definition for why). */
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override {}

    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Extension points of the framework; this product uses none of them. */
    virtual BusesProperties createBusLayout();
    virtual void processMainBuffer() {}
    virtual void connectParameters() {}
    virtual void updateParameters (bool) {}

    /** The editor's last size in pixels, written by the editor on every resize. Only the
        height is saved with the state. Touched only off the audio thread, but by several
        threads (the editor's, a host saving while another restores), hence atomic. */
    std::atomic<int> uiWidth { 1000 };
    std::atomic<int> uiHeight { 1000 };

    const VelderSpec& getSpec() const noexcept { return spec; }

protected:
    /** Reserves the main buffer for the announced block size, so blocks within it never
        allocate on the audio thread. */
    void reserveMainBuffer (const VelderSpec& newSpec);

    /** Gives the main buffer the shape of the next block without allocating when its
        memory suffices; the content is discarded. */
    void shapeMainBuffer (int numChannels, int numSamples);

    VelderSpec spec;
    juce::AudioBuffer<float> mainBuffer;

private:
    static BusesProperties makeDefaultBusLayout();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderLegacyUpdatedProcessor)
};
