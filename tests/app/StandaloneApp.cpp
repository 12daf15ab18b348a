#include "tests/app/StandaloneApp.h"

#include "tests/app/PixelChecks.h"

#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// Only a capture that never shows what a step expects waits this long. Under the
// sanitizers on a busy machine, a drag's eight resizes and repaints can take over 10 s.
constexpr auto settleTimeout = std::chrono::seconds (45);
constexpr auto captureInterval = std::chrono::milliseconds (40);
constexpr auto windowTitle = "Corvane";

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || a.getBounds() != b.getBounds())
        return false;

    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (first.getLinePointer (y), second.getLinePointer (y),
                         static_cast<size_t> (a.getWidth()) * static_cast<size_t> (first.pixelStride)) != 0)
            return false;
    return true;
}

std::string number (float value)
{
    return std::to_string (juce::roundToInt (value));
}

int parseShellValue (const std::string& output, const std::string& key)
{
    const juce::String text (output);
    const auto line = text.fromFirstOccurrenceOf ("\n" + juce::String (key) + "=", false, false);
    return line.isEmpty() ? -1 : line.upToFirstOccurrenceOf ("\n", false, false).getIntValue();
}
} // namespace

StandaloneApp::StandaloneApp (const juce::String& runName)
    : StandaloneApp (runName, Setup { screenWidth, screenHeight, 1, true })
{
}

StandaloneApp::StandaloneApp (const juce::String& runName, const Setup& setupToUse)
    : name (runName),
      setup (setupToUse),
      home (juce::File::createTempFile ("app-home"))
{
    home.createDirectory();
    if (setup.withAudioDevices)
        juce::File (CORVANE_SOURCE_DIR "/tests/standalone/null-devices.asoundrc").copyFileTo (home.getChildFile (".asoundrc"));
    screenshotFolder().createDirectory();
}

StandaloneApp::~StandaloneApp()
{
    app.reset();
    server.reset();
    home.deleteRecursively();
}

juce::File StandaloneApp::screenshotFolder()
{
    return juce::File (CORVANE_APP_SCREENSHOT_DIR);
}

bool StandaloneApp::start()
{
    const auto log = screenshotFolder().getChildFile (name + ".log");
    log.deleteFile();

    server = std::make_unique<PrivateXServer> (setup.screenWidth, setup.screenHeight, log.getFullPathName().toStdString());
    if (! server->isReady())
        return false;
    if (setup.desktopScale != 1)
        server->setDesktopScale (setup.desktopScale);

    auto appEnvironment = environment;
    appEnvironment.insert (appEnvironment.end(), { "DISPLAY=" + server->displayName(), "HOME=" + home.getFullPathName().toStdString() });
    app = std::make_unique<ChildProgram> (std::vector<std::string> { CORVANE_STANDALONE_APP }, appEnvironment,
                                          log.getFullPathName().toStdString());

    const auto found = runCommand ({ "xdotool", "search", "--sync", "--onlyvisible", "--name", std::string ("^") + windowTitle + "$" },
                                   server->displayName(), 20000);
    windowId = juce::String (found.output).upToFirstOccurrenceOf ("\n", false, false).trim().toStdString();
    if (! found.succeeded || windowId.empty())
        return false;

    window = readWindowArea();
    const auto editorWidth = window.getWidth() - 2 * frameWidth();
    // The editor's place under the bars is read once, from the size it opens at; later sizes
    // are measured against it, so a wrong height after a resize shows as a wrong ratio.
    editorTop = window.getHeight() - frameWidth() - static_cast<int> (1.6f * static_cast<float> (editorWidth));

    // A window mapped but not painted yet is one flat colour, and can stay so for a while on
    // a busy machine.
    return ! PixelChecks::isBlank (settledCapture (name + "-start", [] (const auto& image) { return ! PixelChecks::isBlank (image); }));
}

juce::Rectangle<int> StandaloneApp::readWindowArea()
{
    const auto geometry = runCommand ({ "xdotool", "getwindowgeometry", "--shell", windowId }, server->displayName(), 5000);
    const auto output = "\n" + geometry.output;
    return { parseShellValue (output, "X"), parseShellValue (output, "Y"),
             parseShellValue (output, "WIDTH"), parseShellValue (output, "HEIGHT") };
}

juce::Rectangle<int> StandaloneApp::editorArea() const
{
    return { frameWidth(), editorTop, window.getWidth() - 2 * frameWidth(), window.getHeight() - frameWidth() - editorTop };
}

juce::Point<int> StandaloneApp::onScreen (juce::Point<float> editorPoint) const
{
    return window.getPosition() + editorArea().getPosition() + editorPoint.toInt();
}

bool StandaloneApp::xdotool (const std::vector<std::string>& args, int timeoutMs)
{
    std::vector<std::string> command { "xdotool" };
    command.insert (command.end(), args.begin(), args.end());
    return runCommand (command, server->displayName(), timeoutMs).succeeded;
}

