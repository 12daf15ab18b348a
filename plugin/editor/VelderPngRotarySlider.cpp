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
    // An empty range (an unconnected slider) or a value outside it must not index past the strip.
    if (! (share > 0.0) || ! (value > range.getStart()))
        return 0;
    const auto frame = (value - range.getStart()) / share;
    return frame >= frameCount - 1 ? frameCount - 1 : static_cast<int> (frame);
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
