#include "plugin/ParameterIDs.h"
#include "plugin/TCProcessor.h"
#include "plugin/editor/TCEditor.h"
#include "tests/app/EditorLayout.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/StandaloneApp.h"

#include <gtest/gtest.h>

namespace
{
using PixelChecks::changedShare;
using PixelChecks::isMostlyRed;
using PixelChecks::looksTheSame;
using PixelChecks::meanBrightness;

/** Brightness of the brightest pixel in the area, 0 to 1. */
double brightestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    double brightest = 0.0;
    PixelChecks::forEachPixelPair (image, image, area, [&] (auto p, auto) { brightest = std::max (brightest, static_cast<double> (p.getPerceivedBrightness())); });
    return brightest;
}

juce::String currentTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return juce::String (info->name()).replaceCharacter ('/', '-');
}

/** One fresh app per test, started with its window settled and the pointer out of the way;
    `before` is how it first looked. */
class StandaloneAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (app.start()) << "the app's window did not appear";
        app.parkPointer();
        before = shot ("before");
    }

    void TearDown() override
    {
        EXPECT_TRUE (app.isRunning()) << "the app quit or crashed";
    }

    /** The window as it looks once settled (and, given a condition, once that holds),
        saved as a screenshot named after the test and the step. */
    juce::Image shot (const juce::String& step, const std::function<bool (const juce::Image&)>& isExpected = {})
    {
        return app.settledCapture (currentTestName() + "-" + step, isExpected);
    }

    /** Clicks an editor point and moves the pointer away, so nothing stays highlighted. */
    void clickAt (juce::Point<float> editorPoint)
    {
        app.click (editorPoint);
        app.parkPointer();
    }

    EditorLayout layout() { return EditorLayout (app.editorArea()); }

    /** An editor area in screenshot coordinates, shrunk by a pixel against rounding at its edges. */
    juce::Rectangle<int> inShot (juce::Rectangle<float> editorRect)
    {
        return editorRect.toNearestInt().reduced (1) + app.editorArea().getPosition();
    }

    juce::Rectangle<int> wholeEditor() { return app.editorArea(); }

    StandaloneApp app { currentTestName() };
    juce::Image before;
};

TEST_F (StandaloneAppTest, FootswitchTogglesTheLedAndNothingElse)
{
    const auto pedal = layout();
    const auto led = inShot (pedal.led());

    clickAt (pedal.footswitch().getCentre());
    const auto switchedOff = shot ("switched-off", [&] (const auto& image) { return changedShare (before, image, led) > 0.2; });

    EXPECT_GT (changedShare (before, switchedOff, led), 0.2) << "the LED did not change";
    const auto lamp = inShot (pedal.led().withSizeKeepingCentre (0.3f * pedal.led().getWidth(), 0.3f * pedal.led().getHeight()));
    EXPECT_LT (meanBrightness (switchedOff, lamp), 0.6 * meanBrightness (before, lamp)) << "the LED did not go dark";
    for (auto other : { pedal.footswitch(), pedal.trebleKnob(), pedal.bassKnob(), pedal.volumeKnob(), pedal.aboutButton() })
        EXPECT_TRUE (looksTheSame (before, switchedOff, inShot (other))) << "something besides the LED changed";

    clickAt (pedal.footswitch().getCentre());
    const auto switchedOn = shot ("switched-on", [&] (const auto& image) { return changedShare (switchedOff, image, led) > 0.2; });

    EXPECT_TRUE (looksTheSame (before, switchedOn, wholeEditor())) << "a second click did not restore the pedal";
}

struct KnobDrag
{
    const char* name;
    juce::Rectangle<float> (EditorLayout::*knob)() const;
    float pixelsUp;
};

void PrintTo (const KnobDrag& drag, std::ostream* stream)
{
    *stream << drag.name;
}

class KnobDragTest : public StandaloneAppTest
    , public ::testing::WithParamInterface<KnobDrag>
{
};

