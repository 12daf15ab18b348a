/*
 * Draws a popup's close cross: two diagonal strokes across the middle of the float rectangle, over
 * a rounded fill when it is hovered or pressed.
 */
#include "framework/popups/QuitButton.h"

void QuitButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = localFloatBounds;
    const auto x = bounds.getX();
    const auto y = bounds.getY();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();

    if (down || highlighted)
    {
        const auto fill = down ? colours->control1 : colours->control2;
        // The fill is partly see-through; pressed uses control1, hovered control2.
        g.setColour (fill.withAlpha (static_cast<juce::uint8> (0xcc)));
        g.fillRoundedRectangle (bounds, 0.2f * h);
        g.setColour (colours->text1);
    }
    else
    {
        g.setColour (colours->text5);
    }

    // Each stroke spans 0.31 to 0.69 of the size, centring the cross.
    g.drawLine (x + 0.31f * w, y + 0.31f * h, x + 0.69f * w, y + 0.69f * h, 1.0f);
    g.drawLine (x + 0.31f * w, y + 0.69f * h, x + 0.69f * w, y + 0.31f * h, 1.0f);
}
