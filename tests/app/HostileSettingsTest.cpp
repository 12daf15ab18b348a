// The app reads its settings file at every start, and JUCE's plug-in holder restores the
// plug-in's state chunk from it. Neither a chunk the plug-in refuses nor a settings file the
// app cannot read safely keeps the app from starting: it starts with its window, as on a
// first run.
#include "tests/app/StandaloneApp.h"
#include "tests/support/ChunkFixtures.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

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

struct SettingsFile
{
    const char* name;
    std::function<void (const juce::File&)> write;
    bool restored, setAside;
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

    ASSERT_TRUE (app.start()) << "the app's window did not appear";
    EXPECT_TRUE (app.isRunning());

    // A restored chunk opens the editor 800 pixels high; without one it opens at its default,
    // 90 % of this 1024-pixel screen.
    EXPECT_EQ (std::abs (app.editorArea().getHeight() - 800) <= 2, GetParam().restored) << app.editorArea().toString();
    EXPECT_EQ (settings.withFileExtension (".unreadable-settings").existsAsFile(), GetParam().setAside);
}

// A good chunk shows that the app reads the file. The plug-in refuses a chunk that nests
// 30,000 deep; the app sets aside a settings file that does so itself, or is far larger than
// any it writes. Each of these crashed the app or stalled it for seconds at every start.
INSTANTIATE_TEST_SUITE_P (
    SettingsFiles, HostileSettings,
    ::testing::Values (SettingsFile { "goodChunk", [] (const juce::File& file) { writeSettings (file, chunkOf (document (""))); }, true, false },
                       SettingsFile { "chunkNested30000", [] (const juce::File& file) { writeSettings (file, chunkOf (document (nested (30000)))); }, false, false },
                       SettingsFile { "fileNested30000", [] (const juce::File& file) { file.replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?> <PROPERTIES>)" + nested (30000) + "</PROPERTIES>"); },
                                      false, true },
                       SettingsFile { "file140MB", [] (const juce::File& file) {
                                         // What a 100 MB chunk takes in base 64; sparse, so the test writes none of it.
                                         file.replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?> <PROPERTIES><VALUE name="filterState" val=")");
                                         std::filesystem::resize_file (file.getFullPathName().toStdString(), 140u << 20);
                                     },
                                      false, true }),
    [] (const auto& test) { return std::string (test.param.name); });
} // namespace