TEST_P (KnobDragTest, TurnsOnlyThatKnobAndTheOppositeDragTurnsItBack)
{
    const auto pedal = layout();
    const auto knob = (pedal.*GetParam().knob)();
    const auto knobArea = inShot (knob);
    const auto grip = knob.getCentre();
    const auto up = GetParam().pixelsUp;

    app.drag (grip, grip.translated (0.0f, -up));
    app.parkPointer();
    const auto turned = shot ("turned", [&] (const auto& image) { return changedShare (before, image, knobArea) > 0.01; });

    EXPECT_GT (changedShare (before, turned, knobArea), 0.01) << "the knob did not turn";
    for (auto other : { pedal.trebleKnob(), pedal.bassKnob(), pedal.volumeKnob(), pedal.led() })
        EXPECT_TRUE (other == knob || looksTheSame (before, turned, inShot (other))) << "another control changed";

    app.drag (grip, grip.translated (0.0f, up));
    app.parkPointer();
    const auto back = shot ("back", [&] (const auto& image) { return looksTheSame (before, image, knobArea); });

    EXPECT_TRUE (looksTheSame (before, back, wholeEditor())) << "the opposite drag did not turn it back";
}

INSTANTIATE_TEST_SUITE_P (Knobs, KnobDragTest,
                          ::testing::Values (KnobDrag { "trebleUp", &EditorLayout::trebleKnob, 60.0f },
                                             KnobDrag { "bassDown", &EditorLayout::bassKnob, -60.0f },
                                             KnobDrag { "volumeUp", &EditorLayout::volumeKnob, 90.0f }),
                          [] (const auto& test) { return std::string (test.param.name); });

/** The treble readout as an editor of this size draws it for a value, in editor
    coordinates: the editor is built in this process, on the display the test run has. */
juce::Image renderedTrebleReadout (juce::Rectangle<int> editorSize, juce::Rectangle<int> area, float value)
{
    TCProcessor processor;
    std::unique_ptr<TCEditor> editor (dynamic_cast<TCEditor*> (processor.createEditor()));
    editor->setSize (editorSize.getWidth(), editorSize.getHeight());
    auto* treble = processor.valueTreeState.getParameter (TREBLE_ID);
    treble->setValueNotifyingHost (treble->convertTo0to1 (value));
    const juce::Slider::ScopedDragNotification drag (editor->mainSection.trebleKnob);
    return editor->createComponentSnapshot (area);
}

/** Mean difference of the colour channels of two pictures of one size, 0 to 255. */
double meanDifference (const juce::Image& a, const juce::Image& b)
{
    double sum = 0.0;
    const auto count = PixelChecks::forEachPixelPair (a, b, a.getBounds(), [&] (auto p, auto q) { sum += PixelChecks::channelDifference (p, q); });
    return count > 0 ? sum / count : 255.0;
}

