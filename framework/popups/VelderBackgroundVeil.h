#pragma once

#include "framework/widgets/FloatPrecisionComponent.h"

#include <functional>

/** The translucent cover laid over the whole editor while a popup is open. Any press on
    it is reported, so the editor can close the popups. */
class VelderBackgroundVeil : public FloatPrecisionComponent
{
public:
    VelderBackgroundVeil() = default;
    ~VelderBackgroundVeil() override = default;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

    /** Screen readers skip it: the popup's own close button and Escape do its job. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    std::function<void()> callbackOnMouseDown = [] {};
    bool roundedCorners = false;
    float cornerRadiusFactor = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderBackgroundVeil)
};
