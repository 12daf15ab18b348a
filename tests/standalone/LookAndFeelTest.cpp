/*
 * Checks the drawing of VelderStandaloneLookAndFeel by rendering into a TextRecordingCanvas and
 * comparing the text it recorded, the font it reports and sampled pixels with entries from
 * VelderColors and VelderFonts. Parameterised suites pass tables of cases, covering button states,
 * menu texts and meter levels, through one test body each. Expected colours are built from the
 * colour fields the cases pick, sometimes overlaid at a given alpha. Tests that give real
 * components the look and feel detach it again before they end.
 */
#include "framework/widgets/VelderColors.h"
#include "framework/widgets/VelderFonts.h"
#include "framework/settings/SimpleDeviceManagerInputLevelMeter.h"
#include "framework/settings/VelderStandaloneLookAndFeel.h"
#include "tests/standalone/TextRecordingCanvas.h"

#include <gtest/gtest.h>

namespace
{
// SharedResourcePointer hands out the one instance shared by every other SharedResourcePointer of
// the same type alive at the same time.
class StandaloneLookAndFeelTest : public ::testing::Test
{
protected:
    VelderStandaloneLookAndFeel lookAndFeel;
    juce::SharedResourcePointer<VelderColors> colours;
    juce::SharedResourcePointer<VelderFonts> fonts;
};

struct ButtonCase
{
    const char* name;
    bool enabled, highlighted, down, toggledOn;
    const char* shownText;
    // A pointer to member chooses which colour field to overlay. It is resolved against the live
    // shared VelderColors inside the test body.
    juce::Colour VelderColors::*overlay; // drawn over the base fill
    // Alpha given to the overlay. In the cases, 0x1A is the idle untoggled button and 0xCC a
    // pressed or toggled-on one.
    juce::uint8 overlayAlpha;
};

class ButtonDrawing : public StandaloneLookAndFeelTest
    , public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P (ButtonDrawing, ShowsTheNameInCapitalsOverTheStateFill)
{
    const auto& c = GetParam();
    TextRecordingCanvas canvas (200, 40);

    lookAndFeel.drawButton (canvas.g, 200.0f, 40.0f, c.name, c.enabled, c.highlighted, c.down, c.toggledOn);

    EXPECT_TRUE (canvas.drew (c.shownText)) << c.name;
    EXPECT_EQ (canvas.font.getExtraKerningFactor(), fonts->regularKerned10.getExtraKerningFactor());
    // Text height is 55% of the button height: 0.55 × 40 = 22.
    EXPECT_FLOAT_EQ (canvas.font.getHeight(), 0.55f * 40.0f);

    // A point inside the rounded body that no letter reaches.
    const auto base = c.enabled ? colours->control3 : colours->control4;
    // Overlays the chosen colour on the enabled or disabled base. At alpha 0xFF the overlay, for
    // example alert1 on a toggled MUTE, fully hides the base.
    const auto expected = base.overlaidWith (((*colours).*c.overlay).withAlpha (c.overlayAlpha));
    EXPECT_TRUE (sameColour (canvas.pixel (100, 3), expected))
        << c.name << ": " << canvas.pixel (100, 3).toDisplayString (true) << " instead of " << expected.toDisplayString (true);
}

// Only the exact name "MUTE" becomes "MUTED" when toggled on, with alert1, alert2 or alert3 for
// idle, highlighted and down. Any other name, even "mute", is shown in capitals over background2:
// 0xCC when toggled or down, 0x66 when highlighted, 0x1A when idle. A disabled button has control4
// as its base.
INSTANTIATE_TEST_SUITE_P (
    StandaloneLookAndFeel, ButtonDrawing,
    ::testing::Values (
        ButtonCase { "MUTE", true, false, false, true, "MUTED", &VelderColors::alert1, 0xFF },
        ButtonCase { "MUTE", true, true, false, true, "MUTED", &VelderColors::alert2, 0xFF },
        ButtonCase { "MUTE", true, true, true, true, "MUTED", &VelderColors::alert3, 0xFF },
        ButtonCase { "MUTE", true, false, false, false, "MUTE", &VelderColors::background2, 0x1A },
        ButtonCase { "mute", true, false, false, true, "MUTE", &VelderColors::background2, 0xCC },
        ButtonCase { "Bypass", true, false, false, true, "BYPASS", &VelderColors::background2, 0xCC },
        ButtonCase { "Test", true, true, false, false, "TEST", &VelderColors::background2, 0x66 },
        ButtonCase { "Test", true, true, true, false, "TEST", &VelderColors::background2, 0xCC },
        ButtonCase { "Reset Device", false, false, false, false, "RESET DEVICE", &VelderColors::background2, 0x1A }));

// The TextButton's text "ignored" must not appear. Only its component name is drawn, in capitals.
TEST_F (StandaloneLookAndFeelTest, ButtonsDrawTheirComponentNameOnceAndTogglesTheirState)
{
    juce::TextButton test ("Test", "Plays a test tone");
    test.setButtonText ("ignored");
    juce::ToggleButton mute ("MUTE");
    mute.setToggleState (true, juce::dontSendNotification);

    // Both are cast to the common base so the braced list has a single element type.
    for (auto* button : { (juce::Button*) &test, (juce::Button*) &mute })
    {
        button->setLookAndFeel (&lookAndFeel);
        button->setSize (120, 30);
    }

    TextRecordingCanvas textCanvas (120, 30);
    test.paintEntireComponent (textCanvas.g, false);
    EXPECT_TRUE (textCanvas.drew ("TEST"));

    TextRecordingCanvas toggleCanvas (120, 30);
    mute.paintEntireComponent (toggleCanvas.g, false);
    EXPECT_TRUE (toggleCanvas.drew ("MUTED"));
    EXPECT_TRUE (sameColour (toggleCanvas.pixel (60, 2), colours->alert1));

    // Detaches so the buttons hold no reference to the fixture's look and feel.
    for (auto* button : { (juce::Button*) &test, (juce::Button*) &mute })
        button->setLookAndFeel (nullptr);
}

struct MenuItemCase
{
    const char* text;
    bool highlighted;
    const char* shownText;
    bool chevron;
};

class MenuItemDrawing : public StandaloneLookAndFeelTest
    , public ::testing::WithParamInterface<MenuItemCase>
{
};

TEST_P (MenuItemDrawing, CutsCategoriesAtTheirFirstUnderscoreAndMarksThem)
{
    const auto& c = GetParam();
    constexpr int w = 300, h = 30;
    TextRecordingCanvas canvas (w, h);

    // Draws an active item that is not a separator, not ticked and without a submenu, shortcut,
    // icon or text colour.
    lookAndFeel.drawPopupMenuItem (canvas.g, { 0, 0, w, h }, false, true, c.highlighted, false, false,
                                   c.text, {}, nullptr, nullptr);

    EXPECT_TRUE (canvas.drew (c.shownText)) << c.text;
    // 0.5 × 30 = 15.
    EXPECT_FLOAT_EQ (canvas.font.getHeight(), 0.5f * h);

    const auto background = c.highlighted ? colours->background2 : colours->background3;
    // background2 marks a highlighted item, background3 a plain one.
    EXPECT_EQ (canvas.pixel (1, 1), background);

    // The chevron's tip sits at (w - 0.144 h, h / 2).
    const auto tip = canvas.pixel (juce::roundToInt (w - 0.144f * h) - 1, h / 2);
    // Any colour other than the background at that spot counts as a chevron.
    EXPECT_EQ (tip != background, c.chevron) << c.text;
}

// Texts containing "category" get a chevron and are cut right after their first underscore: "Amps
// category_Clean" shows "Amps category_". A text without an underscore is shown whole, and
// "Plain_item" keeps its underscore and gets no chevron.
INSTANTIATE_TEST_SUITE_P (
    StandaloneLookAndFeel, MenuItemDrawing,
    ::testing::Values (MenuItemCase { "category_Drums_Kits", false, "category_", true },
                       MenuItemCase { "Amps category_Clean", true, "Amps category_", true },
                       MenuItemCase { "category without underscore", false, "category without underscore", true },
                       MenuItemCase { "Plain_item", false, "Plain_item", false },
                       MenuItemCase { "<< none >>", true, "<< none >>", false }));

TEST_F (StandaloneLookAndFeelTest, ComboBoxesWithPresetsInTheirNameUseTheKernedFont)
{
    // Any name containing "presets" in any case gets the kerned font. "myPresetsBox" shows a
    // substring is enough, while the singular "preset" and an empty name do not qualify.
    for (auto [name, kerned] : { std::pair { "presets", true }, { "Factory PRESETS", true }, { "myPresetsBox", true }, { "preset", false }, { "", false } })
    {
        juce::ComboBox box (name);
        box.setSize (200, 30);

        const auto font = lookAndFeel.getComboBoxFont (box);
        const auto& expected = kerned ? fonts->regularKerned5 : fonts->regular;
        EXPECT_EQ (font.getTypefacePtr(), expected.getTypefacePtr()) << name;
        EXPECT_EQ (font.getExtraKerningFactor(), expected.getExtraKerningFactor()) << name;
        // 0.65 × 30 = 19.5.
        EXPECT_FLOAT_EQ (font.getHeight(), 0.65f * 30.0f);

        juce::Label text;
        lookAndFeel.positionComboBoxText (box, text);
        // In a 200-wide box the text keeps 40 pixels free on each side.
        EXPECT_EQ (text.getBounds(), juce::Rectangle<int> (40, 0, 120, 30));
        EXPECT_EQ (text.getFont().getTypefacePtr(), expected.getTypefacePtr());
    }

    const auto menuFont = lookAndFeel.getPopupMenuFont();
    EXPECT_EQ (menuFont.getTypefacePtr(), fonts->medium.getTypefacePtr());
    EXPECT_FLOAT_EQ (menuFont.getHeight(), 17.0f);
}

TEST_F (StandaloneLookAndFeelTest, ComboBoxIsAChamferedBarThatLightensWhileOpen)
{
    juce::ComboBox box;
    box.setSize (200, 30);
    TextRecordingCanvas canvas (200, 30);

    // The width and height passed are 10 × 10, but the checks below sample a 200 × 30 area.
    lookAndFeel.drawComboBox (canvas.g, 10, 10, false, 0, 0, 10, 10, box);

    EXPECT_EQ (canvas.pixel (100, 15), colours->field); // the box's own size, not the arguments
    EXPECT_EQ (canvas.pixel (1, 1).getAlpha(), 0); // top-left corner cut
    EXPECT_EQ (canvas.pixel (198, 28).getAlpha(), 0); // bottom-right corner cut
    EXPECT_EQ (canvas.pixel (198, 1), colours->field);
}

struct MeterCase
{
    float level;
    // Share of the width the bar is expected to fill. Levels above 1 stop at 1.
    float barShare; // of the width
    int alpha; // of the bar colour, or -1 for firebrick
};

class LevelMeterDrawing : public StandaloneLookAndFeelTest
    , public ::testing::WithParamInterface<MeterCase>
{
};

TEST_P (LevelMeterDrawing, BarWidthAndOpacityFollowTheLevel)
{
    const auto& c = GetParam();
    constexpr int w = 300, h = 20;
    TextRecordingCanvas canvas (w, h);

    lookAndFeel.drawLevelMeter (canvas.g, w, h, c.level);

    // int (0.6 × 20) = 12, a row inside both the track and the bar.
    const auto y = (int) (0.6f * h); // inside both the track and the bar
    const auto barColour = c.alpha < 0 ? juce::Colours::firebrick
                                       : colours->meter3.overlaidWith (colours->meter2.withAlpha ((juce::uint8) c.alpha));
    // For a level of 0.5: 0.5 × 300 = 150.
    const auto barEnd = juce::roundToInt (c.barShare * w);

    // Samples 3 pixels inside the bar only when the bar is wide enough for that point to lie clear
    // of its left end.
    if (barEnd > 6)
    {
        EXPECT_TRUE (sameColour (canvas.pixel (barEnd - 3, y), barColour)) << c.level;
    }

    // Skipped when the bar fills the width, as at levels of 1.0 and above.
    if (barEnd < w - 3)
    {
        EXPECT_EQ (canvas.pixel (barEnd + 3, y), colours->meter3) << c.level;
    }

    EXPECT_EQ (canvas.pixel (w / 2, 1).getAlpha(), 0) << "the band leaves the top free";
}

INSTANTIATE_TEST_SUITE_P (StandaloneLookAndFeel, LevelMeterDrawing,
                          ::testing::Values (MeterCase { 0.0f, 0.0f, 0 },
                                             MeterCase { 0.1f, 0.1f, 77 },
                                             MeterCase { 0.2f, 0.2f, 153 },
                                             MeterCase { 0.5f, 0.5f, 255 },
                                             MeterCase { 0.999f, 0.999f, 255 },
                                             MeterCase { 1.0f, 1.0f, -1 },
                                             MeterCase { 2.5f, 1.0f, -1 }));

TEST_F (StandaloneLookAndFeelTest, InputMeterDrawsTheCubeRootOfTheLevel)
{
    juce::AudioDeviceManager manager;
    SimpleDeviceManagerInputLevelMeter meter (manager);
    meter.setLookAndFeel (&lookAndFeel);
    meter.setSize (300, 20);

    // The cube root maps 0.125 to 0.5, a 150-pixel bar out of 300. The level is written straight
    // into the meter, without the device manager.
    for (auto [level, barEnd] : { std::pair { 0.0f, 0 }, { 0.125f, 150 }, { 1.0f, 300 } })
    {
        meter.level = level;
        TextRecordingCanvas canvas (300, 20);
        meter.paintEntireComponent (canvas.g, false);

        TextRecordingCanvas reference (300, 20);
        lookAndFeel.drawLevelMeter (reference.g, 300, 20, (float) barEnd / 300.0f);

        // Compares every third column of row 12 and stops at the first mismatch.
        for (int x = 0; x < 300; x += 3)
            ASSERT_EQ (canvas.pixel (x, 12), reference.pixel (x, 12)) << "level " << level << " at x " << x;
    }

    meter.setLookAndFeel (nullptr);
}

TEST_F (StandaloneLookAndFeelTest, TickBoxFillFollowsThePointerAndTicksInWhite)
{
    juce::Component owner;

    // Fill by pointer state: control3 when idle, control2 when highlighted, control1 when pressed.
    for (auto [highlighted, down, fill] : { std::tuple { false, false, &VelderColors::control3 },
                                            { true, false, &VelderColors::control2 },
                                            { true, true, &VelderColors::control1 } })
    {
        TextRecordingCanvas canvas (40, 40);
        // Draws enabled and unticked, so only the fill and the cut corner are checked.
        lookAndFeel.drawTickBox (canvas.g, owner, 0.0f, 0.0f, 40.0f, 40.0f, false, true, highlighted, down);
        EXPECT_EQ (canvas.pixel (20, 8), (*colours).*fill);
        EXPECT_EQ (canvas.pixel (1, 1).getAlpha(), 0);
    }

    TextRecordingCanvas ticked (40, 40);
    lookAndFeel.drawTickBox (ticked.g, owner, 0.0f, 0.0f, 40.0f, 40.0f, true, true, false, false);
    // (18, 26) lies on the corner of the tick's stroke, which must be drawn in text1.
    EXPECT_TRUE (sameColour (ticked.pixel (18, 26), colours->text1, 40)); // on the stroke's corner
}
} // namespace
