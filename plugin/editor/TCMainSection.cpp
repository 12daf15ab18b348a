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
    onButtonAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (valueTreeState, ON_ID, onButton);
    addAndConnectSlider (volumeAttachment, volumeKnob, VOLUME_ID);
    addAndConnectSlider (bassAttachment, bassKnob, BASS_ID);
    addAndConnectSlider (trebleAttachment, trebleKnob, TREBLE_ID);
}

void TCMainSection::setLambdas()
{
    onButton.onClick = [this] { refreshUI(); };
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

    onLed.setBoundsFloatCentred (x + 0.739f * w, y + 0.715f * h, ledAspect * 0.084f * h, 0.084f * h);
    onButton.setBoundsFloatCentred (floatCentre.x, y + 0.73f * h, switchAspect * 0.182f * h, 0.182f * h);

    const auto knobSize = 0.154f * h;
    const auto knobCentreX = x + 0.285f * w;
    trebleKnob.setBoundsFloatCentred (knobCentreX, y + 0.137f * h, knobSize, knobSize);
    bassKnob.setBoundsFloatCentred (knobCentreX, y + 0.333f * h, knobSize, knobSize);
    volumeKnob.setBoundsFloatCentred (knobCentreX, y + 0.528f * h, knobSize, knobSize);
}

void TCMainSection::paint (juce::Graphics& g)
{
    if (pedalImage.isValid())
        g.drawImage (pedalImage, floatBounds, juce::RectanglePlacement::stretchToFit);
}
