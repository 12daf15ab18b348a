// The stand-alone app's window against the machine it starts on: the screen's size and
// scale, missing audio devices, and the signals that end it from outside.
#include "tests/app/EditorLayout.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/StandaloneApp.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace
{
using PixelChecks::changedShare;

juce::String currentTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return juce::String (info->name()).replaceCharacter ('/', '-');
}

/** The resize corner's grip, just inside the window's bottom-right corner. */
juce::Point<int> resizeGrip (const StandaloneApp& app, int scale)
{
    return app.windowArea().getBottomRight() - juce::Point<int> (app.frameWidth() + 6 * scale, app.frameWidth() + 6 * scale);
}

struct Screen
{
    const char* name;
    int width, height, scale;
};

void PrintTo (const Screen& screen, std::ostream* stream)
{
    *stream << screen.name;
}

class LargestWindowTest : public ::testing::TestWithParam<Screen>
{
};

TEST_P (LargestWindowTest, StaysOnTheScreenAndItsCornerCanMakeItSmaller)
{
    const auto screen = GetParam();
    const auto screenArea = juce::Rectangle<int> (screen.width, screen.height);
    StandaloneApp app (currentTestName(), { screen.width, screen.height, screen.scale, true });
    ASSERT_TRUE (app.start()) << "the app's window did not appear";
    const auto started = app.windowArea();

    // As far towards the screen's bottom-right corner as a pointer goes.
    app.dragOnScreen (resizeGrip (app, screen.scale), screenArea.getBottomRight() - juce::Point<int> (1, 1));
    app.parkPointer();
    app.settledCapture (currentTestName() + "-largest");
    const auto largest = app.windowArea();

    EXPECT_TRUE (screenArea.contains (largest)) << largest.toString() << " on " << screenArea.toString();
    EXPECT_LE (largest.getHeight(), 0.95 * screen.height + screen.scale) << "the title bar and notice are left out of the cap";
    EXPECT_GE (largest.getHeight(), 0.95 * screen.height - 3 * screen.scale) << "not the largest size";
    EXPECT_GE (largest.getHeight(), started.getHeight());

    const auto grip = resizeGrip (app, screen.scale);
    app.dragOnScreen (grip, grip - juce::Point<int> (100, 100) * screen.scale);
    app.parkPointer();
    app.settledCapture (currentTestName() + "-smaller");

    EXPECT_LT (app.windowArea().getHeight(), largest.getHeight() - 50 * screen.scale) << "the corner no longer makes it smaller";
    EXPECT_TRUE (screenArea.contains (app.windowArea()));
    EXPECT_TRUE (app.isRunning());
}

INSTANTIATE_TEST_SUITE_P (Screens, LargestWindowTest,
                          ::testing::Values (Screen { "scale1", StandaloneApp::screenWidth, StandaloneApp::screenHeight, 1 },
                                             Screen { "scale2", 1920, 1200, 2 }),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST (StandaloneAppWithoutDevices, StartsWithoutJackOrAnyDeviceAndTheNoticeStaysAfterUnmuting)
{
    StandaloneApp app (currentTestName(), { StandaloneApp::screenWidth, StandaloneApp::screenHeight, 1, false });
    ASSERT_TRUE (app.start()) << "the app did not start without audio devices";
    app.parkPointer();
    const auto before = app.settledCapture (currentTestName() + "-before");

    const auto editor = EditorLayout (app.editorArea());
    const auto popup = editor.settingsPopup().toNearestInt() + app.editorArea().getPosition();
    app.click (editor.settingsButton().getCentre());
    app.parkPointer();
    const auto open = app.settledCapture (currentTestName() + "-settings",
                                          [&] (const auto& image) { return changedShare (before, image, popup) > 0.5; });
    ASSERT_GT (changedShare (before, open, popup), 0.5) << "no popup";

    // Unmuting takes the feedback warning away, but the notice stays: there is still no sound.
    app.click (editor.settingsMuteButton().getCentre());
    app.parkPointer();
    const auto unmuted = app.settledCapture (currentTestName() + "-unmuted");

    EXPECT_EQ (unmuted.getHeight(), open.getHeight()) << "the notice went though there is no device";
    EXPECT_TRUE (app.isRunning());
}

struct QuitSignal
{
    const char* name;
    int number;
};

void PrintTo (const QuitSignal& signal, std::ostream* stream)
{
    *stream << signal.name;
}

class QuitSignalTest : public ::testing::TestWithParam<QuitSignal>
{
};

/** The footswitch's value in the plug-in state the app saved, or nothing if there is none. */
std::optional<float> savedFootswitch (const juce::File& settingsFile)
{
    const auto settings = juce::parseXML (settingsFile);
    if (settings == nullptr)
        return std::nullopt;

    for (auto* value : settings->getChildWithTagNameIterator ("VALUE"))
    {
        if (value->getStringAttribute ("name") != "filterState")
            continue;

        juce::MemoryBlock chunk;
        chunk.fromBase64Encoding (value->getStringAttribute ("val"));
        const auto state = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
        if (auto* on = state != nullptr ? state->getChildByAttribute ("id", "on") : nullptr)
            return static_cast<float> (on->getDoubleAttribute ("value", -1.0));
    }
    return std::nullopt;
}

TEST_P (QuitSignalTest, SavesTheFootswitchQuitsCleanlyAndLeavesNoTemporaryFile)
{
    StandaloneApp app (currentTestName());
    ASSERT_TRUE (app.start()) << "the app's window did not appear";
    app.parkPointer();
    const auto before = app.settledCapture (currentTestName() + "-before");

    const auto pedal = EditorLayout (app.editorArea());
    const auto led = pedal.led().toNearestInt().reduced (1) + app.editorArea().getPosition();
    app.click (pedal.footswitch().getCentre());
    app.parkPointer();
    const auto off = app.settledCapture (currentTestName() + "-off",
                                         [&] (const auto& image) { return changedShare (before, image, led) > 0.2; });
    ASSERT_GT (changedShare (before, off, led), 0.2) << "the footswitch did not switch";

    const auto status = app.signalAndWait (GetParam().number, 20000);
    ASSERT_TRUE (status.has_value()) << "the app did not quit";
    EXPECT_TRUE (WIFEXITED (*status) && WEXITSTATUS (*status) == 0) << "not a clean exit: status " << *status;

    EXPECT_EQ (savedFootswitch (app.settingsFile()), 0.0f) << "the switched-off pedal was not saved";
    EXPECT_TRUE (app.settingsFile().loadFileAsString().contains ("audioSetup")) << "the audio set-up was not saved";
    EXPECT_EQ (app.settingsFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, "*_temp*").size(), 0);
}

INSTANTIATE_TEST_SUITE_P (Signals, QuitSignalTest,
                          ::testing::Values (QuitSignal { "SIGINT", SIGINT }, QuitSignal { "SIGTERM", SIGTERM },
                                             QuitSignal { "SIGHUP", SIGHUP }),
                          [] (const auto& test) { return std::string (test.param.name); });
} // namespace
