/*
 * Tests the frame around TCProcessor's signal chain: what it reports to a host, which bus layouts
 * it accepts, how setCurrentProgram behaves for each wrapper type, and how processBlock routes
 * channels, MIDI and buffer memory. Helpers set parameters by plain value, apply a layout and only
 * then prepare at 48 kHz, and build ramps whose channels differ, so a swapped or duplicated
 * channel shows. BypassedBlockPath switches the pedal off in SetUp, so the chain passes samples
 * through and only the frame's routing is observed. Tests call configure() before processBlock,
 * because it is what prepares the processor.
 */
#include "plugin/ParameterIDs.h"
#include "plugin/TCProcessor.h"

#include <gtest/gtest.h>

namespace
{
/** Exposes the main buffer so tests can see whether a block reallocated it. */
struct InspectableProcessor : TCProcessor
{
    // The address of channel 0's storage; if it stays the same across blocks, the buffer was not
    // reallocated.
    const float* mainBufferMemory() const { return mainBuffer.getReadPointer (0); }
};

void setPlain (TCProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.valueTreeState.getParameter (id);
    // The plain value is converted to 0..1 first, because setValueNotifyingHost takes a normalised
    // value.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

bool configure (TCProcessor& processor, int ins, int outs, int blockSize = 512)
{
    juce::AudioProcessor::BusesLayout layout;
    // canonicalChannelSet gives the standard set for a count, for example mono for 1 and stereo
    // for 2.
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (ins));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (outs));
    // A refused layout returns false before prepareToPlay, so the caller's ASSERT fails instead of
    // processing with the old layout.
    if (! processor.setBusesLayout (layout))
        return false;

    // Preparation happens only after the layout is accepted, so the spec records the new channel
    // count.
    processor.prepareToPlay (48000.0, blockSize);
    return true;
}

juce::AudioBuffer<float> ramp (int channels, int samples, float offset = 0.0f)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, offset + 0.001f * static_cast<float> (i) * static_cast<float> (c + 1));
    return buffer;
}

void expectChannelEquals (const juce::AudioBuffer<float>& actual, int channel,
                          const juce::AudioBuffer<float>& expected, int expectedChannel)
{
    // Equality must be exact; ASSERT stops at the first mismatch rather than reporting every later
    // sample.
    for (int i = 0; i < actual.getNumSamples(); ++i)
        ASSERT_EQ (actual.getSample (channel, i), expected.getSample (expectedChannel, i)) << "sample " << i;
}

/** Restores the wrapper type for processors created later on this thread. */
struct ScopedWrapperType
{
    // setTypeOfNextNewPlugin applies to processors constructed afterwards, so the object must
    // exist before the processor is built.
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type) { juce::AudioProcessor::setTypeOfNextNewPlugin (type); }
    // Resets to undefined, so later tests do not inherit the wrapper type.
    ~ScopedWrapperType() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
};
} // namespace

TEST (ProcessorFrame, DescribesItselfToTheHost)
{
    TCProcessor processor;
    EXPECT_EQ (processor.getName(), "Corvane");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 14.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);

    // Before prepareToPlay the spec holds its initial values: 44.1 kHz, 128-sample blocks, 2
    // channels.
    const auto& spec = processor.getSpec();
    EXPECT_EQ (spec.sampleRate, 44100.0);
    EXPECT_EQ (spec.maximumBlockSize, 128u);
    EXPECT_EQ (spec.numChannels, 2u);
    EXPECT_EQ (processor.uiWidth, 1000);
    EXPECT_EQ (processor.uiHeight, 1000);
}

