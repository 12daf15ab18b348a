// The stand-alone application: JUCE's plug-in holder in Velder's own window, and a clean,
// saving quit however the program is asked to end. Built into the stand-alone program only.
#include "framework/VelderProductHooks.h"
#include "framework/standalone/VelderQuitSignals.h"
#include "framework/standalone/VelderStandaloneWindow.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
// JUCE's XML reader reads the whole settings file and recurses once per nesting level, so a
// damaged or hostile file would crash or stall every start. A file the product says it
// could not have written is set aside unread; the app then starts as on its first run.
void setAsideUnreadableSettings (const juce::File& file)
{
    if (file.existsAsFile() && ! isReadableStandaloneSettings (file))
        file.moveFileTo (file.withFileExtension (".unreadable-settings"));
}

class VelderStandaloneApp : public juce::JUCEApplication
{
public:
    VelderStandaloneApp()
    {
        // Where JUCE's own stand-alone application keeps its settings, so they carry over.
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";
#endif
        appProperties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        quitSignals = std::make_unique<VelderQuitSignals> ([this] { systemRequestedQuit(); });
        setAsideUnreadableSettings (appProperties.getStorageParameters().getDefaultFile());
        mainWindow = std::make_unique<VelderStandaloneWindow> (getApplicationName(), appProperties.getUserSettings());
        mainWindow->setVisible (true);
    }

    void shutdown() override
    {
        mainWindow = nullptr;
        appProperties.saveIfNeeded();
        quitSignals = nullptr;
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->saveState();

        // Open dialogs close first; the quit then comes round again.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
            return;
        }

        quit();
    }

private:
    juce::ApplicationProperties appProperties;
    std::unique_ptr<VelderQuitSignals> quitSignals;
    std::unique_ptr<VelderStandaloneWindow> mainWindow;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new VelderStandaloneApp();
}
