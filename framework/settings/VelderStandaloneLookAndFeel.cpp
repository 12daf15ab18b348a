/*
 * Draws the settings window's widgets from the shared colours and fonts, sizing everything as
 * fractions of each widget's height or width so the controls scale with the window. Text buttons
 * and toggles both go through drawButton, which paints a base, a state overlay and the capitalised
 * name; the level meter draws one cut band as its track and another as its bar.
 */
#include "framework/settings/VelderStandaloneLookAndFeel.h"

namespace
{
// A horizontal band whose top-right and bottom-left corners are cut, reaching from x = 0
// to x = right; the level meter draws its track and its bar with it.
juce::Path makeMeterBand (float right, float height)
{
    juce::Path band;
    // The band fills the middle 40% of the height and each cut is 0.2h across: a 20 px meter gets
    // an 8 px band with 4 px cuts.
    band.startNewSubPath (0.0f, 0.3f * height);
    band.lineTo (right - 0.2f * height, 0.3f * height);
    band.lineTo (right, 0.5f * height);
    band.lineTo (right, 0.7f * height);
    band.lineTo (0.2f * height, 0.7f * height);
    band.lineTo (0.0f, 0.5f * height);
    band.closeSubPath();
    return band;
}

juce::PathStrokeType roundStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace

void VelderStandaloneLookAndFeel::drawButton (juce::Graphics& g, float width, float height,
                                              juce::String name, bool enabled, bool highlighted,
                                              bool down, bool toggledOn)
{
    const juce::Rectangle<float> bounds { 0.0f, 0.0f, width, height };
    const auto radius = 0.2f * height;

    g.setColour (enabled ? colours->control3 : colours->control4);
    g.fillRoundedRectangle (bounds, radius);

    // A base fill shows whether the button is enabled, and a state overlay then covers it. Only a
    // toggled-on button named exactly "MUTE" takes the red overlay; the name is matched before it
    // is capitalised.
    if (name == "MUTE" && toggledOn)
    {
        name = "MUTED";
        g.setColour (down ? colours->alert3 : highlighted ? colours->alert2
                                                          : colours->alert1);
    }
    else
    {
        // The overlay's opacity marks the state: about 80% pressed or toggled on, 40% hovered, 10%
        // at rest.
        const juce::uint8 alpha = (down || toggledOn) ? 0xCC : highlighted ? 0x66
                                                                           : 0x1A;
        g.setColour (colours->background2.withAlpha (alpha));
    }

    g.fillRoundedRectangle (bounds, radius);

    g.setColour (enabled ? colours->text1 : colours->text5);
    g.setFont (fonts->regularKerned10.withHeight (0.55f * height));
    g.drawText (name.toUpperCase(), bounds, juce::Justification::centred, true);
}

void VelderStandaloneLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                        const juce::Colour&, bool highlighted, bool down)
{
    // The button's name, not its button text, is drawn, and toggledOn is false, so a text button
    // never takes the toggled look.
    drawButton (g, (float) button.getWidth(), (float) button.getHeight(), button.getName(),
                button.isEnabled(), highlighted, down, false);
}

void VelderStandaloneLookAndFeel::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
    // drawButtonBackground has already drawn the name.
}

void VelderStandaloneLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& toggle,
                                                    bool highlighted, bool down)
{
    // A toggle is drawn whole as a button, without a tick box, and its toggle state picks the
    // overlay.
    drawButton (g, (float) toggle.getWidth(), (float) toggle.getHeight(), toggle.getName(),
                toggle.isEnabled(), highlighted, down, toggle.getToggleState());
}

void VelderStandaloneLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&,
                                               float x, float y, float w, float h, bool ticked,
                                               bool, bool highlighted, bool down)
{
    g.setColour (down ? colours->control1 : highlighted ? colours->control2
                                                        : colours->control3);
    g.fillRoundedRectangle (x + 0.1f * h, y + 0.1f * h, w - 0.2f * h, h - 0.2f * h, 0.12f * h);

    if (ticked)
    {
        juce::Path tick;
        // For a 20 px box, the fill spans 2 to 18 and the tick runs through (5.6, 10), (9, 13) and
        // (14.4, 7), stroked 1.4 px wide.
        tick.startNewSubPath (x + 0.28f * h, y + 0.5f * h);
        tick.lineTo (x + 0.45f * w, y + 0.65f * h);
        tick.lineTo (x + w - 0.28f * h, y + 0.35f * h);

        g.setColour (colours->text1);
        g.strokePath (tick, roundStroke (0.07f * h));
    }
}

void VelderStandaloneLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                     bool, bool, bool isHighlighted, bool isTicked, bool,
                                                     const juce::String& text, const juce::String&,
                                                     const juce::Drawable*, const juce::Colour*)
{
    // A ticked item is shown like a highlighted one, so a combo box's current choice stands out;
    // other text is drawn at about 65% opacity.
    const auto emphasised = isHighlighted || isTicked;
    const auto w = (float) area.getWidth();
    const auto h = (float) area.getHeight();

    g.setColour (emphasised ? colours->background2 : colours->background3);
    g.fillRect (area);

    const auto textColour = emphasised ? colours->text1 : colours->text1.withAlpha ((juce::uint8) 0xA6);
    g.setColour (textColour);

    auto shownText = text;

    // Category entries read up to their first underscore and lead on to a sub-list.
    if (text.contains ("category"))
    {
        // The underscore stays in the shown text, and text without one is shown whole. The chevron
        // follows from the text, not from the sub-menu flag, which this method leaves unused.
        shownText = text.upToFirstOccurrenceOf ("_", true, false);

        const auto left = (float) area.getX();
        const auto top = (float) area.getY();
        juce::Path chevron;
        chevron.startNewSubPath (left + w - 0.324f * h, top + 0.35f * h);
        chevron.lineTo (left + w - 0.144f * h, top + 0.5f * h);
        chevron.lineTo (left + w - 0.324f * h, top + 0.65f * h);
        g.strokePath (chevron, roundStroke (1.5f));
    }

    g.setFont (fonts->regular.withHeight (0.5f * h));
    // Width and height are raised to at least 4 before the 2 px inset, so the text area never goes
    // negative.
    const auto textArea = area.withWidth (juce::jmax (4, area.getWidth()))
                              .withHeight (juce::jmax (4, area.getHeight()))
                              .reduced (2);
    g.drawText (shownText, textArea, juce::Justification::centred, true);
}

juce::Font VelderStandaloneLookAndFeel::getPopupMenuFont()
{
    return fonts->medium.withHeight (17.0f);
}

void VelderStandaloneLookAndFeel::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int,
                                                juce::ComboBox& box)
{
    const auto w = (float) box.getWidth();
    const auto h = (float) box.getHeight();
    // Both cuts are half the box height: a 24 px box loses 12 px at its top-left and bottom-right
    // corners.
    const auto cut = 0.5f * h;

    juce::Path shape;
    shape.startNewSubPath (cut, 0.0f);
    shape.lineTo (w, 0.0f);
    shape.lineTo (w, cut);
    shape.lineTo (w - cut, h);
    shape.lineTo (0.0f, h);
    shape.lineTo (0.0f, cut);
    shape.closeSubPath();

    g.setColour (box.isPopupActive() ? colours->background2 : colours->field);
    g.fillPath (shape);
}

juce::Font VelderStandaloneLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    const auto& font = box.getName().toLowerCase().contains ("presets") ? fonts->regularKerned5
                                                                        : fonts->regular;
    return font.withHeight (0.65f * (float) box.getHeight());
}

void VelderStandaloneLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto w = (float) box.getWidth();
    // 20% of the width stays clear on each side: a 200 px box gets a label at x = 40 that is 120
    // px wide.
    label.setBounds ((int) (0.2f * w), 0, (int) (w - 0.4f * w), box.getHeight());
    label.setFont (getComboBoxFont (box));
}

void VelderStandaloneLookAndFeel::drawLevelMeter (juce::Graphics& g, int width, int height, float level)
{
    const auto w = (float) width;
    const auto h = (float) height;

    // A level that is not a number draws as silence rather than as a full red bar.
    if (std::isnan (level))
        level = 0.0f;

    // The decibel value is clamped at -100, but only its sign is tested, so this holds for every
    // level below 1.0; from 1.0 up, the bar turns firebrick.
    const auto belowFullScale = level <= 0.0f || juce::jmax (-100.0f, 20.0f * std::log10 (level)) < 0.0f;

    g.setColour (colours->meter3);
    g.fillPath (makeMeterBand (w, h));

    const auto barWidth = juce::jmin (w, w * level);

    if (belowFullScale)
    {
        const auto share = barWidth / w;
        // Opacity grows three times as fast as the share and is full from a third up: a share of
        // 0.1 gives round(0.3 × 255) = 77.
        const auto alpha = share > 0.0f ? (juce::uint8) juce::roundToInt (juce::jmin (1.0f, 3.0f * share) * 255.0f)
                                        : (juce::uint8) 0;
        g.setColour (colours->meter2.withAlpha (alpha));
    }
    else
    {
        g.setColour (juce::Colours::firebrick);
    }

    g.fillPath (makeMeterBand (barWidth, h));
}
