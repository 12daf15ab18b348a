#include "framework/popups/VelderBaseButton.h"

#include "framework/widgets/FontCompat.h"

VelderBaseButton::VelderBaseButton (const juce::String& name)
{
    setName (name);
}

juce::Colour VelderBaseButton::fillColour (bool highlighted, bool down) const
{
    // isEnabled() is false as well when a parent is disabled.
    if (! isEnabled())
        return useCustomColour ? customColour.withMultipliedBrightness (0.3f).withAlpha (static_cast<juce::uint8> (0xb2))
                               : colours->control4.withAlpha (static_cast<juce::uint8> (0x66));

    if (useCustomColour)
        return customColour.withMultipliedBrightness (down ? 1.2f : (highlighted ? 0.9f : 0.8f))
            .withAlpha (static_cast<juce::uint8> (0xb2));

    const auto fill = down ? colours->control1 : (highlighted ? colours->control2 : colours->control3);
    return fill.withAlpha (static_cast<juce::uint8> (0x66));
}

void VelderBaseButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = localFloatBounds;
    const auto h = bounds.getHeight();

    g.setColour (fillColour (highlighted, down));
    g.fillRoundedRectangle (bounds, 0.15f * h);

    drawName (g, *this, *colours, fonts->regular.withHeight (0.6f * h), bounds);
}

void VelderBaseButton::drawName (juce::Graphics& g, const juce::Button& button, const VelderColors& colours,
                                 const juce::Font& font, juce::Rectangle<float> area)
{
    g.setColour (button.isEnabled() ? colours.text1 : colours.text5);
    g.setFont (fontFittingName (font, button.getName(), area.getWidth()));
    g.drawText (button.getName(), area, juce::Justification::centred, true);
}

juce::Font VelderBaseButton::fontFittingName (juce::Font font, const juce::String& name, float width)
{
    // Narrow the letters a little before cutting a long name short: "SETTINGS" should read
    // in full on the top bar. Slightly under the exact fit, so rounding never cuts it.
    const auto nameWidth = FontCompat::stringWidth (font, name);

    if (nameWidth > width)
        font.setHorizontalScale (juce::jmax (minimumHorizontalScale, 0.99f * width / nameWidth));

    return font;
}
