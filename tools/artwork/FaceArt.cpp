// The backdrop, the pedal face and the composite preview.
#include "tools/artwork/Artwork.h"
#include "tools/artwork/Paint.h"
#include "tools/artwork/PedalLayout.h"
#include "framework/widgets/FontCompat.h"

namespace
{
using namespace Paint;
constexpr float pi = juce::MathConstants<float>::pi;

// A jack socket sticking out of a side wall; side is -1 for the left wall, +1 for the right.
void drawJack (juce::Graphics& g, float wallX, float y, float side)
{
    // outer is the socket's far end, 40 units out from the wall in the direction of side, and the
    // nut spans 4 to 22 units out. For example, the left wall at x 46 with side -1 gives outer 6
    // and a nut from 24 to 42, so the sleeve runs from 6 to 24.
    const auto outer = wallX + side * 40.0f;
    const auto nutInner = wallX + side * 4.0f, nutOuter = wallX + side * 22.0f;
    // Builds a rectangle from two x ends given in either order, so one piece of code serves both
    // walls even though side -1 makes the ends run right to left.
    auto span = [] (float a, float b, float top, float height) {
        return juce::Rectangle<float> (juce::jmin (a, b), top, std::abs (b - a), height);
    };

    juce::Path body;
    // This path is only used to cast the shadow and is never filled; the sleeve and nut are
    // painted over it.
    body.addRectangle (span (wallX, outer, y - 24, 48));
    shadow (g, body, juce::Colours::black.withAlpha (0.7f), 10, { 0, 8 });

    // Threaded sleeve, then the hex nut; both are cylinders lying along the x axis.
    auto cylinder = [] (float top, float bottom) {
        // A vertical gradient with a bright band near the top reads as a round metal surface,
        // because the sleeve and nut lie along the x axis.
        juce::ColourGradient gradient (juce::Colour (0xff2b2c30), 0, top, juce::Colour (0xff141416), 0, bottom, false);
        gradient.addColour (0.22, juce::Colour (0xffe9eaee));
        gradient.addColour (0.45, juce::Colour (0xff8a8d93));
        gradient.addColour (0.7, juce::Colour (0xff44464b));
        gradient.addColour (0.86, juce::Colour (0xff7d8086));
        return gradient;
    };
    const auto sleeve = span (nutOuter, outer, y - 17, 34);
    g.setGradientFill (cylinder (sleeve.getY(), sleeve.getBottom()));
    g.fillRect (sleeve);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // Thread lines start 3 units in and repeat every 4 units. On the 18-wide sleeve from x 6 they
    // fall at 9, 13, 17 and 21.
    for (auto x = sleeve.getX() + 3.0f; x < sleeve.getRight(); x += 4.0f)
        g.drawLine (x, sleeve.getY() + 1, x, sleeve.getBottom() - 1, 1.2f);

    const auto nut = span (nutInner, nutOuter, y - 24, 48);
    g.setGradientFill (cylinder (nut.getY(), nut.getBottom()));
    g.fillRect (nut);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawLine (nut.getX(), y - 8, nut.getRight(), y - 8, 1.0f);
    g.drawLine (nut.getX(), y + 8, nut.getRight(), y + 8, 1.0f);
}

void drawKnobSeat (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& label)
{
    // The seat shadow and the ticks are drawn around the centre of the knob's rectangle; the knob
    // picture itself is placed over them later by the editor or preview.
    const auto c = box.getCentre();

    // Long soft shadow cast by the knob under the studio light.
    juce::Path footprint;
    footprint.addEllipse (c.x - 78, c.y - 78, 156, 156);
    shadow (g, footprint, juce::Colours::black.withAlpha (0.85f), 30, { 10, 18 });

    // Scale: eleven ticks around the sweep, the end ticks longer.
    for (int i = 0; i <= 10; ++i)
    {
        // i / 10 runs from 0 to 1 and maps to -150 to +150 degrees. Tick 5 lands at 12 o'clock,
        // and the long ticks at 0, 5 and 10 reach out to radius 97 instead of 93.
        const auto a = knobAngle (static_cast<float> (i) / 10.0f);
        const auto longTick = i == 0 || i == 10 || i == 5;
        g.setColour (ink.withAlpha (longTick ? 0.9f : 0.55f));
        g.drawLine ({ polar (c, 86, a), polar (c, longTick ? 97.0f : 93.0f, a) }, longTick ? 3.0f : 2.2f);
    }

    // The name of the control beside it, with a short orange rule.
    const auto font = black (31.0f, 0.18f);
    auto text = textPath (label, font);
    // textPath puts the baseline at y 0, so this translation sets the text's left edge 14 units
    // right of the knob box and its baseline 11 below the knob's centre.
    const auto x = box.getRight() + 14.0f, baseline = c.y + 11.0f;
    text.applyTransform (juce::AffineTransform::translation (x, baseline));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // A darker copy shifted 1.5 units down is filled first, so the ink fill on top gets a drop
    // shadow.
    g.fillPath (text, juce::AffineTransform::translation (0, 1.5f));
    g.setColour (ink);
    g.fillPath (text);
    g.setColour (accent);
    // The orange rule sits 14 units under the baseline, starting at the label's left edge.
    g.fillRoundedRectangle (x, baseline + 14.0f, 34.0f, 4.0f, 2.0f);
}

void drawVerticalName (juce::Graphics& g)
{
    // The product name, reading bottom to top along the right-hand side.
    const juce::String name ("CORVANE");
    auto font = black (130.0f, 0.06f);
    const auto targetLength = 600.0f;
    // Rescales the height so the name measures 600 units wide, assuming width grows in proportion
    // to height. If it measures 650 at height 130, the new height is 130 * 600 / 650 = 120.
    font.setHeight (130.0f * targetLength / FontCompat::stringWidth (font, name));
    auto text = textPath (name, font);
    const auto bounds = text.getBounds();
    const auto centreX = 568.0f, bottomY = 772.0f;
    // Moves the path's left end and vertical centre to the origin, then turns it a quarter turn
    // anticlockwise so it reads upward. Its left end lands at (568, 772) and the word rises about
    // 600 units from there.
    text.applyTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getCentreY())
                             .rotated (-pi / 2.0f)
                             .translated (centreX, bottomY));

    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillPath (text, juce::AffineTransform::translation (2.0f, 2.5f));
    // The gradient spans y 120 to 780, roughly the vertical extent of the turned name.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff6f1e8), 0, 120, juce::Colour (0xffcfc8bb), 0, 780, false));
    g.fillPath (text);

    auto subtitle = textPath ("PREAMP", medium (24.0f, 0.45f));
    const auto sb = subtitle.getBounds();
    subtitle.applyTransform (juce::AffineTransform::translation (-sb.getX(), -sb.getCentreY())
                                 .rotated (-pi / 2.0f)
                                 .translated (centreX - text.getBounds().getWidth() / 2.0f - 24.0f, bottomY));
    g.setColour (accent);
    g.fillPath (subtitle);
}
} // namespace

