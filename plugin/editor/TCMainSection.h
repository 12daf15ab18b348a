#pragma once

#include "framework/editor/VelderEditorSection.h"
#include "framework/widgets/VelderValueReadout.h"
#include "plugin/editor/OnLed.h"
#include "plugin/editor/SilverSwitch.h"
#include "plugin/editor/TCSlider.h"

/** The pedal: its face picture, three knobs in a column on the left (treble, bass,
    volume), the footswitch near the bottom and the LED beside it. Everything is placed
    in proportion to the section's size. A readout beside a knob shows its value while it
    is turned or hovered; right-clicks open the host's menu for the parameter. */
class TCMainSection : public VelderEditorSection
{
public:
    explicit TCMainSection (juce::AudioProcessorValueTreeState& state);
    ~TCMainSection() override = default;

    void paint (juce::Graphics& g) override;
    void refreshUI() override;
    void addComponents() override;
    void placeComponents() override;
    void setLambdas() override;
    void addComponentsOnTop() override;
    void setAccessibilityTexts() override;

    juce::Image pedalImage;
    OnLed onLed;
    SilverSwitch onButton { "on button" };
    TCSlider volumeKnob { "volume knob" };
    TCSlider bassKnob { "bass knob" };
    TCSlider trebleKnob { "treble knob" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> onButtonAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> volumeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> bassAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> trebleAttachment;
    VelderValueReadout valueReadout;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TCMainSection)
};