// The name is "Default" only under VST3; under the undefined wrapper the previous test sees the
// empty string.
TEST (ProcessorFrame, NamesItsProgramOnlyUnderVst3)
{
    ScopedWrapperType vst3 (juce::AudioProcessor::wrapperType_VST3);
    TCProcessor processor;
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST (ProcessorFrame, ItsProgramRestoresTheDefaultsOnlyUnderLv2)
{
    // LV2 hosts call it only for the preset the user picks; AU and VST hosts call it after
    // restoring a project, which must keep the project's settings.
    const std::pair<juce::AudioProcessor::WrapperType, bool> cases[] = {
        { juce::AudioProcessor::wrapperType_LV2, true },
        { juce::AudioProcessor::wrapperType_AudioUnit, false },
        { juce::AudioProcessor::wrapperType_VST3, false },
        { juce::AudioProcessor::wrapperType_Standalone, false },
    };
    // Each case builds a processor under its wrapper type, moves every parameter off its default
    // and changes uiHeight.
    for (const auto& [wrapper, resets] : cases)
    {
        ScopedWrapperType type (wrapper);
        TCProcessor processor;
        SCOPED_TRACE (processor.getWrapperTypeDescription (wrapper));
        setPlain (processor, ON_ID, 0.0f);
        setPlain (processor, TREBLE_ID, -6.0f);
        setPlain (processor, BASS_ID, 9.0f);
        setPlain (processor, VOLUME_ID, 12.0f);
        processor.uiHeight = 640;

        // An index past the single program must change nothing; this is checked before the valid
        // call.
        processor.setCurrentProgram (1); // no such program
        for (auto* parameter : processor.getParameters())
            EXPECT_NE (parameter->getValue(), parameter->getDefaultValue()) << parameter->getName (20);

        processor.setCurrentProgram (0);

        // Under LV2 every parameter is back at its default; under the other wrappers every
        // parameter keeps its changed value.
        for (auto* parameter : processor.getParameters())
            EXPECT_EQ (parameter->getValue() == parameter->getDefaultValue(), resets) << parameter->getName (20);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ (processor.uiHeight, 640); // the editor keeps its size
    }
}

TEST (ProcessorFrame, AcceptsUpToTwoChannelsOnEachSide)
{
    TCProcessor processor;
    // Every pair of 0 to 3 discrete input and output channels is tried; a layout is accepted
    // exactly when both sides have two channels or fewer, so 2 in and 3 out is refused.
    for (int ins = 0; ins <= 3; ++ins)
        for (int outs = 0; outs <= 3; ++outs)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (juce::AudioChannelSet::discreteChannels (ins));
            layout.outputBuses.add (juce::AudioChannelSet::discreteChannels (outs));
            EXPECT_EQ (processor.isBusesLayoutSupported (layout), ins <= 2 && outs <= 2)
                << ins << " in, " << outs << " out";
        }

    // A layout with no buses at all is accepted.
    juce::AudioProcessor::BusesLayout noBuses;
    EXPECT_TRUE (processor.isBusesLayoutSupported (noBuses));
}

// Under AAX, stereo to mono is refused but mono to stereo is accepted, while the previous test
// shows the undefined wrapper accepts both.
TEST (ProcessorFrame, UnderAaxRefusesMoreInputsThanOutputs)
{
    ScopedWrapperType aax (juce::AudioProcessor::wrapperType_AAX);
    TCProcessor processor;

    juce::AudioProcessor::BusesLayout stereoToMono;
    stereoToMono.inputBuses.add (juce::AudioChannelSet::stereo());
    stereoToMono.outputBuses.add (juce::AudioChannelSet::mono());
    EXPECT_FALSE (processor.isBusesLayoutSupported (stereoToMono));

    juce::AudioProcessor::BusesLayout monoToStereo;
    monoToStereo.inputBuses.add (juce::AudioChannelSet::mono());
    monoToStereo.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor.isBusesLayoutSupported (monoToStereo));
}

TEST (ProcessorFrame, PrepareRecordsRateBlockSizeAndChannels)
{
    TCProcessor processor;
    // One input and two outputs at a block size of 256 give a spec of 48 kHz, 256 and 2 channels.
    ASSERT_TRUE (configure (processor, 1, 2, 256));
    EXPECT_EQ (processor.getSpec().sampleRate, 48000.0);
    EXPECT_EQ (processor.getSpec().maximumBlockSize, 256u);
    EXPECT_EQ (processor.getSpec().numChannels, 2u);
}

// With the pedal switched off the chain is a hard bypass, so these tests see exactly what
// the frame does around it: which channels go in and where the result goes.
class BypassedBlockPath : public ::testing::Test
{
protected:
    // Off is the plain 0 of the bool parameter, set before any test configures the processor.
    void SetUp() override { setPlain (processor, ON_ID, 0.0f); }

    TCProcessor processor;
    juce::MidiBuffer midi;
};

