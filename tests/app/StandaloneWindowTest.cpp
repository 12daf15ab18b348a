// The stand-alone app's window against the machine it starts on: the screen's size and
// scale, missing audio devices, and the signals that end it from outside.
#include "tests/app/EditorLayout.h"
#include "tests/app/PixelChecks.h"
#include "tests/app/StandaloneApp.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace
{
using PixelChecks::changedShare;

// Builds the name used for the app and its captures. For a parameterised test gtest reports names
// such as "StaysOnTheScreenAndItsCornerCanMakeItSmaller/scale2", and replacing '/' gives
// "…-scale2", so the name stays one path part.
juce::String currentTestName()
{
    // current_test_info() is null outside a running test, so this may only be called from a test
    // body.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return juce::String (info->name()).replaceCharacter ('/', '-');
}

/** The resize corner's grip, just inside the window's bottom-right corner. */
juce::Point<int> resizeGrip (const StandaloneApp& app, int scale)
{
    // The grip sits frameWidth plus six scaled pixels in from both the right and bottom edges.
    // With a frame width of 4 at scale 2, that is 16 pixels up and left of the corner.
    return app.windowArea().getBottomRight() - juce::Point<int> (app.frameWidth() + 6 * scale, app.frameWidth() + 6 * scale);
}

// A screen to start the app on, in pixels, with its scale factor; name labels the test instance.
struct Screen
{
    const char* name;
    int width, height, scale;
};

// Lets gtest print the parameter by its name rather than as raw bytes.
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
    // Kept so the largest size can be checked against the size the app opened at.
    const auto started = app.windowArea();

    // As far towards the screen's bottom-right corner as a pointer goes.
    app.dragOnScreen (resizeGrip (app, screen.scale), screenArea.getBottomRight() - juce::Point<int> (1, 1));
    app.parkPointer();
    // Waiting for the expected picture also wakes a slow app whose pointer events are stuck.
    const auto capped = static_cast<int> (0.95 * screen.height - 3 * screen.scale);
    app.settledCapture (currentTestName() + "-largest",
                        [capped] (const juce::Image& picture) { return picture.getHeight() >= capped; });
    const auto largest = app.windowArea();

    // The whole window, frame included, must stay on the screen, not just the dragged corner.
    EXPECT_TRUE (screenArea.contains (largest)) << largest.toString() << " on " << screenArea.toString();
    // Together with the next check, the height must lie in a narrow band around 95% of the screen;
    // at scale 2 that is 1134 to 1142.
    EXPECT_LE (largest.getHeight(), 0.95 * screen.height + screen.scale) << "the title bar and notice are left out of the cap";
    EXPECT_GE (largest.getHeight(), 0.95 * screen.height - 3 * screen.scale) << "not the largest size";
    EXPECT_GE (largest.getHeight(), started.getHeight());

    // Measured again from the enlarged window, because the corner has moved.
    const auto grip = resizeGrip (app, screen.scale);
    // Drags up and left by 100 pixels per scale unit, so 200 at scale 2.
    app.dragOnScreen (grip, grip - juce::Point<int> (100, 100) * screen.scale);
    app.parkPointer();
    // Only 50 scaled pixels of shrinking are required out of the 100 dragged.
    const auto smaller = largest.getHeight() - 50 * screen.scale;
    app.settledCapture (currentTestName() + "-smaller",
                        [smaller] (const juce::Image& picture) { return picture.getHeight() < smaller; });

    EXPECT_LT (app.windowArea().getHeight(), smaller) << "the corner no longer makes it smaller";
    EXPECT_TRUE (screenArea.contains (app.windowArea()));
    EXPECT_TRUE (app.isRunning());
}