namespace Artwork
{
void drawFace (juce::Graphics& g)
{
    // Painting order matters: each step covers the ones before it, so the jacks go under the
    // enclosure and its shadow, and all the printing goes over the plate.
    const auto box = PedalLayout::enclosure();
    juce::Path body;
    body.addRoundedRectangle (box, 34.0f);

    // Jacks first: the enclosure hides their inner ends.
    drawJack (g, box.getX(), 452.0f, -1.0f);
    drawJack (g, box.getRight(), 452.0f, 1.0f);

    // Drawn after the jacks, so the enclosure's shadow also falls over their bodies.
    shadow (g, body, juce::Colours::black.withAlpha (0.75f), 26, { 0, 12 });

    // Die-cast shell: a lit rounded rim around a flat top plate.
    juce::ColourGradient rim (juce::Colour (0xff3a3a3e), 0, box.getY(), juce::Colour (0xff050505), 0, box.getBottom(), false);
    rim.addColour (0.08, juce::Colour (0xff222225));
    g.setGradientFill (rim);
    g.fillPath (body);

    const auto plateBox = box.reduced (11.0f);
    juce::Path plate;
    plate.addRoundedRectangle (plateBox, 25.0f);
    g.setGradientFill (juce::ColourGradient (enclosureTop, 0, plateBox.getY(), enclosureBottom, 0, plateBox.getBottom(), false));
    g.fillPath (plate);
    // The fixed seed gives the same grain on every run.
    grain (g, plate, 0.07f, 11);
    // Soft sheen from the light above.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.06f), 250, 150, juce::Colours::transparentWhite, 420, 900, true));
    g.fillPath (plate);

    juce::ColourGradient edge (juce::Colours::white.withAlpha (0.32f), 0, plateBox.getY(), juce::Colours::white.withAlpha (0.02f), 0, plateBox.getBottom(), false);
    g.setGradientFill (edge);
    g.strokePath (plate, juce::PathStrokeType (1.4f));
    // The rim highlight fades out over the top 140 units, matching light from above.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.4f), 0, box.getY(), juce::Colours::white.withAlpha (0.05f), 0, box.getY() + 140, false));
    g.strokePath (body, juce::PathStrokeType (1.6f));

    // Screws in the corners of the plate.
    const auto inset = 32.0f;
    // Each screw sits 32 units in from a corner of the enclosure, and each gets a different turn
    // so the crosses don't line up.
    screw (g, { box.getX() + inset, box.getY() + inset }, 12.0f, 0.3f);
    screw (g, { box.getRight() - inset, box.getY() + inset }, 12.0f, 0.9f);
    screw (g, { box.getX() + inset, box.getBottom() - inset }, 12.0f, 1.3f);
    screw (g, { box.getRight() - inset, box.getBottom() - inset }, 12.0f, 0.1f);

    // Jack labels on the plate edges.
    auto jackLabel = [&g] (const juce::String& text, float x, float y, float rotation) {
        auto path = textPath (text, medium (17.0f, 0.3f));
        const auto b = path.getBounds();
        path.applyTransform (juce::AffineTransform::translation (-b.getCentreX(), -b.getCentreY()).rotated (rotation).translated (x, y));
        g.setColour (ink.withAlpha (0.75f));
        g.fillPath (path);
    };
    // Each label is centred 26 units inside its wall at the jacks' height, 452. It is turned a
    // quarter turn, upward on the left and downward on the right, to run along the wall.
    jackLabel ("OUTPUT", box.getX() + 26.0f, 452.0f, -pi / 2.0f);
    jackLabel ("INPUT", box.getRight() - 26.0f, 452.0f, pi / 2.0f);

    drawKnobSeat (g, PedalLayout::trebleKnob(), "TREBLE");
    drawKnobSeat (g, PedalLayout::bassKnob(), "BASS");
    drawKnobSeat (g, PedalLayout::volumeKnob(), "VOLUME");
    drawVerticalName (g);

    // Footswitch seat: a shadowed recess under the nut and washer.
    const auto sw = PedalLayout::footswitch();
    juce::Path seat;
    // The recess ellipse starts 112 units below the top of the footswitch rectangle, so it lies
    // under the lower part of the switch picture.
    seat.addEllipse (sw.getCentreX() - 96, sw.getY() + 112, 192, 130);
    shadow (g, seat, juce::Colours::black.withAlpha (0.7f), 24, { 4, 12 });

    // LED label.
    const auto led = PedalLayout::led();
    auto on = textPath ("ON", medium (18.0f, 0.3f));
    const auto ob = on.getBounds();
    // Centres the word over the LED, with its baseline 6 units above the LED rectangle's top.
    on.applyTransform (juce::AffineTransform::translation (led.getCentreX() - ob.getCentreX(), led.getY() - 6.0f));
    g.setColour (ink.withAlpha (0.8f));
    g.fillPath (on);

    // Maker's mark at the foot of the pedal.
    auto maker = textPath ("VELDER", black (28.0f, 0.42f));
    const auto mb = maker.getBounds();
    // x 350 is half the 700-unit face width, so the maker's mark and the 220-wide rule under it
    // are centred on the face.
    maker.applyTransform (juce::AffineTransform::translation (350.0f - mb.getCentreX(), 1146.0f));
    g.setColour (ink.withAlpha (0.7f));
    g.fillPath (maker);
    g.setColour (accent.withAlpha (0.9f));
    g.fillRect (350.0f - 110.0f, 1102.0f, 220.0f, 2.0f);
}

juce::Image pedalFace()
{
    // The size matches PedalLayout's face width and height. The image starts cleared, so
    // everything outside the enclosure and its shadows stays transparent.
    juce::Image image (juce::Image::ARGB, 700, 1298, true);
    juce::Graphics g (image);
    drawFace (g);
    return image;
}

juce::Image backdrop()
{
    juce::Image image (juce::Image::ARGB, 638, 1020, true);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();
    // Three full-area fills build up the background: a dark vertical gradient, a soft light pool
    // centred at 42% of the height, and a vignette.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3a3e), 0, 0, juce::Colour (0xff151516), 0, area.getHeight(), false));
    g.fillAll();
    // A pool of light behind the pedal, darker corners.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.1f), area.getCentreX(), area.getHeight() * 0.42f,
                                             juce::Colours::transparentWhite, area.getCentreX(), area.getHeight() * 0.95f, true));
    g.fillAll();
    // The vignette's radius reaches the corner at (0, 0), so the corners darken to 45% black while
    // the centre is untouched.
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, area.getCentreX(), area.getCentreY(),
                                             juce::Colours::black.withAlpha (0.45f), 0, 0, true));
    g.fillAll();
    juce::Path all;
    all.addRectangle (area);
    // A light grain with a fixed seed keeps the backdrop repeatable.
    grain (g, all, 0.05f, 3);
    return image;
}