TEST_F (BypassedBlockPath, MonoInputIsWrittenToBothOutputs)
{
    ASSERT_TRUE (configure (processor, 1, 2));
    const auto input = ramp (1, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.copyFrom (0, 0, input, 0, 0, 512);
    buffer.applyGain (1, 0, 512, 0.0f);
    // Channel 1 holds garbage; the frame must overwrite it with the mono input rather than pass it
    // through.
    for (int i = 0; i < 512; ++i)
        buffer.setSample (1, i, 7.0f); // garbage in the output-only channel

    processor.processBlock (buffer, midi);
    expectChannelEquals (buffer, 0, input, 0);
    expectChannelEquals (buffer, 1, input, 0);
}

TEST_F (BypassedBlockPath, StereoInputKeepsItsChannels)
{
    // The same processor is reconfigured for each output count, so configure must be repeatable;
    // even with one output, the buffer's second channel comes back equal to the input's second
    // channel.
    for (const auto outs : { 1, 2 })
    {
        ASSERT_TRUE (configure (processor, 2, outs));
        const auto input = ramp (2, 300);
        auto buffer = input;
        processor.processBlock (buffer, midi);
        expectChannelEquals (buffer, 0, input, 0);
        expectChannelEquals (buffer, 1, input, 1);
    }
}

TEST_F (BypassedBlockPath, NoInputOrNoOutputLeavesTheBufferUntouched)
{
    // With no input bus or no output bus, both channels of the two-channel buffer must come back
    // exactly as given; the 0.5 offset makes an unchanged channel differ from a zeroed one.
    for (const auto& [ins, outs] : { std::pair { 0, 2 }, std::pair { 2, 0 }, std::pair { 0, 1 } })
    {
        ASSERT_TRUE (configure (processor, ins, outs));
        const auto before = ramp (2, 64, 0.5f);
        auto buffer = before;
        processor.processBlock (buffer, midi);
        expectChannelEquals (buffer, 0, before, 0);
        expectChannelEquals (buffer, 1, before, 1);
    }
}

TEST_F (BypassedBlockPath, SilentFlaggedInputComesOutSilent)
{
    ASSERT_TRUE (configure (processor, 2, 2));
    juce::AudioBuffer<float> buffer (2, 128);
    buffer.clear(); // flags the buffer silent
    processor.processBlock (buffer, midi);
    // The magnitude over all channels and samples must be exactly zero.
    EXPECT_EQ (buffer.getMagnitude (0, 128), 0.0f);
}

TEST_F (BypassedBlockPath, MidiPassesUntouched)
{
    ASSERT_TRUE (configure (processor, 2, 2));
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    // A note at sample 10 must come back as the only event, with the same note number.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 10);
    processor.processBlock (buffer, midi);
    ASSERT_EQ (midi.getNumEvents(), 1);
    EXPECT_EQ ((*midi.begin()).getMessage().getNoteNumber(), 60);
}

// A zero-length block must still push the latest bass value into the stage.
TEST (ProcessorFrame, EmptyBlockStillAppliesParameterChanges)
{
    TCProcessor processor;
    ASSERT_TRUE (configure (processor, 2, 2));
    setPlain (processor, BASS_ID, 5.0f);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);
    // lastValue is expected to hold the plain value 5, not a normalised one.
    EXPECT_FLOAT_EQ (processor.stage.bassParameter.lastValue, 5.0f);
}

TEST (ProcessorFrame, BlocksWithinThePreparedSizeReuseTheMainBuffer)
{
    InspectableProcessor processor;
    ASSERT_TRUE (configure (processor, 2, 2, 512));
    juce::MidiBuffer midi;

    const float* memory = nullptr;
    // Sizes go up to the prepared 512 and down to 1; the address after the first block is the
    // reference for all the rest.
    for (const auto size : { 512, 64, 512, 1, 512 })
    {
        auto buffer = ramp (2, size);
        processor.processBlock (buffer, midi);
        if (memory == nullptr)
            memory = processor.mainBufferMemory();
        EXPECT_EQ (processor.mainBufferMemory(), memory) << "block of " << size;
    }
}

// With 64 samples prepared, a 1000-sample block must come out whole and unchanged under bypass,
// not cut to 64.
TEST (ProcessorFrame, BlockLongerThanAnnouncedIsProcessedWhole)
{
    TCProcessor processor;
    setPlain (processor, ON_ID, 0.0f);
    ASSERT_TRUE (configure (processor, 2, 2, 64));

    const auto input = ramp (2, 1000);
    auto buffer = input;
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    expectChannelEquals (buffer, 0, input, 0);
    expectChannelEquals (buffer, 1, input, 1);
}
