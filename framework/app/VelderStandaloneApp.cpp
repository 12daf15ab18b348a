// The stand-alone application: JUCE's plug-in holder in Velder's own window, and a clean,
// saving quit however the program is asked to end. Built into the stand-alone program only.
#include "framework/app/RegularFile.h"
#include "framework/VelderProductHooks.h"
#include "framework/app/VelderQuitSignals.h"
#include "framework/app/VelderStandaloneWindow.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <iostream>

namespace
{
/** The file behind a settings link (kept in a dotfiles folder, say): JUCE saves by replacing
    the file it is given, which would turn the link into a file of its own. */
juce::File followLinks (juce::File file)
{
    for (int hops = 0; hops < 40 && file.isSymbolicLink(); ++hops)
        file = file.getLinkedTarget();
    return file;
}

/** The settings the app reads and saves. JUCE's XML reader reads the whole settings file
    and recurses once per nesting level, and JUCE's plug-in holder trusts the state's stated
    size, so a damaged or hostile file would crash or stall every start. A file the product
    says it could not have written is set aside unread, beside any set aside before, and
    the app starts as on its first run. What cannot be read safely and cannot be set aside
    (no regular file, or a folder the app may not write) is left alone: the app then keeps
    its settings in memory for this run only. */
std::unique_ptr<juce::PropertySet> openSettings (const juce::PropertiesFile::Options& options)
{
    const auto file = followLinks (options.getDefaultFile());
    if (file.exists() && ! isReadableStandaloneSettings (file))
    {
        const auto setAside = isRegularFile (file) && file.moveFileTo (file.withFileExtension (".unreadable-settings").getNonexistentSibling());
        if (! setAside)
        {
            std::cerr << JucePlugin_Name << ": cannot read " << file.getFullPathName() << " safely nor set it aside; the settings of this run will not be saved\n";
            return std::make_unique<juce::PropertySet>();
        }
    }
    return std::make_unique<juce::PropertiesFile> (file, options);
}

class VelderStandaloneApp : public juce::JUCEApplication
{
public:
    VelderStandaloneApp()
    {
        // Where JUCE's own stand-alone application keeps its settings, so they carry over.
        settingsOptions.applicationName = getApplicationName();
        settingsOptions.filenameSuffix = ".settings";
        settingsOptions.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
        settingsOptions.folderName = "~/.config";
#endif
    }

    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        quitSignals = std::make_unique<VelderQuitSignals> ([this] { systemRequestedQuit(); });
        settings = openSettings (settingsOptions);
        mainWindow = std::make_unique<VelderStandaloneWindow> (getApplicationName(), settings.get());
        mainWindow->setVisible (true);
    }

    void shutdown() override
    {
        mainWindow = nullptr;
        if (auto* file = dynamic_cast<juce::PropertiesFile*> (settings.get()))
            file->saveIfNeeded();
        settings = nullptr;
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
    juce::PropertiesFile::Options settingsOptions;
    std::unique_ptr<juce::PropertySet> settings;
    std::unique_ptr<VelderQuitSignals> quitSignals;
    std::unique_ptr<VelderStandaloneWindow> mainWindow;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new VelderStandaloneApp();
}
