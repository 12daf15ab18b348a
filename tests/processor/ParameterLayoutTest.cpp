/*
 * Checks the parameter set that TCProcessor exposes to hosts: four parameters in a fixed order
 * with their IDs, names, plain defaults and flags; one linear −12 to 12 range with a 0.1 step
 * shared by the three float parameters; and JUCE's default text conversion for both the float and
 * the bool parameter. Each test builds a fresh processor, so defaults are read before anything
 * changes them.
 */
#include "plugin/ParameterIDs.h"
#include "plugin/TCProcessor.h"

#include <gtest/gtest.h>

TEST (ParameterLayout, HostSeesFourParametersInOrderWithTheirDefaults)
{
    TCProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 4);

    struct Expected
    {
        const char* id;
        const char* name;
        float plainDefault;
    };
    const Expected expected[] = { { ON_ID, "On", 1.0f },
                                  { TREBLE_ID, "Treble", 0.8f },
                                  { BASS_ID, "Bass", -4.2f },
                                  { VOLUME_ID, "Volume", -3.4f } };

    // The order of expected matches the host's index order, so a reordered layout fails here even
    // if every ID exists.
    for (int i = 0; i < 4; ++i)
    {
        // The cast must succeed for every entry, because the checks below need ranged-parameter
        // calls such as getParameterID and convertFrom0to1.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), expected[i].id);
        EXPECT_EQ (parameter->getName (100), expected[i].name);
        EXPECT_EQ (parameter->getLabel(), "");
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_EQ (parameter->getVersionHint(), 1);
        // Defaults are stored normalised, so they go through convertFrom0to1 before the
        // comparison; the parameter object and the value tree's raw atomic must both give the
        // plain value.
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getDefaultValue()), expected[i].plainDefault, 1.0e-6f);
        EXPECT_NEAR (processor.valueTreeState.getRawParameterValue (expected[i].id)->load(), expected[i].plainDefault, 1.0e-6f);
    }

    // Only the first parameter, On, is a bool parameter.
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameters[0]), nullptr);
}

TEST (ParameterLayout, FloatParametersShareALinearRangeOnATenthGrid)
{
    TCProcessor processor;
    for (const auto* id : { TREBLE_ID, BASS_ID, VOLUME_ID })
    {
        auto* parameter = processor.valueTreeState.getParameter (id);
        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ (range.start, -12.0f);
        EXPECT_EQ (range.end, 12.0f);
        EXPECT_FLOAT_EQ (range.interval, 0.1f);
        EXPECT_EQ (range.skew, 1.0f);

        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (0.0f), -12.0f);
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (1.0f), 12.0f);
        // A linear range (skew 1) maps plain 0 to exactly the middle of −12 to 12.
        EXPECT_FLOAT_EQ (parameter->convertTo0to1 (0.0f), 0.5f);
        // 0.87 snaps to the nearest step of 0.1 counted from −12, which is 0.9.
        EXPECT_NEAR (range.snapToLegalValue (0.87f), 0.9f, 1.0e-5f);
    }
}

TEST (ParameterLayout, HostTextsFollowJuceDefaults)
{
    TCProcessor processor;
    auto* volume = processor.valueTreeState.getParameter (VOLUME_ID);
    // The text has one decimal place, the step's precision: −3.4 prints as "-3.4", and normalised
    // 1.0 as "12.0".
    EXPECT_EQ (volume->getText (volume->convertTo0to1 (-3.4f), 100), "-3.4");
    EXPECT_EQ (volume->getText (1.0f, 100), "12.0");
    EXPECT_NEAR (volume->convertFrom0to1 (volume->getValueForText ("6.5")), 6.5f, 1.0e-5f);

    auto* on = processor.valueTreeState.getParameter (ON_ID);
    struct Case
    {
        const char* text;
        float value;
    };
    // Bool text parsing ignores case for words and treats any non-zero number, such as 2, as on.
    for (const auto& c : { Case { "Yes", 1.0f }, Case { "0", 0.0f }, Case { "off", 0.0f },
                           Case { "TRUE", 1.0f }, Case { "no", 0.0f }, Case { "2", 1.0f } })
        EXPECT_EQ (on->getValueForText (c.text), c.value) << c.text;

    EXPECT_EQ (on->getText (0.0f, 100), "Off");
    EXPECT_EQ (on->getText (1.0f, 100), "On");
}
