/*
 * Paints a text-only button. A rounded fill appears only while the button is enabled and either
 * hovered or pressed. The name is drawn with VelderBaseButton's shared routine.
 */
#include "framework/popups/VelderMinimalButton.h"

#include "framework/popups/VelderBaseButton.h"

VelderMinimalButton::VelderMinimalButton (const juce::String& name)
{
    setName (name);
}

void VelderMinimalButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = localFloatBounds;
    const auto h = bounds.getHeight();
    // The fill and the text both sit inside an inset of 7% of the height, which leaves a margin
    // around the highlight.
    const auto inner = bounds.reduced (0.07f * h);

    if (isEnabled() && (down || highlighted))
    {
        // The fill is stronger while the button is held down than while it is only hovered.
        g.setColour (colours->control1.withAlpha (static_cast<juce::uint8> (down ? 0xbf : 0x80)));
        g.fillRoundedRectangle (inner, 0.15f * h);
    }

    VelderBaseButton::drawName (g, *this, *colours, fonts->regularKerned10.withHeight (0.65f * h), inner);
}
