// The knob film strip, the footswitch and the LED.
#include "tools/artwork/Artwork.h"
#include "tools/artwork/Paint.h"
#include "tools/artwork/PedalLayout.h"

#include <cmath>

namespace
{
using namespace Paint;
constexpr float pi = juce::MathConstants<float>::pi;

// Spun aluminium: concentric grain whose highlight follows the light, not the knob, so
// the cap looks the same in every frame and only the pointer and the knurl turn.
juce::Image spunMetal (int size, float baseLevel, float shine, int seed)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Random random (seed);
    std::vector<float> rings (static_cast<size_t> (size) + 2);
    for (auto& ring : rings)
        ring = random.nextFloat() * 2.0f - 1.0f;

    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const auto half = static_cast<float> (size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const auto dx = static_cast<float> (x) + 0.5f - half;
            const auto dy = static_cast<float> (y) + 0.5f - half;
            const auto r = std::sqrt (dx * dx + dy * dy);
            const auto angle = std::atan2 (dx, -dy);
            const auto streak = std::pow (std::abs (std::cos (angle - lightAngle)), 8.0f);
            const auto ringGrain = rings[juce::jmin (rings.size() - 1, static_cast<size_t> (r))] * 0.035f;
            const auto falloff = 1.0f - 0.25f * r / half;
            const auto level = juce::jlimit (0.0f, 1.0f, (baseLevel + shine * streak) * falloff + ringGrain);
            pixels.setPixelColour (x, y, juce::Colour::fromFloatRGBA (level, level, level * 1.02f, 1.0f));
        }
    return image;
}

} // namespace

void Artwork::drawKnob (juce::Graphics& g, juce::Rectangle<float> box, float proportion)
{
    const auto s = box.getWidth() / 200.0f;
    const auto c = box.getCentre();
    const auto turn = knobAngle (proportion);

    // Contact shadow right at the skirt; the long soft one is printed on the face.
    juce::Path skirt;
    skirt.addEllipse (c.x - 76 * s, c.y - 76 * s, 152 * s, 152 * s);
    shadow (g, skirt, juce::Colours::black.withAlpha (0.85f), juce::roundToInt (9 * s), { 0, juce::roundToInt (4 * s) });

    // Skirt body, then the knurl ridges, each lit by where it faces.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2a2d), c.x, c.y - 76 * s, juce::Colour (0xff060606), c.x, c.y + 76 * s, false));
    g.fillPath (skirt);
    constexpr int ridges = 48;
    for (int i = 0; i < ridges; ++i)
    {
        const auto a = turn + 2.0f * pi * static_cast<float> (i) / ridges;
        const auto light = facing (a);
        juce::Path ridge;
        ridge.addRoundedRectangle (-2.1f * s, -75.5f * s, 4.2f * s, 15.0f * s, 1.6f * s);
        ridge.applyTransform (juce::AffineTransform::rotation (a).translated (c));
        g.setColour (juce::Colour::fromFloatRGBA (0.09f + 0.42f * light, 0.09f + 0.42f * light, 0.10f + 0.43f * light, 1.0f));
        g.fillPath (ridge);
    }

    // Rim light along the upper edge of the skirt.
    juce::Path rim;
    rim.addCentredArc (c.x, c.y, 75.0f * s, 75.0f * s, 0.0f, lightAngle - 1.3f, lightAngle + 1.3f, true);
    g.setColour (juce::Colours::white.withAlpha (0.28f));
    g.strokePath (rim, juce::PathStrokeType (1.6f * s));

    // Shoulder between skirt and cap.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3c3c40), c.x, c.y - 61 * s, juce::Colour (0xff050505), c.x, c.y + 61 * s, false));
    g.fillEllipse (c.x - 61 * s, c.y - 61 * s, 122 * s, 122 * s);

    // Spun metal cap.
    const auto capRadius = 56.0f * s;
    const auto capSize = juce::roundToInt (2 * capRadius);
    juce::Path cap;
    cap.addEllipse (c.x - capRadius, c.y - capRadius, 2 * capRadius, 2 * capRadius);
    g.setFillType (juce::FillType (spunMetal (capSize, 0.36f, 0.5f, 7),
                                   juce::AffineTransform::translation (c.x - capRadius, c.y - capRadius)));
    g.fillPath (cap);
    juce::ColourGradient bevel (juce::Colours::white.withAlpha (0.55f), c.x, c.y - capRadius,
                                juce::Colours::black.withAlpha (0.6f), c.x, c.y + capRadius, false);
    g.setGradientFill (bevel);
    g.strokePath (cap, juce::PathStrokeType (1.8f * s));

    // Pointer: an engraved groove across the cap and a white mark on the skirt.
    const auto inner = polar (c, 16 * s, turn), outer = polar (c, 51 * s, turn);
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.drawLine ({ inner.translated (0, 1.4f * s), outer.translated (0, 1.4f * s) }, 6.5f * s);
    g.setColour (juce::Colour (0xff101012));
    g.drawLine ({ inner, outer }, 6.0f * s);
    juce::Path notch;
    notch.addRoundedRectangle (-2.6f * s, -76.0f * s, 5.2f * s, 15.5f * s, 2.0f * s);
    notch.applyTransform (juce::AffineTransform::rotation (turn).translated (c));
    g.setColour (ink);
    g.fillPath (notch);
}

