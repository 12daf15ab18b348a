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
    // There is one random grain value per whole-pixel radius, so each ring of the cap shares one
    // shade. The fixed seed makes every call produce the same grain.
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
            // Angles run clockwise from straight up in screen coordinates, so a point right of
            // centre gives pi/2. JUCE's arcs use the same convention.
            const auto angle = std::atan2 (dx, -dy);
            // The absolute cosine lights both ends of the line through the centre at lightAngle,
            // and the eighth power narrows that light to a streak.
            const auto streak = std::pow (std::abs (std::cos (angle - lightAngle)), 8.0f);
            const auto ringGrain = rings[juce::jmin (rings.size() - 1, static_cast<size_t> (r))] * 0.035f;
            // Brightness falls linearly from full at the centre to 75% at a radius of half the
            // image size.
            const auto falloff = 1.0f - 0.25f * r / half;
            // With the cap's values 0.36 and 0.5, the level is 0.86 at the centre on the light
            // line. Across that line at radius half it is 0.27, before the grain is added.
            const auto level = juce::jlimit (0.0f, 1.0f, (baseLevel + shine * streak) * falloff + ringGrain);
            pixels.setPixelColour (x, y, juce::Colour::fromFloatRGBA (level, level, level * 1.02f, 1.0f));
        }
    return image;
}

} // namespace

void Artwork::drawKnob (juce::Graphics& g, juce::Rectangle<float> box, float proportion)
{
    // All geometry is drawn in a 200-unit design box scaled by s. A 100 px box gives s = 0.5 and a
    // skirt radius of 38 px.
    const auto s = box.getWidth() / 200.0f;
    const auto c = box.getCentre();
    const auto turn = knobAngle (proportion);

    // Contact shadow right at the skirt; the long soft one is printed on the face.
    juce::Path skirt;
    skirt.addEllipse (c.x - 76 * s, c.y - 76 * s, 152 * s, 152 * s);
    // The shadow's blur and drop scale with s and are rounded to whole pixels.
    shadow (g, skirt, juce::Colours::black.withAlpha (0.85f), juce::roundToInt (9 * s), { 0, juce::roundToInt (4 * s) });

    // Skirt body, then the knurl ridges, each lit by where it faces.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2a2d), c.x, c.y - 76 * s, juce::Colour (0xff060606), c.x, c.y + 76 * s, false));
    g.fillPath (skirt);
    constexpr int ridges = 48;
    for (int i = 0; i < ridges; ++i)
    {
        // The 48 ridges are spaced 7.5 degrees apart and start at the knob's turn, so the knurl
        // rotates with the pointer.
        const auto a = turn + 2.0f * pi * static_cast<float> (i) / ridges;
        const auto light = facing (a);
        juce::Path ridge;
        ridge.addRoundedRectangle (-2.1f * s, -75.5f * s, 4.2f * s, 15.0f * s, 1.6f * s);
        // Each ridge is built pointing straight up from the origin, rotated there, and then moved
        // to the centre. Translating first would swing it around the image origin instead.
        ridge.applyTransform (juce::AffineTransform::rotation (a).translated (c));
        // The brightness runs from 0.09 for a ridge facing away from the light up to about 0.51
        // for one facing it.
        g.setColour (juce::Colour::fromFloatRGBA (0.09f + 0.42f * light, 0.09f + 0.42f * light, 0.10f + 0.43f * light, 1.0f));
        g.fillPath (ridge);
    }

    // Rim light along the upper edge of the skirt.
    juce::Path rim;
    // The arc spans 1.3 radians on either side of lightAngle, so the rim highlight stays in place
    // while the knob turns.
    rim.addCentredArc (c.x, c.y, 75.0f * s, 75.0f * s, 0.0f, lightAngle - 1.3f, lightAngle + 1.3f, true);
    g.setColour (juce::Colours::white.withAlpha (0.28f));
    g.strokePath (rim, juce::PathStrokeType (1.6f * s));

    // Shoulder between skirt and cap.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3c3c40), c.x, c.y - 61 * s, juce::Colour (0xff050505), c.x, c.y + 61 * s, false));
    g.fillEllipse (c.x - 61 * s, c.y - 61 * s, 122 * s, 122 * s);

    // Spun metal cap.
    const auto capRadius = 56.0f * s;
    // The cap texture is rendered at the rounded pixel diameter and anchored at the cap's
    // top-left, so its grain is centred on the knob.
    const auto capSize = juce::roundToInt (2 * capRadius);
    juce::Path cap;
    cap.addEllipse (c.x - capRadius, c.y - capRadius, 2 * capRadius, 2 * capRadius);
    // The fixed seed gives every frame of the strip an identical cap, so only the pointer and the
    // knurl change between frames.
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
    // The notch uses the same rotate-then-translate placement as the ridges, so it sits on the
    // skirt in line with the groove.
    notch.applyTransform (juce::AffineTransform::rotation (turn).translated (c));
    g.setColour (ink);
    g.fillPath (notch);
}