// While a knob is dragged its value shows beside it, in light text on a dark box, and
// follows the knob; nothing else moves, and the box goes when the button is let go.
TEST_F (StandaloneAppTest, ValueReadoutFollowsADragAndGoesOnRelease)
{
    const auto pedal = layout();
    const auto knob = pedal.trebleKnob();
    const auto readout = inShot (pedal.valueReadout (knob));
    const auto grip = knob.getCentre();

    app.pressAndMove (grip, grip.translated (0.0f, -30.0f));
    const auto dragging = shot ("dragging", [&] (const auto& image) { return changedShare (before, image, readout) > 0.1; });

    EXPECT_GT (changedShare (before, dragging, readout), 0.1) << "no readout";

    // 30 pixels up from 0.8 over 250 pixels for the range: 3.68, "+3.7 dB". Of the texts
    // near it, that one is what the app draws.
    const auto drawn = dragging.getClippedImage (readout);
    const auto inEditor = readout - app.editorArea().getPosition();
    auto closest = 0.0f;
    auto closestDifference = 255.0;
    for (const auto value : { 3.5f, 3.6f, 3.7f, 3.8f, 3.9f })
    {
        const auto difference = meanDifference (drawn, renderedTrebleReadout (app.editorArea(), inEditor, value));
        if (difference < closestDifference)
        {
            closest = value;
            closestDifference = difference;
        }
    }
    EXPECT_FLOAT_EQ (closest, 3.7f) << "the readout does not show +3.7 dB";
    EXPECT_LT (closestDifference, 3.0) << "the readout is not drawn as the editor draws it";
    EXPECT_GT (brightestIn (dragging, readout), 0.85) << "no light text";
    EXPECT_LT (meanBrightness (dragging, readout), 0.45) << "no dark box";
    for (auto other : { pedal.bassKnob(), pedal.volumeKnob(), pedal.led(), pedal.footswitch(), pedal.aboutButton() })
        EXPECT_TRUE (looksTheSame (before, dragging, inShot (other))) << "something else changed";

    app.moveHeld (grip.translated (0.0f, -30.0f), grip.translated (0.0f, 60.0f));
    const auto further = shot ("further", [&] (const auto& image) { return changedShare (dragging, image, readout) > 0.02; });
    EXPECT_GT (changedShare (dragging, further, readout), 0.02) << "the value shown did not follow the knob";

    app.releaseButton();
    app.parkPointer();
    const auto released = shot ("released", [&] (const auto& image) { return looksTheSame (before, image, readout); });
    EXPECT_TRUE (looksTheSame (before, released, readout)) << "the readout stayed";
    EXPECT_GT (changedShare (before, released, inShot (knob)), 0.01) << "the knob did not stay turned";
}

// Tab shows a focus ring on the treble knob and nowhere else; arrows turn it; the About
// window opens from the keyboard and Escape closes it.
TEST_F (StandaloneAppTest, KeyboardReachesTheKnobsAndThePopups)
{
    const auto pedal = layout();
    const auto treble = inShot (pedal.trebleKnob().expanded (2.0f));

    app.pressKeys ({ "Tab" });
    const auto focused = shot ("focused", [&] (const auto& image) { return changedShare (before, image, treble) > 0.005; });
    EXPECT_GT (changedShare (before, focused, treble), 0.005) << "no focus ring";
    EXPECT_TRUE (looksTheSame (before, focused, { 0, 0, focused.getWidth(), treble.getY() - 1 })) << "something above the knob changed";
    EXPECT_TRUE (looksTheSame (before, focused, { 0, treble.getBottom() + 1, focused.getWidth(), focused.getHeight() })) << "something below the knob changed";

    app.pressKeys ({ "Page_Up" });
    const auto turned = shot ("turned", [&] (const auto& image) { return changedShare (focused, image, inShot (pedal.valueReadout (pedal.trebleKnob()))) > 0.1; });
    EXPECT_GT (changedShare (focused, turned, inShot (pedal.valueReadout (pedal.trebleKnob()))), 0.1) << "no value shown for the key turn";

    const auto popup = inShot (pedal.aboutPopup());
    app.pressKeys ({ "Tab", "Tab", "Tab", "Tab", "Return" });
    const auto open = shot ("about-open", [&] (const auto& image) { return changedShare (before, image, popup) > 0.5; });
    EXPECT_GT (changedShare (before, open, popup), 0.5) << "the About window did not open";

    app.pressKeys ({ "Escape" });
    const auto closed = shot ("about-closed", [&] (const auto& image) { return changedShare (before, image, popup) < 0.1; });
    EXPECT_LT (changedShare (before, closed, popup), 0.1) << "Escape did not close the About window";
}

/** Black at 178 of 255 over the editor keeps 77 of every 255 of its brightness. */
void expectVeiled (const juce::Image& plain, const juce::Image& veiled, juce::Rectangle<int> area)
{
    const auto kept = meanBrightness (veiled, area) / meanBrightness (plain, area);
    EXPECT_NEAR (kept, 77.0 / 255.0, 0.05) << "not under the veil";
}

