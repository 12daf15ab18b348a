// The app reads its settings file at every start, and JUCE's plug-in holder restores the
// plug-in's state chunk from it. Neither a chunk the plug-in refuses nor a settings file the
// app cannot read safely keeps the app from starting: it starts with its window, as on a
// first run, and destroys no file on the way.
#include "tests/app/StandaloneApp.h"
#include "tests/support/ChunkFixtures.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace ChunkFixtures;

/** The app's settings file, holding the chunk as the app saves it. */
void writeSettings (const juce::File& file, const juce::MemoryBlock& chunk)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Corvane";
    options.filenameSuffix = ".settings";
    juce::PropertiesFile settings (file, options);
    settings.setValue ("filterState", chunk.toBase64Encoding());
    ASSERT_TRUE (settings.save());
}

/** A settings file holding the given text as the value of the plug-in's state. */
void writeStateText (const juce::File& file, const juce::String& state)
{
    file.replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?> <PROPERTIES><VALUE name="filterState" val=")" + state + R"("/></PROPERTIES>)");
}

juce::String nestedSettings()
{
    return R"(<?xml version="1.0" encoding="UTF-8"?> <PROPERTIES>)" + nested (30000) + "</PROPERTIES>";
}

/** A folder whose entries no one may change, root included (the tests may run as root). */
void makeUnchangeable (const juce::File& folder, bool unchangeable)
{
    const auto path = folder.getFullPathName().toStdString();
    if (geteuid() == 0)
    {
        ASSERT_EQ (std::system (("chattr " + std::string (unchangeable ? "+i" : "-i") + " '" + path + "'").c_str()), 0);
    }
    else
    {
        std::filesystem::permissions (path, unchangeable ? std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec : std::filesystem::perms::owner_all);
    }
}

struct SettingsFile
{
    const char* name;
    std::function<void (const juce::File&)> write;
    bool restored;
    const char* setAsideAs; // the file in the settings folder that then holds the old file
    std::function<void (const juce::File&)> checkAfterQuit = {};
};

void PrintTo (const SettingsFile& settings, std::ostream* stream)
{
    *stream << settings.name;
}

class HostileSettings : public ::testing::TestWithParam<SettingsFile>
{
};

TEST_P (HostileSettings, AppStartsWithItsWindowAndTheStateOnlyIfItIsGood)
{
    StandaloneApp app (juce::String ("HostileSettings-") + GetParam().name);
    const auto settings = app.settingsFile();
    settings.getParentDirectory().createDirectory();
    GetParam().write (settings);

    // What the folder holds besides the settings file (which the app may save at any time).
    const auto others = [&settings] {
        auto count = 0;
        for (const auto& entry : settings.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false))
            count += entry != settings && ! entry.getFileName().contains ("_temp") ? 1 : 0;
        return count;
    };
    const auto before = others();

    // A settings file as a named pipe without a writer kept the app from starting at all.
    const auto started = app.start();
    makeUnchangeable (settings.getParentDirectory(), false);
    ASSERT_TRUE (started) << "the app's window did not appear";
    EXPECT_TRUE (app.isRunning());

    // A restored chunk opens the editor 800 pixels high; without one it opens at its default,
    // 90 % of this 1024-pixel screen.
    EXPECT_EQ (std::abs (app.editorArea().getHeight() - 800) <= 2, GetParam().restored) << app.editorArea().toString();
    const auto* setAsideAs = GetParam().setAsideAs;
    const auto folder = settings.getParentDirectory();
    EXPECT_EQ (others(), before + (*setAsideAs != 0 ? 1 : 0));
    if (*setAsideAs != 0)
    {
        EXPECT_TRUE (folder.getChildFile (setAsideAs).existsAsFile()) << setAsideAs;
    }

    if (GetParam().checkAfterQuit)
    {
        ASSERT_TRUE (app.signalAndWait (SIGTERM, 20000).has_value()) << "the app did not quit";
        GetParam().checkAfterQuit (settings);
    }
}