// Runs once on the app's default screen at scale 1 and once on a 1920 × 1200 screen at scale 2.
// The name lambda makes both the test names and the capture names differ.
INSTANTIATE_TEST_SUITE_P (Screens, LargestWindowTest,
                          ::testing::Values (Screen { "scale1", StandaloneApp::screenWidth, StandaloneApp::screenHeight, 1 },
                                             Screen { "scale2", 1920, 1200, 2 }),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST (StandaloneAppWithoutDevices, StartsWithoutJackOrAnyDeviceAndTheNoticeStaysAfterUnmuting)
{
    // The last option is false here, unlike in the largest-window test.
    StandaloneApp app (currentTestName(), { StandaloneApp::screenWidth, StandaloneApp::screenHeight, 1, false });
    ASSERT_TRUE (app.start()) << "the app did not start without audio devices";
    app.parkPointer();
    // The reference picture against which the popup area's change is measured.
    const auto before = app.settledCapture (currentTestName() + "-before");

    const auto editor = EditorLayout (app.editorArea());
    // The popup rectangle is moved by the editor's position into the picture's coordinates. The
    // click below, by contrast, takes editor coordinates unchanged.
    const auto popup = editor.settingsPopup().toNearestInt() + app.editorArea().getPosition();
    app.click (editor.settingsButton().getCentre());
    app.parkPointer();
    const auto open = app.settledCapture (currentTestName() + "-settings",
                                          [&] (const auto& image) { return changedShare (before, image, popup) > 0.5; });
    // Repeats the predicate's test on the returned picture, so a capture that comes back without
    // the popup fails here.
    ASSERT_GT (changedShare (before, open, popup), 0.5) << "no popup";

    // Unmuting takes the feedback warning away, but the notice stays: there is still no sound.
    app.click (editor.settingsMuteButton().getCentre());
    app.parkPointer();
    // There is no predicate, since only the picture's height is compared.
    const auto unmuted = app.settledCapture (currentTestName() + "-unmuted");

    // The notice strip is part of the window, so equal picture heights mean it is still there.
    EXPECT_EQ (unmuted.getHeight(), open.getHeight()) << "the notice went though there is no device";
    EXPECT_TRUE (app.isRunning());
}

/** The app's settings file, asking for JACK's system ports with the input unmuted, so that
    the notice shows only when no device is open. */
void writeJackSettings (const juce::File& file)
{
    // The folder may not exist yet, and save() needs it to write the file.
    file.getParentDirectory().createDirectory();
    juce::PropertiesFile::Options options;
    options.applicationName = "Corvane";
    options.filenameSuffix = ".settings";
    // The file is given explicitly, so the options above do not pick its location.
    juce::PropertiesFile settings (file, options);
    // The device set-up is stored as XML under the "audioSetup" key, with JACK as the device type
    // and its "system" device as the output.
    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", "JACK");
    setup.setAttribute ("audioOutputDeviceName", "system");
    settings.setValue ("audioSetup", &setup);
    settings.setValue ("shouldMuteInput", false);
    // A fatal assertion here only leaves this helper; the calling test carries on after the
    // failure is recorded.
    ASSERT_TRUE (settings.save());
}

TEST (StandaloneAppWithJack, SaysSoWhenTheServerStopsAndReconnectsWhenItIsBack)
{
    // A JACK server of the test's own, on the dummy backend, that no other program talks to.
    const auto server = "JACK_DEFAULT_SERVER=corvane-app-" + std::to_string (juce::Time::currentTimeMillis());
    // Each call starts a fresh jackd with the test's server name in its environment. The test
    // relies on dropping the returned pointer to stop the server again.
    const auto startServer = [&server] {
        return std::make_unique<ChildProgram> (std::vector<std::string> { "jackd", "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "256" },
                                               std::vector<std::string> { server });
    };
    // The ports on the server and what they are connected to, as JACK lists them.
    const auto ports = [&server] { return juce::String (runCommand ({ "env", server, "jack_lsp", "-c" }, {}, 5000).output); };
    // The dummy backend provides system:playback_1, so its presence means the server accepts
    // clients.
    const auto serverUp = [&ports] { return ports().contains ("system:playback_1"); };
    const auto appConnected = [&ports] {
        // A leading "\n" lets the app's port match even on the first line. jack_lsp indents
        // connections under their port, so after trimming, the first connection must be
        // system:playback_1. A missing port leaves an empty string and false.
        return ("\n" + ports()).fromFirstOccurrenceOf ("\nCorvane:out_1\n", false, false).trimStart().startsWith ("system:playback_1");
    };
    // Polls up to 100 times, sleeping 100 ms after each failed try (about ten seconds in all).
    // Returns true on the first success.
    const auto waitFor = [] (const std::function<bool()>& condition) {
        for (int tries = 0; tries < 100; ++tries, juce::Thread::sleep (100))
            if (condition())
                return true;
        return false;
    };

    auto jack = startServer();
    ASSERT_TRUE (waitFor (serverUp)) << "the JACK server did not start";
    // The server name must be added before start() so the app's process gets it.
    StandaloneApp app (currentTestName());
    app.environment.push_back (server);
    // Written before start() so the app reads it on launch.
    writeJackSettings (app.settingsFile());
    ASSERT_TRUE (app.start()) << "the app's window did not appear";
    ASSERT_TRUE (waitFor (appConnected)) << "the app did not connect to the JACK server:\n"
                                         << ports();
    app.parkPointer();

    // The notice is a light strip right under the title bar, where the editor is dark.
    const auto noticeShows = [] (const juce::Image& picture) {
        // Compares the mean brightness of a 250 × 16 strip at (10, 34) against 0.7.
        return PixelChecks::meanBrightness (picture, { 10, 34, 250, 16 }) > 0.7;
    };
    EXPECT_FALSE (noticeShows (app.settledCapture (currentTestName() + "-playing")));

    // Stops the server while the app keeps running.
    jack = nullptr;
    // Passing noticeShows as the predicate waits for the notice to appear.
    EXPECT_TRUE (noticeShows (app.settledCapture (currentTestName() + "-server-stopped", noticeShows)))
        << "no notice after the server stopped";

    // A new server under the same name, which the app must find again by itself.
    jack = startServer();
    EXPECT_TRUE (waitFor (appConnected)) << "the app did not come back to the restarted server:\n"
                                         << ports();
    // The predicate is inverted, so the capture waits for the notice to go.
    EXPECT_FALSE (noticeShows (app.settledCapture (currentTestName() + "-server-back", [&] (const auto& p) { return ! noticeShows (p); })))
        << "the notice stayed";
    EXPECT_TRUE (app.isRunning());
}

// One way to reach the settings. firstClick maps the window's area to a point, and opensMenu says
// whether a menu item must be clicked next.
struct WayIn
{
    const char* name;
    juce::Point<int> (*firstClick) (juce::Rectangle<int> window); // in window coordinates
    bool opensMenu;
};

void PrintTo (const WayIn& way, std::ostream* stream)
{
    *stream << way.name;
}

class WayInTest : public ::testing::TestWithParam<WayIn>
{
};

// Both lie outside the editor: the title bar's Options menu and the notice strip's button.
TEST_P (WayInTest, OpensTheStyledSettingsPopup)
{
    StandaloneApp app (currentTestName());
    ASSERT_TRUE (app.start()) << "the app's window did not appear";
    app.parkPointer();
    const auto before = app.settledCapture (currentTestName() + "-before");
    const auto editorOrigin = app.editorArea().getPosition();
    // app.click takes editor coordinates, so points measured from the window's top-left are
    // shifted back by the editor's origin. With the editor at (4, 30), the window point (38, 15)
    // becomes (34, −15).
    const auto clickInWindow = [&] (juce::Point<int> point) { app.click ((point - editorOrigin).toFloat()); };

    // The window's area is passed so a point can be measured from its right edge.
    const auto first = GetParam().firstClick (app.windowArea());
    clickInWindow (first);

    if (GetParam().opensMenu)
    {
        // The menu drops below the button; its first item is the audio settings.
        const auto menuTop = juce::Rectangle<int> (first.x - 20, first.y + 12, 120, 20);
        const auto menu = app.settledCapture (currentTestName() + "-menu",
                                              [&] (const auto& image) { return changedShare (before, image, menuTop) > 0.3; });
        ASSERT_GT (changedShare (before, menu, menuTop), 0.3) << "no menu";
        clickInWindow (menuTop.getCentre());
    }

    app.parkPointer();
    const auto editor = EditorLayout (app.editorArea());
    // Moved into window coordinates to match the captures.
    const auto popup = editor.settingsPopup().toNearestInt() + editorOrigin;
    const auto open = app.settledCapture (currentTestName() + "-open",
                                          [&] (const auto& image) { return changedShare (before, image, popup) > 0.5; });

    EXPECT_GT (changedShare (before, open, popup), 0.5) << "the styled popup did not open";
    EXPECT_EQ (open.getBounds(), before.getBounds()) << "the window changed: JUCE's dialog?";

    // The popup's own background, as the SETTINGS button's popup shows it.
    const auto margin = editor.settingsPopup();
    // A point 1.5% of the popup's width in from its left edge, at its vertical centre. For a popup
    // 400 wide at x 50, that gives x 56 before the editor offset.
    const auto spot = juce::Point<float> (margin.getX() + 0.015f * margin.getWidth(), margin.getCentreY()).toInt() + editorOrigin;
    EXPECT_EQ (open.getPixelAt (spot.x, spot.y), juce::Colour (0xff1e1e1e));
}

INSTANTIATE_TEST_SUITE_P (
    WaysIn, WayInTest,
    ::testing::Values (WayIn { "optionsMenu", [] (juce::Rectangle<int>) { return juce::Point<int> (38, 15); }, true },
                       WayIn { "noticeButton", [] (juce::Rectangle<int> window) { return juce::Point<int> (window.getWidth() - StandaloneApp::windowBorder - 40, 45); }, false }),
    [] (const auto& test) { return std::string (test.param.name); });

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
    // Null when the file is missing or unparsable, giving nothing.
    const auto settings = juce::parseXML (settingsFile);
    if (settings == nullptr)
        return std::nullopt;

    // The settings file keeps each property as a VALUE element with name and val attributes.
    for (auto* value : settings->getChildWithTagNameIterator ("VALUE"))
    {
        if (value->getStringAttribute ("name") != "filterState")
            continue;

        juce::MemoryBlock chunk;
        // The plug-in state is stored as base64 of JUCE's binary XML form. getXmlFromBinary
        // returns null if the bytes are not in that form.
        chunk.fromBase64Encoding (value->getStringAttribute ("val"));
        const auto state = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
        // The first filterState with an "on" parameter decides the result. A missing value reads
        // as −1, so it can never pass for 0.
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
    // The LED rectangle is shrunk by one pixel on each side and moved into window coordinates.
    const auto led = pedal.led().toNearestInt().reduced (1) + app.editorArea().getPosition();
    app.click (pedal.footswitch().getCentre());
    app.parkPointer();
    // At least 20% of the LED's pixels must change for the switch to count as toggled.
    const auto off = app.settledCapture (currentTestName() + "-off",
                                         [&] (const auto& image) { return changedShare (before, image, led) > 0.2; });
    ASSERT_GT (changedShare (before, off, led), 0.2) << "the footswitch did not switch";

    // An empty result means the app had not ended when the wait ran out.
    const auto status = app.signalAndWait (GetParam().number, 20000);
    ASSERT_TRUE (status.has_value()) << "the app did not quit";
    // WIFEXITED is false for a process killed by the signal. Exit code 0 therefore shows the app
    // handled the signal and returned normally.
    EXPECT_TRUE (WIFEXITED (*status) && WEXITSTATUS (*status) == 0) << "not a clean exit: status " << *status;

    // An empty optional never equals 0.0f, so a missing state fails too.
    EXPECT_EQ (savedFootswitch (app.settingsFile()), 0.0f) << "the switched-off pedal was not saved";
    EXPECT_TRUE (app.settingsFile().loadFileAsString().contains ("audioSetup")) << "the audio set-up was not saved";
    // Searches only the settings folder itself, not its subfolders.
    EXPECT_EQ (app.settingsFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, "*_temp*").size(), 0);
}

INSTANTIATE_TEST_SUITE_P (Signals, QuitSignalTest,
                          ::testing::Values (QuitSignal { "SIGINT", SIGINT }, QuitSignal { "SIGTERM", SIGTERM },
                                             QuitSignal { "SIGHUP", SIGHUP }),
                          [] (const auto& test) { return std::string (test.param.name); });
} // namespace