namespace
{
// A chrome surface: bands of sky and floor reflected in polished metal.
juce::ColourGradient chrome (juce::Point<float> from, juce::Point<float> to)
{
    // The colour stops between the two end colours alternate bright and dark to mimic reflected
    // bands. Their positions run from `from` at 0 to `to` at 1.
    juce::ColourGradient gradient (juce::Colour (0xff4d4f54), from, juce::Colour (0xff2a2b2e), to, false);
    gradient.addColour (0.12, juce::Colour (0xffd9dbe0));
    gradient.addColour (0.3, juce::Colour (0xfffbfbfd));
    gradient.addColour (0.46, juce::Colour (0xff8d9096));
    gradient.addColour (0.55, juce::Colour (0xff3b3d42));
    gradient.addColour (0.75, juce::Colour (0xffa9acb2));
    gradient.addColour (0.9, juce::Colour (0xff63666c));
    return gradient;
}

} // namespace

namespace Artwork
{
juce::Image knobFrame (float proportion)
{
    juce::Image image (juce::Image::ARGB, PedalLayout::knobFrameSize, PedalLayout::knobFrameSize, true);
    juce::Graphics g (image);
    // The knob fills the whole square frame, so s equals knobFrameSize / 200.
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
    constexpr float squash = 0.78f; // seen from above and a little in front

    // Toothed washer on the enclosure.
    const juce::Point<float> nut (cx, 160.0f);
    juce::Path washer;
    // Vertical radii are multiplied by squash throughout, which turns circles into ellipses seen
    // at an angle. The washer sits 6 px below the nut's centre so that its rim shows beneath the
    // nut.
    washer.addEllipse (cx - 84, nut.y + 6 - 84 * squash, 168, 168 * squash);
    shadow (g, washer, juce::Colours::black.withAlpha (0.8f), 12, { 0, 6 });
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff9c9fa5), cx - 60, nut.y - 60, juce::Colour (0xff2e3034), cx + 60, nut.y + 70, false));
    g.fillPath (washer);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.strokePath (washer, juce::PathStrokeType (1.0f));

    // Hex nut: the faces turned towards the viewer, each lit by where it faces, then the top.
    constexpr float nutRadius = 70.0f, nutDepth = 16.0f;
    auto corner = [&] (int i, float drop) {
        // Corner i lies at i * 60 degrees on the squashed ellipse, and drop moves it down to form
        // the nut's side faces.
        const auto a = static_cast<float> (i) * pi / 3.0f;
        return juce::Point<float> (nut.x + nutRadius * std::cos (a), nut.y + nutRadius * squash * std::sin (a) + drop);
    };
    // Faces 0 to 2 join corners between 0 and 180 degrees, where the sine is positive. That is the
    // lower half of the ellipse, which faces the viewer.
    for (int i = 0; i < 3; ++i)
    {
        juce::Path face;
        face.startNewSubPath (corner (i, 0));
        face.lineTo (corner (i + 1, 0));
        face.lineTo (corner (i + 1, nutDepth));
        face.lineTo (corner (i, nutDepth));
        face.closeSubPath();
        const auto normal = (static_cast<float> (i) + 0.5f) * pi / 3.0f; // 30, 90, 150 degrees
        // The light comes from 2 radians, so the faces at 30, 90 and 150 degrees get levels of
        // about 0.30, 0.75 and 0.70.
        const auto level = 0.25f + 0.55f * juce::jmax (0.0f, std::cos (normal - 2.0f));
        g.setColour (juce::Colour::fromFloatRGBA (level, level, level * 1.04f, 1.0f));
        g.fillPath (face);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.strokePath (face, juce::PathStrokeType (0.8f));
    }
    juce::Path nutTop;
    for (int i = 0; i < 6; ++i)
        i == 0 ? nutTop.startNewSubPath (corner (i, 0)) : nutTop.lineTo (corner (i, 0));
    nutTop.closeSubPath();
    g.setGradientFill (chrome ({ cx - 50, nut.y - nutRadius * squash }, { cx + 30, nut.y + nutRadius * squash }));
    g.fillPath (nutTop);
    // Chamfered ring turned on the nut's top face.
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.drawEllipse (cx - 62, nut.y - 62 * squash, 124, 124 * squash, 1.5f);
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.strokePath (nutTop, juce::PathStrokeType (1.0f));

    // Threaded bushing between nut and plunger.
    const auto bushingTop = nut.y - 52.0f;
    // The bushing is drawn after the nut top, so it rises out of the nut's centre. It runs from 52
    // px above the nut's centre down to the centre and has a rounded base.
    g.setGradientFill (chrome ({ cx - 42, 0 }, { cx + 42, 0 }));
    g.fillRect (cx - 42, bushingTop, 84.0f, nut.y - bushingTop);
    g.fillEllipse (cx - 42, nut.y - 42 * squash, 84, 84 * squash);
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    for (auto y = bushingTop + 4.0f; y < nut.y + 28.0f; y += 5.0f)
    {
        juce::Path thread;
        // Each arc runs from pi/2 to 3pi/2 through six o'clock, so only the front half of each
        // thread is drawn. Threads are spaced every 5 px, from just below the bushing top to 28 px
        // past the nut's centre.
        thread.addCentredArc (cx, y, 42, 42 * squash * 0.35f, 0.0f, pi / 2.0f, 3.0f * pi / 2.0f, true);
        g.strokePath (thread, juce::PathStrokeType (1.2f));
    }

    // Plunger cap: a chrome cylinder whose top sits lower when pressed.
    constexpr float capRadius = 60.0f;
    // Unpressed, the cylinder spans 74 to 108; pressed, it spans 96 to 112. Pressing drops the top
    // by 22 px while the base moves only 4 px.
    const auto capTop = pressed ? 96.0f : 74.0f;
    const auto capSide = pressed ? 16.0f : 34.0f;
    juce::Path capBody;
    // The body is the bottom ellipse plus the side rectangle. The top ellipse drawn afterwards
    // hides the rectangle's upper edge.
    capBody.addEllipse (cx - capRadius, capTop + capSide - capRadius * squash, 2 * capRadius, 2 * capRadius * squash);
    capBody.addRectangle (cx - capRadius, capTop, 2 * capRadius, capSide);
    shadow (g, capBody, juce::Colours::black.withAlpha (0.85f), pressed ? 8 : 14, { 0, pressed ? 4 : 9 });
    g.setGradientFill (chrome ({ cx - capRadius, 0 }, { cx + capRadius, 0 }));
    g.fillPath (capBody);

    const juce::Rectangle<float> top (cx - capRadius, capTop - capRadius * squash, 2 * capRadius, 2 * capRadius * squash);
    // The radial gradient is centred up and left of the cap face, which puts the highlight
    // off-centre.
    juce::ColourGradient dome (juce::Colour (0xffffffff), cx - 18, top.getY() + 22, juce::Colour (0xff44474d), cx + 44, top.getBottom(), true);
    dome.addColour (0.3, juce::Colour (0xffdfe2e7));
    dome.addColour (0.62, juce::Colour (0xff8c9097));
    g.setGradientFill (dome);
    g.fillEllipse (top);
    // Turned rings on the cap face, and its rim.
    for (int ring = 1; ring <= 3; ++ring)
    {
        // The rings lie at 80%, 60% and 40% of the cap radius, which is 48, 36 and 24 px.
        const auto r = capRadius * (1.0f - 0.2f * static_cast<float> (ring));
        g.setColour (juce::Colours::black.withAlpha (0.08f));
        g.drawEllipse (cx - r, capTop - r * squash, 2 * r, 2 * r * squash, 1.2f);
    }
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.drawEllipse (top.reduced (1.0f), 1.2f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawEllipse (top, 1.0f);
    return image;
}

