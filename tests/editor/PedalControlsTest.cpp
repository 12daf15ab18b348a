/*
 * Checks how the pedal's knobs, footswitch and LED look and respond. It covers which strip frame a
 * knob value selects, the pictures shown on press and release, and the LED following clicks,
 * automation from another thread and restored state. It also covers double-click reset, ignored
 * right clicks, the disabled paint hook, pictures scaling with their bounds, and the whole editor
 * rendered at two sizes. Most tests use PedalFixture, whose MouseDriver sends mouse events to the
 * shown editor and whose plain and setPlain read and write parameters in plain units. The others
 * build their own components or editor.
 */
#include "plugin/editor/AssetImages.h"
#include "tests/editor/PedalFixture.h"
#include "tests/popups/PopupTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// A knob value, its range, and the frame index expected from a 101-frame strip.
struct FrameCase
{
    double value, start, end;
    int frame;
};

class KnobFrame : public ::testing::TestWithParam<FrameCase>
{};

TEST_P (KnobFrame, EachOfTheFramesCoversAnEqualShareOfTheRange)
{
    const auto& c = GetParam();
    EXPECT_EQ (VelderPngRotarySlider::frameForValue (c.value, { c.start, c.end }, 101), c.frame);
}

INSTANTIATE_TEST_SUITE_P (Cases, KnobFrame, ::testing::Values (FrameCase { 0.0, 0.0, 1.0, 0 }, FrameCase { 0.5, 0.0, 1.0, 50 }, FrameCase { 0.999, 0.0, 1.0, 100 }, FrameCase { 1.0, 0.0, 1.0, 100 }, FrameCase { 0.0, -12.0, 12.0, 50 }, FrameCase { -12.0, -12.0, 12.0, 0 }, FrameCase { 12.0, -12.0, 12.0, 100 }, FrameCase { -4.2, -12.0, 12.0, 32 },
                                                               // Outside the range or on an empty one the strip is never indexed past its ends.
                                                               FrameCase { -13.0, -12.0, 12.0, 0 }, FrameCase { 1.0e9, -12.0, 12.0, 100 }, FrameCase { 3.0, 3.0, 3.0, 0 }));

// The frame shown is the strip's frame for the value, whichever way the value arrives.
TEST_F (PedalFixture, KnobShowsTheStripFrameForItsParameter)
{
    // 101 frames of 200 by 200 pixels stacked vertically, so frame n starts at row 200 × n.
    const auto strip = getKnobImageFromAssets ("tc_knob_strip");
    ASSERT_EQ (strip.getHeight(), 101 * 200);

    for (const float value : { -12.0f, -4.2f, 0.0f, 7.5f, 12.0f })
    {
        setPlain (BASS_ID, value);
        // The frame the bass value should select, taken from the same function; the test checks
        // only that the knob shows it once the value is set through the parameter.
        const auto frame = VelderPngRotarySlider::frameForValue (value, { -12.0, 12.0 }, 101);
        const auto& shown = pedal.bassKnob.currentFrame;
        ASSERT_TRUE (shown.isValid());
        EXPECT_EQ (shown.getBounds(), juce::Rectangle<int> (0, 0, 200, 200));
        // Three sample points, the centre and two off it, are compared with the same points in the
        // selected frame's rows of the strip.
        for (const auto& p : { juce::Point<int> (100, 100), juce::Point<int> (100, 30), juce::Point<int> (40, 150) })
            EXPECT_EQ (shown.getPixelAt (p.x, p.y), strip.getPixelAt (p.x, 200 * frame + p.y)) << value;
    }
}

TEST_F (PedalFixture, FootswitchShowsThePressAndTheLedFollowsTheClick)
{
    const auto pressedPicture = getSwitchImageFromAssets ("switch_on");
    const auto restingPicture = getSwitchImageFromAssets ("switch_off");
    const auto centre = mouse.centreOf (pedal.onButton);

    // The switch starts on: the first round's click turns it off and the second turns it back on,
    // so both directions go through the same checks.
    for (const bool before : { true, false })
    {
        ASSERT_EQ (plain (ON_ID) > 0.5f, before);
        EXPECT_EQ (pedal.onLed.isOn, before);

        mouse.press (centre);
        EXPECT_EQ (pedal.onButton.currentImage(), pressedPicture);
        mouse.release (centre);
        mouse.pause();

        EXPECT_EQ (pedal.onButton.currentImage(), restingPicture);
        EXPECT_EQ (plain (ON_ID) > 0.5f, ! before);
        EXPECT_EQ (pedal.onLed.isOn, ! before);
        // The LED picture after the click is the opposite of the state before it: led_off when the
        // switch was on.
        EXPECT_EQ (pedal.onLed.currentImage(), getIndicatorImageFromAssets (before ? "led_off" : "led_on"));
    }
}

