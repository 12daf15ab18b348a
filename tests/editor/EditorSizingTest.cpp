/*
 * Tests two framework helpers. startingHeight clamps a stored height to the editor's limits and
 * then caps it at 90 % of the display, with no cap when the display is empty. detectHost maps a
 * wrapper type and a JUCE host type to flags for Live, Cubase, stand-alone and VST3.
 */
#include "framework/editor/VelderEditorSizing.h"
#include "framework/editor/VelderLegacyUpdatedEditor.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// 0.9 × 1055 = 949.5 truncates to 949; 0.9 × 1200 = 1080 leaves 1000 alone.
TEST (EditorSizing, StartingHeightIsTheStoredOneWithinTheLimitsCappedTo90PercentOfTheDisplay)
{
    const juce::Range<int> limits { 432, 2000 };
    EXPECT_EQ (VelderEditorSizing::startingHeight (1000, limits, { 0, 0, 1920, 1055 }), 949);
    EXPECT_EQ (VelderEditorSizing::startingHeight (1000, limits, { 0, 0, 1920, 1200 }), 1000);
    EXPECT_EQ (VelderEditorSizing::startingHeight (432, limits, { 0, 0, 1920, 1055 }), 432);
    EXPECT_EQ (VelderEditorSizing::startingHeight (1000, limits, {}), 1000);

    // A restored state may hold any number, none of which may open the editor smaller than
    // its smallest size or larger than its largest.
    for (const auto stored : { 300, 1, 0, -5, std::numeric_limits<int>::min() })
        EXPECT_EQ (VelderEditorSizing::startingHeight (stored, limits, { 0, 0, 1920, 1200 }), 432) << stored;
    // The upper limit still applies with no display known.
    EXPECT_EQ (VelderEditorSizing::startingHeight (std::numeric_limits<int>::max(), limits, {}), 2000);
}

// Each Live enumerator must set only the Live flag, and each Cubase one only the Cubase flag.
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
        // These include Steinberg hosts other than Cubase and values next to both ranges; none may
        // set either flag.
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

    // Audio Unit is neither stand-alone nor VST3, so both wrapper flags stay off.
    const auto au = VelderLegacyUpdatedEditor::detectHost (P::wrapperType_AudioUnit, host);
    EXPECT_FALSE (au.isStandalone || au.isVst3Wrapper);
}
} // namespace
