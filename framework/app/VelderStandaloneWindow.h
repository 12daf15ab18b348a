#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class VelderDeviceReconnector;

namespace juce
{
class StandalonePluginHolder;
}

/** The stand-alone application's window: the plug-in's editor under a title bar with an
    Options menu and a notice strip, around JUCE's plug-in holder (which owns the processor,
    the audio devices and the mute-input value), which reopens the audio device after it
    went away (VelderDeviceReconnector). Every way to the audio settings (the editor's
    SETTINGS button, the notice's button, the Options menu) opens the editor's own settings
    popup. The whole window, chrome included, stays within the display. */
class VelderStandaloneWindow : public juce::DocumentWindow
    , private juce::Timer
{
public:
    /** settings may be null; the window does not own them. */
    VelderStandaloneWindow (const juce::String& title, juce::PropertySet* settings);
    ~VelderStandaloneWindow() override;

    juce::StandalonePluginHolder& getHolder() const { return *holder; }

    /** Writes the plug-in state, the audio set-up and the window position into the settings. */
    void saveState();

    /** Opens the audio and MIDI settings. */
    void openSettings();

    /** The Options menu's items, as the menu numbers them. */
    enum MenuItem
    {
        audioSettingsItem = 1,
        saveStateItem,
        loadStateItem,
        resetItem
    };
    void handleMenuResult (int item);

    /** The notice strip's text, empty while it is hidden. */
    juce::String getNotice() const;

    /** The notice strip's button, for tests. */
    juce::Button* getNoticeButton() const;

    void closeButtonPressed() override;
    void resized() override;

    juce::TextButton optionsButton { "Options" };

private:
    class Content;
    class Constrainer;

    Content* getContent() const;
    void updateContent();
    void showOptionsMenu();
    void resetToDefaultState();
    void placeOnScreen();

    /** Moves the window back inside the display's usable area after it has grown past it. */
    void keepOnScreen();

    /** The same once the mouse is up: moving a window while its corner is dragged would
        move the corner away under the pointer. */
    void keepOnScreenOnceReleased();
    void timerCallback() override;

    std::unique_ptr<juce::StandalonePluginHolder> holder;
    std::unique_ptr<VelderDeviceReconnector> reconnector;
    std::unique_ptr<Constrainer> constrainer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderStandaloneWindow)
};
