// JUCE's stand-alone wrapper restores the plug-in's state chunk from the app's settings file
// at every start. A chunk there that the plug-in refuses must not keep the app from
// starting: it starts with its window, as if the file held no state.
#include "tests/app/StandaloneApp.h"
#include "tests/support/ChunkFixtures.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <cstdlib>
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

struct SavedState
{
    const char* name;
    std::string text;
    bool restored;
};

void PrintTo (const SavedState& state, std::ostream* stream)
{
    *stream << state.name;
}

class HostileSettings : public ::testing::TestWithParam<SavedState>
{
};

TEST_P (HostileSettings, AppStartsWithItsWindowAndTheStateOnlyIfTheChunkIsGood)
{
    StandaloneApp app (juce::String ("HostileSettings-") + GetParam().name);
    writeSettings (app.settingsFile(), chunkOf (GetParam().text));

    ASSERT_TRUE (app.start()) << "the app's window did not appear";
    EXPECT_TRUE (app.isRunning());

    // A restored chunk opens the editor 800 pixels high; without one it opens at its default,
    // 90 % of this 1024-pixel screen.
    EXPECT_EQ (std::abs (app.editorArea().getHeight() - 800) <= 2, GetParam().restored) << app.editorArea().toString();
}

// The good chunk shows that the app reads this file; the refused one crashed the app at
// every start, deep in JUCE's recursive XML reader.
INSTANTIATE_TEST_SUITE_P (SettingsFiles, HostileSettings,
                          ::testing::Values (SavedState { "good", document (""), true },
                                             SavedState { "nested30000", document (nested (30000)), false }),
                          [] (const auto& test) { return std::string (test.param.name); });
} // namespace
