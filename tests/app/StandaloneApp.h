#pragma once

#include "tests/app/ChildProgram.h"
#include "tests/app/PrivateXServer.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

/** The built stand-alone application on a private X screen, played with real pointer
    events (xdotool, through the X test extension) and seen through screen captures. Its
    home folder is fresh for every run, holding only the ALSA null devices, so no saved
    window position, plug-in state or audio set-up carries over from an earlier run. */
class StandaloneApp
{
public:
    static constexpr int screenWidth = 1280;
    static constexpr int screenHeight = 1024;

    /** Frame that JUCE's resizable document window draws on every side of its content. */
    static constexpr int windowBorder = 4;

    /** What a test may change about the machine the app starts on. */
    struct Setup
    {
        int screenWidth, screenHeight;
        int desktopScale; // as a desktop's display settings set it (XSETTINGS)
        bool withAudioDevices; // false: a home without the ALSA null devices
    };

    explicit StandaloneApp (const juce::String& runName);
    StandaloneApp (const juce::String& runName, const Setup& setup);
    ~StandaloneApp();

    /** Starts the app and waits until its window is mapped and painted. */
    bool start();

    /** Further "NAME=value" entries for the app's environment, set before start(). */
    std::vector<std::string> environment;

    /** The app window's area on the screen as of the last settled capture: it changes only
        through what the test does, and every step ends with such a capture. */
    juce::Rectangle<int> windowArea() const { return window; }

    /** The editor inside the window, in window coordinates: the window's content is the
        editor under JUCE's title and notification bars, so it fills the window's width
        between the frames and keeps the editor's 1.6 height over width. */
    juce::Rectangle<int> editorArea() const;

    /** Editor coordinates to screen coordinates. */
    juce::Point<int> onScreen (juce::Point<float> editorPoint) const;

    void click (juce::Point<float> editorPoint);

    /** Picks the item at an editor point of an open pop-up menu: JUCE's menus take a click
        after the pointer has rested on the item, and miss one whose press is held briefly. */
    void chooseMenuItem (juce::Point<float> editorPoint);

    /** Presses at one editor point, moves in steps to another and releases there. */
    void drag (juce::Point<float> from, juce::Point<float> to);

    /** The same between two points of the screen. */
    void dragOnScreen (juce::Point<int> from, juce::Point<int> to);

    /** Presses at one editor point and moves in steps to another, still holding the button;
        moveHeld goes on from there, releaseButton lets go. */
    void pressAndMove (juce::Point<float> from, juce::Point<float> to);
    void moveHeld (juce::Point<float> from, juce::Point<float> to);
    void releaseButton();

    /** Types keys (xdotool names: "Tab", "Up", "Escape") into the app's window. */
    void pressKeys (const std::vector<std::string>& keys);

    /** JUCE's frame around the window's content, in screen pixels at the desktop scale. */
    int frameWidth() const { return windowBorder * setup.desktopScale; }

    /** Sends the app a signal and waits for it to end: its waitpid status, or nothing if
        it still runs after timeoutMs. */
    std::optional<int> signalAndWait (int signalNumber, int timeoutMs);

    /** The app's settings file in its fresh home folder, and that folder. */
    juce::File settingsFile() const { return home.getChildFile (".config/Corvane.settings"); }

    /** Puts the pointer outside the window, where it hovers over nothing of the app's. */
    void parkPointer();

    /** The window's pixels once they have stopped changing and satisfy the condition (or
        after the timeout, for the test to fail on); saved as a named screenshot. */
    juce::Image settledCapture (const juce::String& screenshotName,
                                const std::function<bool (const juce::Image&)>& isExpected = {});

    bool isRunning() { return app != nullptr && app->isRunning(); }

    /** Where screenshots go; they stay after the run as test artefacts. */
    static juce::File screenshotFolder();

private:
    bool xdotool (const std::vector<std::string>& args, int timeoutMs = 5000);
    juce::Rectangle<int> readWindowArea();
    void wakeEventLoop();

    juce::String name;
    Setup setup;
    juce::File home;
    std::unique_ptr<PrivateXServer> server;
    std::unique_ptr<ChildProgram> app;
    std::string windowId;
    juce::Rectangle<int> window;
    int editorTop = 0;
};
