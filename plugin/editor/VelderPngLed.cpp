#include "plugin/editor/VelderPngLed.h"

void VelderPngLed::paint (juce::Graphics& g)
{
    if (const auto& image = currentImage(); image.isValid())
        g.drawImage (image, floatBounds, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}