namespace
{
// A chrome surface: bands of sky and floor reflected in polished metal.
juce::ColourGradient chrome (juce::Point<float> from, juce::Point<float> to)
{
    juce::ColourGradient gradient (juce::Colour (0xff4d4f54), from, juce::Colour (0xff2a2b2e), to, false);
    gradient.addColour (0.12, juce::Colour (0xffd9dbe0));
    gradient.addColour (0.3, juce::Colour (0xfffbfbfd));
    gradient.addColour (0.46, juce::Colour (0xff8d9096));
    gradient.addColour (0.55, juce::Colour (0xff3b3d42));
    gradient.addColour (0.75, juce::Colour (0xffa9acb2));
    gradient.addColour (0.9, juce::Colour (0xff63666c));
    return gradient;
}

juce::Path hexagon (juce::Point<float> c, float radius, float squash)
{
    juce::Path path;
    for (int i = 0; i < 6; ++i)
    {
        const auto a = pi / 2.0f + static_cast<float> (i) * pi / 3.0f;
        const juce::Point<float> p (c.x + radius * std::sin (a), c.y - radius * squash * std::cos (a));
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    path.closeSubPath();
    return path;
}
} // namespace

namespace Artwork
{
juce::Image knobFrame (float proportion)
{
    juce::Image image (juce::Image::ARGB, PedalLayout::knobFrameSize, PedalLayout::knobFrameSize, true);
    juce::Graphics g (image);
    drawKnob (g, image.getBounds().toFloat(), proportion);
    return image;
}

juce::Image knobStrip()
{
    const auto size = PedalLayout::knobFrameSize;
    juce::Image strip (juce::Image::ARGB, size, size * PedalLayout::knobFrames, true);
    juce::Graphics g (strip);
    for (int frame = 0; frame < PedalLayout::knobFrames; ++frame)
        g.drawImageAt (knobFrame (static_cast<float> (frame) / static_cast<float> (PedalLayout::knobFrames - 1)), 0, frame * size);
    return strip;
}

juce::Image footswitch (bool pressed)
{
    juce::Image image (juce::Image::ARGB, PedalLayout::switchWidth, PedalLayout::switchHeight, true);
    juce::Graphics g (image);
    const auto cx = static_cast<float> (PedalLayout::switchWidth) / 2.0f;

    // Washer and hex nut, seen from above and slightly in front.
    const juce::Point<float> nut (cx, 164.0f);
    juce::Path washer;
    washer.addEllipse (cx - 86, nut.y - 52, 172, 116);
    shadow (g, washer, juce::Colours::black.withAlpha (0.75f), 10, { 0, 5 });
    g.setGradientFill (chrome ({ cx - 86, nut.y - 52 }, { cx + 70, nut.y + 64 }));
    g.fillPath (washer);

    auto nutSide = hexagon (nut.translated (0, 12), 74, 0.72f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6a6d73), cx - 74, 0, juce::Colour (0xff1c1d20), cx + 74, 0, false));
    g.fillPath (nutSide);
    auto nutTop = hexagon (nut, 74, 0.72f);
    g.setGradientFill (chrome ({ cx - 60, nut.y - 53 }, { cx + 40, nut.y + 53 }));
    g.fillPath (nutTop);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.strokePath (nutTop, juce::PathStrokeType (1.2f));