juce::Image facePreview (float knobProportion, bool on)
{
    // The editor at its first size (625 x 1000), laid out as the editor lays it out.
    const float w = 625.0f, h = 1000.0f;
    juce::Image image (juce::Image::ARGB, static_cast<int> (w), static_cast<int> (h), true);
    juce::Graphics g (image);
    // The backdrop is stretched from 638 x 1020 to the preview's 625 x 1000.
    g.drawImage (backdrop(), image.getBounds().toFloat());

    const auto sectionWidth = 0.85f * w;
    // The section is 531.25 wide and 1.854 times that, about 985, tall, which is the face's 1298 /
    // 700 aspect. Centred at y 540, its bottom reaches about 1032, past the image's lower edge.
    const auto section = juce::Rectangle<float> (sectionWidth, 1.854f * sectionWidth).withCentre ({ w / 2.0f, 0.54f * h });
    // Scale is 531.25 / 700, about 0.76, mapping face units into preview pixels.
    const auto scale = section.getWidth() / PedalLayout::faceWidth;
    const auto toSection = juce::AffineTransform::scale (scale).translated (section.getPosition());

    g.drawImageTransformed (pedalFace(), toSection);
    // Maps a rectangle given in face units through the same transform as the face, so each control
    // lands on its printed seat.
    auto place = [&] (const juce::Image& picture, juce::Rectangle<float> where) {
        g.drawImage (picture, where.transformedBy (toSection));
    };
    // Treble and volume share the frame at knobProportion, while bass is always shown at 0.25.
    const auto knob = knobFrame (knobProportion);
    place (knob, PedalLayout::trebleKnob());
    place (knobFrame (0.25f), PedalLayout::bassKnob());
    place (knob, PedalLayout::volumeKnob());
    place (footswitch (false), PedalLayout::footswitch());
    place (led (on), PedalLayout::led());
    return image;
}

juce::Image controlsPreview()
{
    // The sheet is 1060 x 510. The top row holds five knob frames 210 apart at proportions 0,
    // 0.25, 0.5, 0.75 and 1; the second row holds both switch states, both LED states and the
    // wordmark.
    juce::Image image (juce::Image::ARGB, 5 * 210 + 10, 2 * 250 + 10, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff1c1c1f));
    for (int i = 0; i < 5; ++i)
        g.drawImageAt (knobFrame (static_cast<float> (i) / 4.0f), 10 + i * 210, 10);
    g.drawImageAt (footswitch (false), 10, 260);
    g.drawImageAt (footswitch (true), 220, 260);
    g.drawImageAt (led (false), 450, 320);
    g.drawImageAt (led (true), 600, 320);
    g.drawImageAt (wordmark (true).rescaled (350, 52), 740, 350);
    return image;
}
} // namespace Artwork
