#include "plugin/editor/VelderPngToggleButton.h"

VelderPngToggleButton::VelderPngToggleButton (const juce::String& name)
    : FloatPrecisionToggleButton (name)
{
}

const juce::Image& VelderPngToggleButton::currentImage() const
{
    const auto showOn = momentary ? isMouseButtonDown() : getToggleState();
    return showOn ? onImage : offImage;
}

void VelderPngToggleButton::paint (juce::Graphics& g)
{
    if (const auto& image = currentImage(); image.isValid())
        g.drawImage (image, floatBounds, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    if (! isEnabled())
        paintWhenDisabled (g);
}