void StandaloneApp::click (juce::Point<float> editorPoint)
{
    const auto point = onScreen (editorPoint);
    // A hand rests on a point before pressing and holds the press a moment: JUCE 8 misses
    // a click sent in the same instant as the move to it.
    xdotool ({ "mousemove", "--sync", std::to_string (point.x), std::to_string (point.y),
               "sleep", "0.05", "mousedown", "1", "sleep", "0.05", "mouseup", "1" });
}

void StandaloneApp::chooseMenuItem (juce::Point<float> editorPoint)
{
    const auto point = onScreen (editorPoint);
    xdotool ({ "mousemove", "--sync", std::to_string (point.x), std::to_string (point.y), "sleep", "0.3", "click", "1" });
}

void StandaloneApp::drag (juce::Point<float> from, juce::Point<float> to)
{
    dragOnScreen (onScreen (from), onScreen (to));
}

void StandaloneApp::pressAndMove (juce::Point<float> from, juce::Point<float> to)
{
    const auto start = onScreen (from);
    xdotool ({ "mousemove", "--sync", std::to_string (start.x), std::to_string (start.y), "sleep", "0.05", "mousedown", "1" });
    moveHeld (from, to);
}

void StandaloneApp::moveHeld (juce::Point<float> from, juce::Point<float> to)
{
    const auto start = onScreen (from).toFloat();
    const auto end = onScreen (to).toFloat();
    std::vector<std::string> steps;
    constexpr int stepCount = 8;
    for (int step = 1; step <= stepCount; ++step)
    {
        const auto point = start + (end - start) * (static_cast<float> (step) / stepCount);
        steps.insert (steps.end(), { "sleep", "0.02", "mousemove", "--sync", number (point.x), number (point.y) });
    }
    xdotool (steps);
}

void StandaloneApp::releaseButton()
{
    xdotool ({ "sleep", "0.05", "mouseup", "1" });
}

void StandaloneApp::pressKeys (const std::vector<std::string>& keys)
{
    std::vector<std::string> command { "windowfocus", "--sync", windowId, "key", "--delay", "80" };
    command.insert (command.end(), keys.begin(), keys.end());
    xdotool (command);
}

std::optional<int> StandaloneApp::signalAndWait (int signalNumber, int timeoutMs)
{
    return app != nullptr ? app->signalAndWait (signalNumber, timeoutMs) : std::nullopt;
}

void StandaloneApp::dragOnScreen (juce::Point<int> from, juce::Point<int> to)
{
    const auto start = from.toFloat();
    const auto end = to.toFloat();
    std::vector<std::string> steps { "mousemove", "--sync", number (start.x), number (start.y), "sleep", "0.05", "mousedown", "1" };

    // A hand moves through the points between, and JUCE sees each of them.
    constexpr int stepCount = 8;
    for (int step = 1; step <= stepCount; ++step)
    {
        const auto point = start + (end - start) * (static_cast<float> (step) / stepCount);
        steps.insert (steps.end(), { "sleep", "0.02", "mousemove", "--sync", number (point.x), number (point.y) });
    }
    steps.insert (steps.end(), { "sleep", "0.05", "mouseup", "1" });
    xdotool (steps);
}

// JUCE's X11 repaint timer looks for its shared-memory completion events with
// XCheckTypedWindowEvent, which moves everything waiting on the connection into Xlib's
// queue; the pointer events among them then wait there until something new arrives on the
// socket. A slow (sanitized) app can thus stop halfway through a drag that has ended. A
// property change the window listens to, its unchanged title, brings them in.
void StandaloneApp::wakeEventLoop()
{
    xdotool ({ "set_window", "--name", windowTitle, windowId });
}

void StandaloneApp::parkPointer()
{
    xdotool ({ "mousemove", "--sync", "1", "1" });
}

juce::Image StandaloneApp::settledCapture (const juce::String& screenshotName,
                                           const std::function<bool (const juce::Image&)>& isExpected)
{
    const auto deadline = Clock::now() + settleTimeout;
    auto area = readWindowArea();
    juce::Image previous, current;
    int unchangedCaptures = 0;

    // Settled means the same picture three times running: an app slowed down by a busy
    // machine can pause between the repaints of one change.
    for (;;)
    {
        std::this_thread::sleep_for (captureInterval);
        previous = current;
        current = server->capture (area);
        unchangedCaptures = samePixels (previous, current) ? unchangedCaptures + 1 : 0;

        if (Clock::now() > deadline)
            break;

        // A steady picture of an area the window has since left proves nothing: the app
        // may have finished resizing after the area was read. Read it again and go on.
        if (unchangedCaptures >= 2)
        {
            const auto latest = readWindowArea();
            if (latest != area)
            {
                area = latest;
                unchangedCaptures = 0;
                current = {};
                continue;
            }

            if (! isExpected || isExpected (current))
                break;

            wakeEventLoop();
        }
    }

    window = area;

    juce::FileOutputStream stream (screenshotFolder().getChildFile (screenshotName + ".png"));
    if (stream.openedOk())
    {
        stream.setPosition (0);
        stream.truncate();
        juce::PNGImageFormat().writeImageToStream (current, stream);
    }
    return current;
}
