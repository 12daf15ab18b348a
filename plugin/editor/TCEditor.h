#pragma once

#include "framework/editor/VelderLegacyUpdatedEditor.h"
#include "plugin/TCProcessor.h"
#include "plugin/editor/TCMainSection.h"

/** Corvane's window: the pedal section over a backdrop, 1.6 times as high as wide,
    resizable by host and corner between 270 x 432 and 1250 x 2000. */
class TCEditor : public VelderLegacyUpdatedEditor
{
public:
    TCEditor (TCProcessor& processor, juce::AudioProcessorValueTreeState& state);
    ~TCEditor() override = default;

    void paint (juce::Graphics& g) override;
    void addComponents() override;
    void placeComponents() override;
    void refreshUI() override;

    TCProcessor& tcProcessor;
    TCMainSection mainSection;
    juce::Image backgroundImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TCEditor)
};
