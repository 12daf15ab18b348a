#pragma once

#include "framework/widgets/FloatPrecisionComponent.h"

/** An indicator drawn from two pictures. Its owner sets isOn and repaints it. */
class VelderPngLed : public FloatPrecisionComponent
{
public:
    VelderPngLed() = default;

    void paint (juce::Graphics& g) override;

    /** The picture paint() draws now. */
    const juce::Image& currentImage() const { return isOn ? onImage : offImage; }

    juce::Image offImage;
    juce::Image onImage;
    bool isOn = false;
};
