#include "framework/gui/VelderEditorSizing.h"
#include "framework/gui/VelderLegacyUpdatedEditor.h"

#include <gtest/gtest.h>

namespace
{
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
