#include "framework/gui/VelderEditorSizing.h"
#include "framework/gui/VelderLegacyUpdatedEditor.h"

#include <gtest/gtest.h>

namespace
{
struct Resize
{
    const char* what;
    juce::Point<int> requested;
    juce::Rectangle<int> userArea;
    std::optional<int> hostWindowHeight;
    juce::Point<int> settled;
};

class EditorSizing : public ::testing::TestWithParam<Resize> {};

TEST_P (EditorSizing, SettlesAtTheFixedRatioWithinTheDisplay)
{
    const auto& r = GetParam();
    EXPECT_EQ (VelderEditorSizing::settledSize (r.requested, 1.6f, r.userArea, r.hostWindowHeight), r.settled) << r.what;
}

const juce::Rectangle<int> bigScreen { 0, 0, 1920, 1200 };

INSTANTIATE_TEST_SUITE_P (Cases, EditorSizing, ::testing::Values (
    Resize { "height follows the width", { 500, 500 }, bigScreen, {}, { 500, 800 } },
    Resize { "corner dragged taller", { 625, 1040 }, bigScreen, {}, { 625, 1000 } },
    // 900 > 0.95 x 875: width 519.53, first 519 x 831, then trunc (1.6 x 519) = 830.
    Resize { "capped to 95 % of the usable height", { 562, 900 }, { 0, 0, 1440, 875 }, {}, { 519, 830 } },
    Resize { "capped to 95 % of the usable width", { 1000, 1600 }, { 0, 0, 800, 4000 }, {}, { 760, 1216 } },
    Resize { "Live or Cubase window lower than the editor", { 500, 800 }, bigScreen, 600, { 375, 600 } },
    Resize { "Live or Cubase window higher than the editor", { 500, 800 }, bigScreen, 900, { 500, 800 } },
    Resize { "the display cap wins over the host window", { 500, 1200 }, { 0, 0, 1440, 875 }, 1100, { 519, 830 } },
    Resize { "no display known: no cap", { 1200, 500 }, {}, {}, { 1200, 1920 } }));

TEST (EditorSizing, StartingHeightIsTheStoredOneCappedTo90PercentOfTheDisplay)
{
    EXPECT_EQ (VelderEditorSizing::startingHeight (1000, { 0, 0, 1920, 1055 }), 949);
    EXPECT_EQ (VelderEditorSizing::startingHeight (1000, { 0, 0, 1920, 1200 }), 1000);
    EXPECT_EQ (VelderEditorSizing::startingHeight (300, { 0, 0, 1920, 1055 }), 300);
    EXPECT_EQ (VelderEditorSizing::startingHeight (1000, {}), 1000);
}

TEST (HostDetection, LiveAndCubaseByEveryVersionJuceKnows)
{
    using H = juce::PluginHostType;
    const auto au = juce::AudioProcessor::wrapperType_AudioUnit;

    for (auto host : { H::AbletonLive6, H::AbletonLive7, H::AbletonLive8, H::AbletonLive9,
                       H::AbletonLive10, H::AbletonLive11, H::AbletonLiveGeneric })
    {
        const auto flags = VelderLegacyUpdatedEditor::detectHost (au, host);
        EXPECT_TRUE (flags.isAbletonLiveHost && ! flags.isCubaseHost) << host;
    }

    for (auto host : { H::SteinbergCubase4, H::SteinbergCubase5, H::SteinbergCubase5Bridged,
                       H::SteinbergCubase6, H::SteinbergCubase7, H::SteinbergCubase8, H::SteinbergCubase8_5,
                       H::SteinbergCubase9, H::SteinbergCubase9_5, H::SteinbergCubase10,
                       H::SteinbergCubase10_5, H::SteinbergCubaseGeneric })
    {
        const auto flags = VelderLegacyUpdatedEditor::detectHost (au, host);
        EXPECT_TRUE (flags.isCubaseHost && ! flags.isAbletonLiveHost) << host;
    }

    // Neighbours of both ranges, old and new numbering alike.
    for (auto host : { H::UnknownHost, H::AdobeAudition, H::AppleLogic, H::SteinbergNuendo3,
                       H::SteinbergNuendoGeneric, H::SteinbergWavelab5, H::SteinbergTestHost, H::Reaper })
    {
        const auto flags = VelderLegacyUpdatedEditor::detectHost (au, host);
        EXPECT_FALSE (flags.isAbletonLiveHost || flags.isCubaseHost) << host;
    }
}

TEST (HostDetection, WrapperFlags)
{
    using P = juce::AudioProcessor;
    const auto host = juce::PluginHostType::UnknownHost;
    EXPECT_TRUE (VelderLegacyUpdatedEditor::detectHost (P::wrapperType_Standalone, host).isStandalone);
    EXPECT_TRUE (VelderLegacyUpdatedEditor::detectHost (P::wrapperType_VST3, host).isVst3Wrapper);

    const auto au = VelderLegacyUpdatedEditor::detectHost (P::wrapperType_AudioUnit, host);
    EXPECT_FALSE (au.isStandalone || au.isVst3Wrapper);
}
} // namespace