TEST_F (StandaloneAppTest, AboutOpensOverTheVeilAndAVeilClickClosesIt)
{
    const auto pedal = layout();
    const auto popup = inShot (pedal.aboutPopup());

    clickAt (pedal.aboutButton().getCentre());
    const auto open = shot ("open", [&] (const auto& image) { return changedShare (before, image, popup) > 0.5; });

    EXPECT_GT (changedShare (before, open, popup), 0.5) << "no popup";
    expectVeiled (before, open, inShot (pedal.trebleKnob()));
    expectVeiled (before, open, inShot (pedal.footswitch()));

    clickAt (pedal.veilSpot());
    const auto closed = shot ("closed", [&] (const auto& image) { return looksTheSame (before, image, wholeEditor()); });

    EXPECT_TRUE (looksTheSame (before, closed, wholeEditor())) << "the veil click left something behind";
}

TEST_F (StandaloneAppTest, SettingsOpensTheDeviceSettingsOverTheVeil)
{
    const auto pedal = layout();
    const auto popup = inShot (pedal.settingsPopup());

    clickAt (pedal.settingsButton().getCentre());
    const auto open = shot ("open", [&] (const auto& image) { return changedShare (before, image, popup) > 0.5; });

    EXPECT_GT (changedShare (before, open, popup), 0.5) << "no popup";

    // The popup's own background along its left margin, left of every label, under no veil.
    const auto margin = pedal.settingsPopup();
    const auto strip = inShot ({ margin.getX() + 0.015f * margin.getWidth(), margin.getY() + 0.3f * margin.getHeight(),
                                 4.0f, 0.4f * margin.getHeight() });
    for (int y = strip.getY(); y < strip.getBottom(); ++y)
        ASSERT_EQ (open.getPixelAt (strip.getX(), y), juce::Colour (0xff1e1e1e)) << "at row " << y;

    expectVeiled (before, open, inShot (pedal.aboutButton()));
    expectVeiled (before, open, inShot (juce::Rectangle<float> (30.0f, 30.0f).withCentre (pedal.veilSpot())));

    clickAt (pedal.veilSpot());
    const auto closed = shot ("closed", [&] (const auto& image) { return looksTheSame (before, image, wholeEditor()); });

    EXPECT_TRUE (looksTheSame (before, closed, wholeEditor())) << "the veil click left something behind";
}

TEST_F (StandaloneAppTest, ChangingTheDeviceTypeLeavesNoMenuBehind)
{
    const auto editor = layout();
    const auto popup = inShot (editor.settingsPopup());
    clickAt (editor.settingsButton().getCentre());
    const auto open = shot ("open", [&] (const auto& image) { return changedShare (before, image, popup) > 0.5; });

    // The menu lists the types one box-height apart: ALSA, then JACK. JUCE 7 opens it under
    // the box; JUCE 8 over it, with the current type on the box.
    const auto box = editor.settingsDeviceTypeBox();
    app.click (box.getCentre());
    const auto area = inShot (box.withHeight (3.0f * box.getHeight()));
    const auto menu = shot ("menu", [&] (const auto& image) { return changedShare (open, image, area) > 0.2; });
    ASSERT_GT (changedShare (open, menu, area), 0.2) << "no menu";
    const auto secondRowBelow = inShot (box.withY (box.getBottom() + box.getHeight() + 3.0f).withHeight (box.getHeight() - 6.0f));
    const auto menuUnderTheBox = PixelChecks::largestDifference (open, menu, secondRowBelow) > 8;
    const auto jackRow = menuUnderTheBox ? 1.5f : 0.5f;
    app.chooseMenuItem ({ box.getCentreX(), box.getBottom() + jackRow * box.getHeight() + 2.0f });
    app.parkPointer();
    const auto typeBox = inShot (box);
    // The gap between the type row and the next row is plain background, as before the menu
    // opened; no new control paints over the menu's leftovers there. Under a sanitizer the
    // repaint may come a while after the new type shows, so the shot waits for both.
    const auto gap = inShot (box.withY (box.getBottom() + 2.0f).withHeight (0.025f * editor.settingsPopup().getHeight() - 4.0f));
    const auto changed = shot ("changed", [&] (const auto& image) { return changedShare (open, image, typeBox) > 0.02 && looksTheSame (open, image, gap); });

    ASSERT_GT (changedShare (open, changed, typeBox), 0.02) << "the type did not change";
    EXPECT_TRUE (looksTheSame (open, changed, gap)) << "the closed menu is still drawn";
}