TEST_F (PedalFixture, LedFollowsHostAutomationAndRestoredState)
{
    setPlain (ON_ID, 0.0f);
    EXPECT_FALSE (pedal.onLed.isOn);
    EXPECT_FALSE (pedal.onButton.getToggleState());

    // The parameter is set from another thread, as a host's automation may be; the LED and the
    // switch are checked only after deliverPendingMessages.
    std::thread host ([this] { setPlain (ON_ID, 1.0f); });
    host.join();
    deliverPendingMessages();
    EXPECT_TRUE (pedal.onLed.isOn);
    EXPECT_TRUE (pedal.onButton.getToggleState());

    // A project restored while the editor is open.
    TCProcessor switchedOff;
    // A second processor with the switch off supplies the saved state, which is then loaded into
    // the fixture's processor while its editor is open.
    switchedOff.valueTreeState.getParameter (ON_ID)->setValueNotifyingHost (0.0f);
    juce::MemoryBlock chunk;
    switchedOff.getStateInformation (chunk);
    processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    deliverPendingMessages();
    EXPECT_FALSE (pedal.onLed.isOn);
    EXPECT_FALSE (pedal.onButton.getToggleState());
}

TEST_F (PedalFixture, DoubleClickReturnsAKnobToItsDefault)
{
    const auto centre = mouse.centreOf (pedal.trebleKnob);
    // At 24 per 250 pixels, 40 pixels up gives 0.8 + 3.84 = 4.64, well past the 1.8 the assertion
    // needs.
    mouse.drag (centre, centre.translated (0.0f, -40.0f));
    ASSERT_GT (plain (TREBLE_ID), 0.8f + 1.0f);

    mouse.doubleClick (centre);
    EXPECT_NEAR (plain (TREBLE_ID), 0.8f, 1.0e-4f);
}

TEST_F (PedalFixture, RightClicksChangeNothing)
{
    const auto knob = mouse.centreOf (pedal.volumeKnob);
    const auto footswitch = mouse.centreOf (pedal.onButton);
    const auto right = juce::ModifierKeys::rightButtonModifier;

    // Right-button drags and clicks must leave the volume at its default -3.4 and the switch on.
    mouse.drag (knob, knob.translated (0.0f, -50.0f), right);
    mouse.click (footswitch, right);
    mouse.click (footswitch, right);

    EXPECT_NEAR (plain (VOLUME_ID), -3.4f, 1.0e-4f);
    EXPECT_GT (plain (ON_ID), 0.5f);
    EXPECT_TRUE (pedal.onLed.isOn);
}

TEST (PedalControls, DisabledParentMakesKnobsAndSwitchesRunTheirDisabledHook)
{
    // Counts calls to paintWhenDisabled, which a normal paint must never reach.
    struct Knob : VelderPngRotarySlider
    {
        Knob() : VelderPngRotarySlider ("knob", "tc_knob_strip", 101, 200) {}
        void paintWhenDisabled (juce::Graphics&) override { ++calls; }
        int calls = 0;
    };
    struct Switch : VelderPngToggleButton
    {
        Switch() : VelderPngToggleButton ("switch") {}
        void paintWhenDisabled (juce::Graphics&) override { ++calls; }
        int calls = 0;
    };

    juce::Component parent;
    Knob knob;
    Switch footswitch;
    parent.setBounds (0, 0, 100, 100);
    parent.addAndMakeVisible (knob);
    parent.addAndMakeVisible (footswitch);
    knob.setBoundsFloat (0.0f, 0.0f, 50.0f, 50.0f);
    footswitch.setBoundsFloat (50.0f, 0.0f, 50.0f, 50.0f);

    // A snapshot paints the whole tree, so each child's paint runs once; while enabled, neither
    // hook may run.
    parent.createComponentSnapshot (parent.getLocalBounds());
    EXPECT_EQ (knob.calls + footswitch.calls, 0);

    // Only the parent is disabled, never the children directly, yet each child must run its
    // disabled hook exactly once.
    parent.setEnabled (false);
    parent.createComponentSnapshot (parent.getLocalBounds());
    EXPECT_EQ (knob.calls, 1);
    EXPECT_EQ (footswitch.calls, 1);
}

