/*
 * Builds the pedal section. It attaches the footswitch and three knobs to their parameters and
 * adds a value readout above the knobs. It gives the controls their accessibility texts and
 * keyboard focus order, and sends right-clicks to the host's parameter menu. refreshUI keeps the
 * LED in step with the on parameter, and a footswitch click calls it. Every control is placed as a
 * fraction of the section's bounds.
 */
#include "plugin/editor/TCMainSection.h"

#include "plugin/ParameterIDs.h"
#include "plugin/editor/AssetImages.h"

namespace
{
// Width over height of the LED and footswitch pictures.
constexpr float ledAspect = 1.073f;
constexpr float switchAspect = 0.754f;
} // namespace

TCMainSection::TCMainSection (juce::AudioProcessorValueTreeState& state)
    : VelderEditorSection (state),
      pedalImage (getImageFromAssets ("stomp_bg"))
{
    setUpSection();
}

void TCMainSection::addComponents()
{
    addAndMakeVisible (onLed);
    addAndMakeVisible (onButton);
    // While it exists, the attachment keeps the footswitch and the on parameter in step in both
    // directions.
    onButtonAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (valueTreeState, ON_ID, onButton);
    addAndConnectSlider (volumeAttachment, volumeKnob, VOLUME_ID);
    addAndConnectSlider (bassAttachment, bassKnob, BASS_ID);
    addAndConnectSlider (trebleAttachment, trebleKnob, TREBLE_ID);
}

void TCMainSection::addComponentsOnTop()
{
    // The readout starts hidden and is added after the controls, so it paints above them.
    addChildComponent (valueReadout);
    for (auto* knob : { &trebleKnob, &bassKnob, &volumeKnob })
        valueReadout.follow (*knob);
}

void TCMainSection::setAccessibilityTexts()
{
    struct KnobText
    {
        TCSlider& knob;
        const char* title;
        const char* description;
        const char* unit;
    };
    // The array order sets the focus order from top to bottom: treble 1, bass 2, volume 3, then
    // the footswitch 4.
    const KnobText knobs[] = {
        { trebleKnob, TREBLE_NAME, "High shelf at 700 Hz, -12 to +12 dB", " dB" },
        { bassKnob, BASS_NAME, "Low shelf at 700 Hz, -12 to +12 dB", " dB" },
        { volumeKnob, VOLUME_NAME, "Drive of the preamp, -12 to +12", "" },
    };

    auto focusOrder = 0;
    for (const auto& k : knobs)
    {
        k.knob.setTitle (k.title);
        k.knob.setDescription (k.description);
        k.knob.setExplicitFocusOrder (++focusOrder);

        // The parameter's own text (the attachment's), signed and with its unit.
        k.knob.textFromValueFunction = [parameterText = k.knob.textFromValueFunction] (double value) {
            auto text = parameterText != nullptr ? parameterText (value) : juce::String (value, 1);
            // Example: "3.0" becomes "+3.0", while "0.0", "-2.5" and an existing "+3.0" stay as
            // they are.
            if (text.getDoubleValue() > 0.0 && ! text.startsWithChar ('+'))
                text = "+" + text;
            return text;
        };
        k.knob.setTextValueSuffix (k.unit);
    }

    onButton.setTitle ("Footswitch");
    onButton.setDescription ("Switches the pedal on or off");
    onButton.setExplicitFocusOrder (++focusOrder);

    // The footswitch tells its state; the lamp beside it adds nothing to hear.
    onLed.setAccessible (false);
}

void TCMainSection::setLambdas()
{
    // A click updates the LED right away instead of waiting for the next periodic refresh.
    onButton.onClick = [this] { refreshUI(); };

    showHostMenuOnRightClick (onButton, ON_ID);
    showHostMenuOnRightClick (trebleKnob, TREBLE_ID);
    showHostMenuOnRightClick (bassKnob, BASS_ID);
    showHostMenuOnRightClick (volumeKnob, VOLUME_ID);
}

void TCMainSection::refreshUI()
{
    // Read the parameter itself: a change made on the message thread reaches the switch's
    // attachment before the value tree's raw copy of the value is updated.
    onLed.isOn = valueTreeState.getParameter (ON_ID)->getValue() > 0.5f;
    onLed.repaint();
}

void TCMainSection::placeComponents()
{
    const auto x = localFloatBounds.getX();
    const auto y = localFloatBounds.getY();
    const auto w = localFloatBounds.getWidth();
    const auto h = localFloatBounds.getHeight();

    // Example: with a section 788 high, the LED is about 71 x 66, the footswitch about 108 x 143
    // and each knob about 121 square.
    onLed.setBoundsFloatCentred (x + 0.739f * w, y + 0.715f * h, ledAspect * 0.084f * h, 0.084f * h);
    onButton.setBoundsFloatCentred (floatCentre.x, y + 0.73f * h, switchAspect * 0.182f * h, 0.182f * h);

    const auto knobSize = 0.154f * h;
    const auto knobCentreX = x + 0.285f * w;
    // The knob centres step down the column at 13.7%, 33.3% and 52.8% of the height, all at 28.5%
    // of the width.
    trebleKnob.setBoundsFloatCentred (knobCentreX, y + 0.137f * h, knobSize, knobSize);
    bassKnob.setBoundsFloatCentred (knobCentreX, y + 0.333f * h, knobSize, knobSize);
    volumeKnob.setBoundsFloatCentred (knobCentreX, y + 0.528f * h, knobSize, knobSize);
}

void TCMainSection::paint (juce::Graphics& g)
{
    // Without the face picture, nothing is drawn behind the controls.
    if (pedalImage.isValid())
        g.drawImage (pedalImage, floatBounds, juce::RectanglePlacement::stretchToFit);
}
