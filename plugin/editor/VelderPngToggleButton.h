#pragma once

#include "framework/widgets/FloatPrecisionToggleButton.h"

/** A switch drawn from two pictures. Clicking toggles it like any toggle button; when
    momentary, the picture shows the press (onImage only while the mouse holds it down),
    otherwise it shows the toggle state. */
class VelderPngToggleButton : public FloatPrecisionToggleButton
{
public:
    explicit VelderPngToggleButton (const juce::String& name);

    void paint (juce::Graphics& g) override;

    /** Drawn over the switch while it or a parent is disabled. */
    virtual void paintWhenDisabled (juce::Graphics&) {}

    /** The picture paint() draws now. */
    const juce::Image& currentImage() const;

    bool momentary = true;
    juce::Image onImage;
    juce::Image offImage;
};
