// The maker's wordmarks and the plug-in's own picture.
#include "tools/artwork/Artwork.h"
#include "tools/artwork/Paint.h"
#include "tools/artwork/PedalLayout.h"

namespace Artwork
{
juce::Image wordmark (bool forDarkBackground)
{
    // The image starts cleared to transparent, so only the emblem and the lettering are opaque.
    juce::Image image (juce::Image::ARGB, 700, 104, true);
    juce::Graphics g (image);
    const auto colour = forDarkBackground ? juce::Colour (0xfff4f4f4) : juce::Colour (0xff141414);

    // Emblem: a V cut from a rounded square.
    const juce::Rectangle<float> badge (0, 14, 76, 76);
    juce::Path emblem;
    emblem.addRoundedRectangle (badge, 16.0f);
    juce::Path v;
    // The V's arms start 17 px inside the badge's top corners and meet 17 px above its bottom.
    // With the badge at (0, 14, 76, 76) the points are (17, 33), (38, 73) and (59, 33).
    v.startNewSubPath (badge.getX() + 17, badge.getY() + 19);
    v.lineTo (badge.getCentreX(), badge.getBottom() - 17);
    v.lineTo (badge.getRight() - 17, badge.getY() + 19);
    juce::Path vStroke;
    // Mitred joins keep the V's point sharp, and butt caps end its arms square.
    juce::PathStrokeType (11.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (vStroke, v);

    auto name = Paint::textPath ("VELDER", Paint::black (84.0f, 0.2f));
    auto dsp = Paint::textPath ("DSP", Paint::regular (84.0f, 0.1f));
    const auto nameWidth = name.getBounds().getRight();
    const auto gap = 26.0f, dspGap = 22.0f;
    // The row is centred using its measured widths. If the name ended at 300 and DSP at 150, total
    // = 76 + 26 + 300 + 22 + 150 = 574 and left = 63.
    const auto total = badge.getWidth() + gap + nameWidth + dspGap + dsp.getBounds().getRight();
    const auto left = (700.0f - total) / 2.0f;
    const auto baseline = 82.0f;

    g.setColour (Paint::accent);
    g.fillPath (emblem, juce::AffineTransform::translation (left, 0));
    g.setColour (juce::Colours::white);
    g.fillPath (vStroke, juce::AffineTransform::translation (left, 0));

    g.setColour (colour);
    g.fillPath (name, juce::AffineTransform::translation (left + badge.getWidth() + gap, baseline));
    g.setColour (colour.withAlpha (0.7f));
    g.fillPath (dsp, juce::AffineTransform::translation (left + badge.getWidth() + gap + nameWidth + dspGap, baseline));
    return image;
}

juce::Image pluginPicture()
{
    // A close-up of the pedal's top: the treble knob and its label, the bass knob below.
    juce::Image image (juce::Image::ARGB, 512, 512, true);
    juce::Graphics g (image);
    const juce::Rectangle<float> view (66.0f, -14.0f, 420.0f, 420.0f);
    // Maps the 420-unit square of face coordinates whose corner is at (66, -14) onto the 512
    // pixels, a scale of about 1.22.
    const auto toPicture = juce::AffineTransform::translation (-view.getX(), -view.getY()).scaled (512.0f / view.getWidth());

    juce::Path tile;
    tile.addRoundedRectangle (4.0f, 4.0f, 504.0f, 504.0f, 72.0f);
    // Clipping before the fill keeps the tile's rounded corners transparent.
    g.reduceClipRegion (tile);
    g.fillAll (juce::Colour (0xff151517));
    {
        // The saved state limits the transform to drawFace. The knobs are placed by transforming
        // their boxes instead, because drawKnob takes its scale from the box width.
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (toPicture);
        drawFace (g);
    }
    drawKnob (g, PedalLayout::trebleKnob().transformedBy (toPicture), 0.68f);
    drawKnob (g, PedalLayout::bassKnob().transformedBy (toPicture), 0.4f);
    return image;
}
} // namespace Artwork