// A good chunk shows that the app reads the file. The plug-in refuses a chunk that nests
// 30,000 deep; the app sets aside a settings file that does so itself, or is far larger than
// any it writes. Each of these crashed the app or stalled it for seconds at every start.
INSTANTIATE_TEST_SUITE_P (
    SettingsFiles, HostileSettings,
    ::testing::Values (SettingsFile { "goodChunk", [] (const juce::File& file) { writeSettings (file, chunkOf (document (""))); }, true, "" },
                       SettingsFile { "chunkNested30000", [] (const juce::File& file) { writeSettings (file, chunkOf (document (nested (30000)))); }, false, "" },
                       SettingsFile { "fileNested30000", [] (const juce::File& file) { file.replaceWithText (nestedSettings()); }, false, "Corvane.unreadable-settings" },
                       SettingsFile { "file140MB", [] (const juce::File& file) {
                                         // What a 100 MB chunk takes in base 64; sparse, so the test writes none of it.
                                         file.replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?> <PROPERTIES><VALUE name="filterState" val=")");
                                         std::filesystem::resize_file (file.getFullPathName().toStdString(), 140u << 20);
                                     },
                                      false, "Corvane.unreadable-settings" },
                       // JUCE's plug-in holder took the stated size of its state as unsigned:
                       // std::bad_alloc at every start.
                       SettingsFile { "stateOfNegativeSize", [] (const juce::File& file) { writeStateText (file, "-5.AAAA"); }, false, "Corvane.unreadable-settings" }, SettingsFile { "stateOf4294967295Bytes", [] (const juce::File& file) { writeStateText (file, "4294967295.AAAA"); }, false, "Corvane.unreadable-settings" }, SettingsFile { "stateAsText", [] (const juce::File& file) { file.replaceWithText (R"(<PROPERTIES><VALUE name="filterState">-5.AAAA</VALUE></PROPERTIES>)"); }, false, "Corvane.unreadable-settings" },
                       // Opening a pipe waits for a writer. It is no file the app wrote, and is
                       // left as it is.
                       SettingsFile { "namedPipe", [] (const juce::File& file) { ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0); }, false, "", [] (const juce::File& file) { EXPECT_TRUE (std::filesystem::is_fifo (file.getFullPathName().toStdString())); } },
                       // Files set aside before stay, as does whatever else holds their name.
                       SettingsFile { "earlierFilesSetAside", [] (const juce::File& file) {
                                         file.withFileExtension (".unreadable-settings").replaceWithText ("earlier");
                                         file.replaceWithText (nestedSettings()); }, false, "Corvane(2).unreadable-settings", [] (const juce::File& file) { EXPECT_EQ (file.withFileExtension (".unreadable-settings").loadFileAsString(), "earlier"); } }, SettingsFile { "folderInTheWay", [] (const juce::File& file) {
                                                                                                                                                                                                                                                                                        file.withFileExtension (".unreadable-settings").createDirectory();
                                                                                                                                                                                                                                                                                        file.replaceWithText (nestedSettings());
                                                                                                                                                                                                                                                                                    },
                                                                                                                                                                                                                                                                                     false, "Corvane(2).unreadable-settings" },
                       // When the file cannot be set aside, it is not read either (JUCE's reader
                       // overflowed its stack on it at every start) and stays as it was.
                       SettingsFile { "folderTheAppMayNotChange", [] (const juce::File& file) {
                                         file.replaceWithText (nestedSettings());
                                         makeUnchangeable (file.getParentDirectory(), true); }, false, "", [] (const juce::File& file) { EXPECT_EQ (file.loadFileAsString(), nestedSettings()); } },
                       // A link to the settings stays a link; the file it leads to is saved.
                       SettingsFile { "link", [] (const juce::File& file) {
                                         const auto target = file.getParentDirectory().getParentDirectory().getChildFile ("dotfiles/corvane.xml");
                                         target.getParentDirectory().createDirectory();
                                         writeSettings (target, chunkOf (document ("")));
                                         ASSERT_TRUE (target.createSymbolicLink (file, true)); }, true, "", [] (const juce::File& file) {
                                          EXPECT_TRUE (file.isSymbolicLink());
                                          EXPECT_TRUE (file.getLinkedTarget().loadFileAsString().contains ("audioSetup")) << "the settings were not saved through the link"; } }),
    [] (const auto& test) { return std::string (test.param.name); });
} // namespace
