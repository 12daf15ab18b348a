#pragma once

#include "framework/widgets/FloatPrecisionComponent.h"
#include "framework/widgets/VelderColors.h"
#include "framework/widgets/VelderFonts.h"

/** A small box beside a knob that shows the knob's value as text (the slider's own text,
    which a parameter attachment takes from the parameter). It shows while a knob is
    dragged, and for hoverTimeoutMs while the pointer rests on it or after a key turns it.
    It lies over its siblings and lets every click through, so it moves nothing. */
class VelderValueReadout : public FloatPrecisionComponent
    , private juce::Slider::Listener
    , private juce::Timer
{
public:
    VelderValueReadout();
    ~VelderValueReadout() override;

    /** Shows this knob's value when it is turned or hovered. The knob must be a sibling of
        the readout and outlive it. */
    void follow (juce::Slider& knob);

    /** The knob it shows, or nullptr while hidden. */
    const juce::Slider* shownKnob() const { return isVisible() ? knob.getComponent() : nullptr; }
    const juce::String& text() const { return shownText; }

    void paint (juce::Graphics& g) override;

    /** Where the box sits, in knob widths from the knob's centre. */
    juce::Rectangle<float> areaAroundKnob { 0.57f, 0.22f, 0.75f, 0.2f };
    int hoverTimeoutMs = 1500;

private:
    void show (juce::Slider& knobToShow);
    void hide();
    void updateText();

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    // The knobs' mouse events: the readout itself lets every click through.
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;

    juce::Slider* knobOf (const juce::MouseEvent& e) const;

    juce::SharedResourcePointer<VelderColors> colours;
    juce::SharedResourcePointer<VelderFonts> fonts;
    std::vector<juce::Component::SafePointer<juce::Slider>> followed;
    juce::Component::SafePointer<juce::Slider> knob;
    juce::String shownText;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderValueReadout)
};