juce::Image led (bool lit)
{
    juce::Image image (juce::Image::ARGB, PedalLayout::ledWidth, PedalLayout::ledHeight, true);
    juce::Graphics g (image);
    const juce::Point<float> c (static_cast<float> (PedalLayout::ledWidth) / 2.0f, static_cast<float> (PedalLayout::ledHeight) / 2.0f);

    if (lit)
    {
        // The glow fades radially to transparent 54 px from the centre, matching the 108 px
        // ellipse it fills, so the ellipse's edge never shows.
        juce::ColourGradient glow (juce::Colour (0xffff8a2a).withAlpha (0.9f), c, accent.withAlpha (0.0f), c.translated (54, 0), true);
        glow.addColour (0.3, accent.withAlpha (0.5f));
        glow.addColour (0.6, accent.withAlpha (0.16f));
        g.setGradientFill (glow);
        g.fillEllipse (c.x - 54, c.y - 54, 108, 108);
    }

    // Chrome bezel.
    juce::Path bezel;
    // The bezel has radius 25, the dark recess 19 and the lens 17. They are drawn from the
    // outermost in, so each covers the middle of the one before.
    bezel.addEllipse (c.x - 25, c.y - 25, 50, 50);
    shadow (g, bezel, juce::Colours::black.withAlpha (0.8f), 6, { 0, 3 });
    g.setGradientFill (chrome ({ c.x - 20, c.y - 25 }, { c.x + 15, c.y + 25 }));
    g.fillPath (bezel);
    g.setColour (juce::Colour (0xff111111));
    g.fillEllipse (c.x - 19, c.y - 19, 38, 38);

    // Lens.
    auto lens = lit ? juce::ColourGradient (juce::Colour (0xfffff4d6), c.x - 3, c.y - 4, juce::Colour (0xffe8460a), c.x + 17, c.y + 17, true)
                    : juce::ColourGradient (juce::Colour (0xff7a3414), c.x - 4, c.y - 5, juce::Colour (0xff220904), c.x + 17, c.y + 17, true);
    // Only the lit lens gets the extra orange stop, which brightens its middle.
    if (lit)
        lens.addColour (0.4, juce::Colour (0xffffa43a));
    g.setGradientFill (lens);
    g.fillEllipse (c.x - 17, c.y - 17, 34, 34);
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.8f : 0.45f));
    // The small ellipse up and left of the centre is the specular highlight, stronger when the LED
    // is lit.
    g.fillEllipse (c.x - 10, c.y - 12, 9, 6);
    return image;
}
} // namespace Artwork