// The height of the painted (not fully transparent) part of a component.
int paintedHeight (juce::Component& component)
{
    // Paints the component alone and scans every pixel for the first and last rows with any alpha.
    const auto image = paintAlone (component);
    // With nothing painted, top stays at the image height and bottom at -1, so the result is minus
    // the height.
    int top = image.getHeight(), bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
    return bottom - top + 1;
}

// Above about 825 pixels of editor width the boxes outgrow the pictures; the pictures
// must keep growing with them, or the switch shrinks against the pedal face.
TEST (PedalControls, SwitchAndLedPicturesScaleWithTheirBoxBothWays)
{
    // Each scale starts again from the picture's own size, so both measurements compare against
    // the height at scale one; 2 pixels allow for rounding.
    OnLed led;
    SilverSwitch footswitch ("on button");
    // The off pictures' bounds give the natural size that the boxes are scaled from.
    const auto ledPicture = led.offImage.getBounds().toFloat();
    const auto switchPicture = footswitch.offImage.getBounds().toFloat();

    for (const float scale : { 0.5f, 2.0f })
    {
        led.setBoundsFloat (0.0f, 0.0f, ledPicture.getWidth(), ledPicture.getHeight());
        const auto ledAtOne = paintedHeight (led);
        led.setBoundsFloat (0.0f, 0.0f, scale * ledPicture.getWidth(), scale * ledPicture.getHeight());
        EXPECT_NEAR (paintedHeight (led), scale * static_cast<float> (ledAtOne), 2.0f) << scale;

        footswitch.setBoundsFloat (0.0f, 0.0f, switchPicture.getWidth(), switchPicture.getHeight());
        const auto switchAtOne = paintedHeight (footswitch);
        footswitch.setBoundsFloat (0.0f, 0.0f, scale * switchPicture.getWidth(), scale * switchPicture.getHeight());
        EXPECT_NEAR (paintedHeight (footswitch), scale * static_cast<float> (switchAtOne), 2.0f) << scale;
    }
}

// Renders the pedal at the default and the smallest size; with CORVANE_EDITOR_SNAPSHOTS
// set to a folder, the pictures are kept there for a look.
TEST (PedalPicture, LedAndKnobsShowInTheRenderedEditor)
{
    ScopedUserArea area ({ 0, 0, 1920, 1200 });
    TCProcessor processor;
    std::unique_ptr<TCEditor> editor (dynamic_cast<TCEditor*> (processor.createEditor()));
    const auto folder = juce::SystemStats::getEnvironmentVariable ("CORVANE_EDITOR_SNAPSHOTS", {});

    // Height is 1.6 times the width: 1000 pixels at width 625 and 432 at width 270.
    for (const auto width : { 625, 270 })
    {
        editor->setSize (width, static_cast<int> (1.6f * static_cast<float> (width)));
        auto& pedal = editor->mainSection;
        // Centres are turned into editor coordinates, where the snapshots are sampled.
        const auto ledCentre = editor->getLocalPoint (&pedal.onLed, pedal.onLed.getLocalBounds().getCentre());
        const auto knobCentre = editor->getLocalPoint (&pedal.trebleKnob, pedal.trebleKnob.getLocalBounds().getCentre());

        const auto lit = editor->createComponentSnapshot (editor->getLocalBounds());
        // The switch is turned off between the two snapshots and back on after them, leaving the
        // processor as it was for the next width.
        processor.valueTreeState.getParameter (ON_ID)->setValueNotifyingHost (0.0f);
        const auto dark = editor->createComponentSnapshot (editor->getLocalBounds());
        processor.valueTreeState.getParameter (ON_ID)->setValueNotifyingHost (1.0f);

        // The LED centre must be brighter by more than 0.2 when on, while the knob centre must
        // come out identical in both pictures.
        EXPECT_GT (lit.getPixelAt (ledCentre.x, ledCentre.y).getBrightness(),
                   dark.getPixelAt (ledCentre.x, ledCentre.y).getBrightness() + 0.2f)
            << width;
        EXPECT_EQ (lit.getPixelAt (knobCentre.x, knobCentre.y), dark.getPixelAt (knobCentre.x, knobCentre.y)) << width;

        if (folder.isNotEmpty())
        {
            for (const auto& [picture, name] : { std::pair { lit, "on" }, std::pair { dark, "off" } })
            {
                // Names follow width and state, such as editor_270_off.png.
                juce::File file (juce::File (folder).getChildFile ("editor_" + juce::String (width) + "_" + name + ".png"));
                // FileOutputStream appends to a file that exists, so the old picture is deleted
                // first.
                file.deleteFile();
                juce::FileOutputStream out (file);
                juce::PNGImageFormat().writeImageToStream (picture, out);
            }
        }
    }
}
} // namespace
