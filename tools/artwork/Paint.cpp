/*
 * Implements the shared painting helpers: drop shadows, seeded surface grain, screw heads, text
 * converted to filled paths, font getters, and angle geometry. knobAngle, polar and facing all
 * measure angles clockwise from 12 o'clock, so a knob proportion can go straight through polar to
 * a point on screen.
 */
#include "tools/artwork/Paint.h"

#include <cmath>

namespace Paint
{
void shadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius,
             juce::Point<int> offset)
{
    juce::DropShadow (colour, radius, offset).drawForPath (g, shape);
}

void grain (juce::Graphics& g, const juce::Path& shape, float strength, int seed)
{
    // The grain images are sized to the shape's bounds rounded out to whole pixels.
    const auto area = shape.getBounds().getSmallestIntegerContainer();
    juce::Random random (seed);
    // Both speckle images draw from the same generator, so the fine layer continues the sequence
    // after the coarse one. The result depends on the seed and on this order. Each v lies in [-1,
    // 1): positive values give white, negative give black, with alpha |v| * amount.
    auto speckle = [&random] (int width, int height, float amount) {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto v = random.nextFloat() * 2.0f - 1.0f;
                pixels.setPixelColour (x, y, (v > 0 ? juce::Colours::white : juce::Colours::black).withAlpha (std::abs (v) * amount));
            }
        return image;
    };

    // Restores the clip and resampling quality when the function returns, so the clip to the shape
    // doesn't affect later drawing.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    // Fine grain of the powder coat over a faint, soft mottling of its surface.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // The coarse layer has one pixel per 7 units and is stretched smoothly over the area, giving
    // mottling rather than dots. The + 1 keeps it at least one pixel in each direction.
    g.drawImage (speckle (area.getWidth() / 7 + 1, area.getHeight() / 7 + 1, strength * 0.6f), area.toFloat());
    g.drawImageAt (speckle (area.getWidth(), area.getHeight(), strength), area.getX(), area.getY());
}

void screw (juce::Graphics& g, juce::Point<float> c, float r, float turn)
{
    juce::Path head;
    head.addEllipse (c.x - r, c.y - r, 2 * r, 2 * r);
    // The blur is 0.6 r and the offset 0.2 r downward, rounded; for r 12 that gives a radius of 7
    // and an offset of 2.
    shadow (g, head, juce::Colours::black.withAlpha (0.8f), juce::roundToInt (r * 0.6f), { 0, juce::roundToInt (r * 0.2f) });

    // Countersink ring, then the domed head with the light from above.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff050505), c.x, c.y - r, juce::Colour (0xff3a3a3a), c.x, c.y + r, false));
    g.fillPath (head);
    // The dome covers 84% of the radius, leaving the darker outer band visible as the countersink.
    const auto hr = r * 0.84f;
    juce::ColourGradient dome (juce::Colour (0xffe8e8e8), c.x - hr * 0.4f, c.y - hr * 0.5f, juce::Colour (0xff4a4a4c), c.x + hr * 0.5f, c.y + hr, true);
    dome.addColour (0.45, juce::Colour (0xff9a9a9e));
    g.setGradientFill (dome);
    g.fillEllipse (c.x - hr, c.y - hr, 2 * hr, 2 * hr);

    // Cross recess: a dark groove with a lit lower lip.
    for (int i = 0; i < 2; ++i)
    {
        // Two slots, at turn and turn plus a quarter turn, each run through the centre to 0.62 of
        // the dome radius on both sides.
        const auto a = turn + static_cast<float> (i) * juce::MathConstants<float>::halfPi;
        const juce::Line<float> slot (polar (c, hr * 0.62f, a), polar (c, hr * 0.62f, a + juce::MathConstants<float>::pi));
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        // The lit lip is drawn first, shifted down by 0.08 r and slightly wider, then the dark
        // groove covers it, leaving a thin bright edge below.
        g.drawLine (slot.getStartX(), slot.getStartY() + r * 0.08f, slot.getEndX(), slot.getEndY() + r * 0.08f, r * 0.24f);
        g.setColour (juce::Colour (0xff151515));
        g.drawLine (slot, r * 0.22f);
    }
}

juce::Path textPath (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}

// Takes the font by value, so setting the height and kerning changes a copy and not the shared
// fonts.
static juce::Font sized (juce::Font font, float height, float kerning)
{
    font.setHeight (height);
    font.setExtraKerningFactor (kerning);
    return font;
}

juce::Font black (float height, float kerning)
{
    juce::SharedResourcePointer<VelderFonts> fonts;
    return sized (fonts->black, height, kerning);
}

juce::Font medium (float height, float kerning)
{
    juce::SharedResourcePointer<VelderFonts> fonts;
    return sized (fonts->medium, height, kerning);
}

juce::Font regular (float height, float kerning)
{
    juce::SharedResourcePointer<VelderFonts> fonts;
    return sized (fonts->regular, height, kerning);
}

float knobAngle (float proportion)
{
    const auto sweep = juce::degreesToRadians (300.0f);
    // Proportion 0 gives -150 degrees, 0.5 gives 0 (12 o'clock) and 1 gives +150 degrees; values
    // outside 0..1 are not clamped.
    return -sweep / 2.0f + sweep * proportion;
}

juce::Point<float> polar (juce::Point<float> c, float radius, float angle)
{
    // Screen y grows downward, so y subtracts the cosine: angle 0 points up and a quarter turn
    // points right.
    return { c.x + radius * std::sin (angle), c.y - radius * std::cos (angle) };
}

float facing (float angle)
{
    // Gives 1 when the angle equals lightAngle and falls to 0 at a quarter turn away; surfaces
    // facing away are clamped to 0.
    return juce::jmax (0.0f, std::cos (angle - lightAngle));
}
} // namespace Paint
