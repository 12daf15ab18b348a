#include "plugin/editor/VelderPngLed.h"

void VelderPngLed::paint (juce::Graphics& g)
{
    // Fitted both ways, so the picture keeps its share of the pedal at every editor size.
    if (const auto& image = currentImage(); image.isValid())
        g.drawImage (image, floatBounds, juce::RectanglePlacement::centred);
}
