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
    // Fitted both ways, so the picture keeps its share of the pedal at every editor size.
    if (const auto& image = currentImage(); image.isValid())
        g.drawImage (image, floatBounds, juce::RectanglePlacement::centred);

    if (! isEnabled())
        paintWhenDisabled (g);
}
