#include "plugin/editor/VelderPngRotarySlider.h"

#include "plugin/editor/AssetImages.h"

VelderPngRotarySlider::VelderPngRotarySlider (const juce::String& name, const char* imageKey,
                                              int frameCount, int frameSize)
    : FloatPrecisionRotarySlider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox),
      numFrames (frameCount),
      frameWidth (frameSize),
      frameHeight (frameSize),
      filmStrip (getKnobImageFromAssets (imageKey))
{
    setName (name);
}

int VelderPngRotarySlider::frameForValue (double value, juce::Range<double> range, int frameCount)
{
    const auto share = range.getLength() / frameCount;
    const auto frame = static_cast<int> ((value - range.getStart()) / share);
    return juce::jmin (frame, frameCount - 1);
}

void VelderPngRotarySlider::valueChanged()
{
    const auto frame = frameForValue (getValue(), getRange(), numFrames);
    currentFrame = filmStrip.getClippedImage ({ 0, frameHeight * frame, frameWidth, frameHeight });
}

void VelderPngRotarySlider::paint (juce::Graphics& g)
{
    if (currentFrame.isValid())
        g.drawImage (currentFrame, localFloatBounds, juce::RectanglePlacement::stretchToFit);

    if (! isEnabled())
        paintWhenDisabled (g);
}