TEST_F (StandaloneAppTest, SettingsMuteToggleUnmutesTheInputAndTheWarningBarGoes)
{
    const auto editor = layout();
    const auto popup = inShot (editor.settingsPopup());
    const auto mute = inShot (editor.settingsMuteButton());

    clickAt (editor.settingsButton().getCentre());
    const auto open = shot ("open", [&] (const auto& image) { return changedShare (before, image, popup) > 0.5; });
    EXPECT_TRUE (isMostlyRed (open, mute)) << "the app's input does not start muted";

    // JUCE's wrapper shows a 30-pixel warning bar over the editor while the input is muted.
    constexpr int warningBarHeight = 30;
    const auto openHeight = open.getHeight();
    clickAt (editor.settingsMuteButton().getCentre());
    const auto unmuted = shot ("unmuted", [&] (const auto& image) { return image.getHeight() < openHeight; });

    EXPECT_EQ (unmuted.getHeight(), openHeight - warningBarHeight) << "the warning bar did not go";
    EXPECT_EQ (unmuted.getWidth(), open.getWidth());
    EXPECT_FALSE (isMostlyRed (unmuted, mute.translated (0, -warningBarHeight))) << "the toggle still shows MUTED";
}

TEST_F (StandaloneAppTest, CornerDragResizesAtTheRatio)
{
    // The width follows the corner and the height follows the width, however far down the
    // corner goes.
    struct CornerDrag
    {
        int right, down, widthChange;
    };
    const CornerDrag drags[] = { { -120, -20, -120 }, { 60, -80, 60 }, { 30, 80, 30 } };

    const auto windowAtStart = app.windowArea();
    auto editor = app.editorArea();
    juce::Image latest;

    for (const auto& move : drags)
    {
        SCOPED_TRACE (juce::String (move.right) + ", " + juce::String (move.down));
        const auto grip = EditorLayout (editor).resizeGrip();
        app.drag (grip, grip.translated (static_cast<float> (move.right), static_cast<float> (move.down)));
        app.parkPointer();

        const auto expectedWidth = editor.getWidth() + move.widthChange;
        latest = shot ("resized-" + juce::String (move.right) + "-" + juce::String (move.down),
                       [&] (const auto& image) { return image.getWidth() - 2 * StandaloneApp::windowBorder == expectedWidth; });
        editor = app.editorArea();

        EXPECT_EQ (editor.getWidth(), expectedWidth);
        EXPECT_NEAR (editor.getHeight(), 1.6 * editor.getWidth(), 1.0) << editor.toString();
        EXPECT_EQ (app.windowArea().getPosition(), windowAtStart.getPosition()) << "the window moved";
    }

    // The pedal is laid out afresh for the new size: its footswitch is where the
    // proportions put it.
    const auto pedal = layout();
    const auto led = inShot (pedal.led());
    clickAt (pedal.footswitch().getCentre());
    const auto switchedOff = shot ("resized-switched-off", [&] (const auto& image) { return changedShare (latest, image, led) > 0.2; });

    EXPECT_GT (changedShare (latest, switchedOff, led), 0.2) << "a click where the layout puts the footswitch did not toggle the LED";
}
} // namespace