    // Threaded bushing and the plunger, which sits lower when pressed.
    g.setGradientFill (chrome ({ cx - 44, 0 }, { cx + 44, 0 }));
    g.fillRect (cx - 44, nut.y - 46, 88.0f, 46.0f);
    g.fillEllipse (cx - 44, nut.y - 14, 88, 28);

    const auto capY = pressed ? 104.0f : 86.0f;
    const auto capHeight = pressed ? 20.0f : 34.0f;
    juce::Path plungerShadow;
    plungerShadow.addEllipse (cx - 58, capY + capHeight - 30, 116, 70);
    shadow (g, plungerShadow, juce::Colours::black.withAlpha (0.8f), 12, { 0, 6 });
    g.setGradientFill (chrome ({ cx - 58, 0 }, { cx + 58, 0 }));
    g.fillRect (cx - 58, capY, 116.0f, capHeight);
    g.fillEllipse (cx - 58, capY + capHeight - 44, 116, 88);

    juce::Path top;
    top.addEllipse (cx - 58, capY - 44, 116, 88);
    juce::ColourGradient dome (juce::Colour (0xffffffff), cx - 22, capY - 30, juce::Colour (0xff55585e), cx + 40, capY + 44, true);
    dome.addColour (0.35, juce::Colour (0xffc9ccd2));
    dome.addColour (0.7, juce::Colour (0xff7b7e85));
    g.setGradientFill (dome);
    g.fillPath (top);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.strokePath (top, juce::PathStrokeType (1.5f));
    return image;
}

juce::Image led (bool lit)
{
    juce::Image image (juce::Image::ARGB, PedalLayout::ledWidth, PedalLayout::ledHeight, true);
    juce::Graphics g (image);
    const juce::Point<float> c (static_cast<float> (PedalLayout::ledWidth) / 2.0f, static_cast<float> (PedalLayout::ledHeight) / 2.0f);

    if (lit)
    {
        juce::ColourGradient glow (accent.withAlpha (0.75f), c, accent.withAlpha (0.0f), c.translated (54, 0), true);
        glow.addColour (0.35, accent.withAlpha (0.35f));
        g.setGradientFill (glow);
        g.fillEllipse (c.x - 54, c.y - 54, 108, 108);
    }

    // Chrome bezel.
    juce::Path bezel;
    bezel.addEllipse (c.x - 25, c.y - 25, 50, 50);
    shadow (g, bezel, juce::Colours::black.withAlpha (0.8f), 6, { 0, 3 });
    g.setGradientFill (chrome ({ c.x - 20, c.y - 25 }, { c.x + 15, c.y + 25 }));
    g.fillPath (bezel);
    g.setColour (juce::Colour (0xff111111));
    g.fillEllipse (c.x - 19, c.y - 19, 38, 38);

    // Lens.
    const auto lens = lit ? juce::ColourGradient (juce::Colour (0xffffe2a8), c.x - 4, c.y - 5, juce::Colour (0xffe0400a), c.x + 17, c.y + 17, true)
                          : juce::ColourGradient (juce::Colour (0xff6a2a12), c.x - 4, c.y - 5, juce::Colour (0xff1e0804), c.x + 17, c.y + 17, true);
    g.setGradientFill (lens);
    g.fillEllipse (c.x - 17, c.y - 17, 34, 34);
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.8f : 0.45f));
    g.fillEllipse (c.x - 10, c.y - 12, 9, 6);
    return image;
}
} // namespace Artwork
