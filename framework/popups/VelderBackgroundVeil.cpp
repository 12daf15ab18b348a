/*
 * Paints the translucent black cover and forwards every mouse press to callbackOnMouseDown. The
 * cover is a plain rectangle, or a rounded one when roundedCorners is set.
 */
#include "framework/popups/VelderBackgroundVeil.h"

void VelderBackgroundVeil::mouseDown (const juce::MouseEvent&)
{
    // Every button and every click count closes: the veil has no other use.
    callbackOnMouseDown();
}

void VelderBackgroundVeil::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0xb2)));
    const auto bounds = localFloatBounds;

    // The radius scales with the shorter side. For example, 800 x 600 with a factor of 0.025 gives
    // 600 * 0.025 = 15.
    if (roundedCorners)
        g.fillRoundedRectangle (bounds, juce::jmin (bounds.getWidth(), bounds.getHeight()) * cornerRadiusFactor);
    else
        g.fillRect (bounds);
}

std::unique_ptr<juce::AccessibilityHandler> VelderBackgroundVeil::createAccessibilityHandler()
{
    // Screen readers ignore the veil.
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::ignored);
}
