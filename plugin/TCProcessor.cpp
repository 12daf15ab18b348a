#include "plugin/TCProcessor.h"
#include "plugin/ParameterIDs.h"
#include "plugin/StateChunkReader.h"
#include "plugin/editor/TCEditor.h"

#include <iterator>

namespace
{
// JUCE's own parsing, except that "nan" reads as any other text without a number (0):
// a NaN would pass every range check and silence the chain for good.
float readTypedValue (const juce::String& text)
{
    const auto value = text.getFloatValue();
    return std::isnan (value) ? 0.0f : value;
}

// A value tree has no place for XML text, so fromXml drops the text of a hand-edited
// document (and asserts in a debug build); it is dropped here first.
void removeTextElements (juce::XmlElement& element)
{
    element.deleteAllTextElements();
    for (auto* child : element.getChildIterator())
        removeTextElements (*child);
}

// The arguments by value are the function's long-standing signature.
// NOLINTBEGIN(performance-unnecessary-value-param)
void addAndConnectFloatParameter (std::vector<std::unique_ptr<juce::RangedAudioParameter>>& layout,
                                  juce::String id,
                                  juce::String name,
                                  int versionHint,
                                  juce::NormalisableRange<float> range,
                                  float defaultValue)
// NOLINTEND(performance-unnecessary-value-param)
{
    layout.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, versionHint },
                                                                   name.replaceCharacter ('-', ' '),
                                                                   range,
                                                                   defaultValue,
                                                                   juce::AudioParameterFloatAttributes()
                                                                       .withValueFromStringFunction (readTypedValue)));
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> layout;
    const juce::NormalisableRange<float> range { -12.0f, 12.0f, 0.1f, 1.0f };

    layout.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { ON_ID, 1 },
                                                                  juce::String (ON_NAME).replaceCharacter ('-', ' '),
                                                                  true));
    addAndConnectFloatParameter (layout, TREBLE_ID, TREBLE_NAME, 1, range, 0.8f);
    addAndConnectFloatParameter (layout, BASS_ID, BASS_NAME, 1, range, -4.2f);
    addAndConnectFloatParameter (layout, VOLUME_ID, VOLUME_NAME, 1, range, -3.4f);

    return { std::make_move_iterator (layout.begin()), std::make_move_iterator (layout.end()) };
}
} // namespace

TCProcessor::TCProcessor()
    : valueTreeState (*this, nullptr, stateType, createParameterLayout()),
      stage (valueTreeState)
{
    stage.connectAllParameters();
}

juce::AudioProcessorEditor* TCProcessor::createEditor()
{
    return new TCEditor (*this, valueTreeState);
}

void TCProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    spec.sampleRate = sampleRate;
    spec.maximumBlockSize = static_cast<std::uint32_t> (juce::jmax (0, samplesPerBlock));
    spec.numChannels = static_cast<std::uint32_t> (juce::jmax (getTotalNumInputChannels(),
                                                               getTotalNumOutputChannels()));
    reserveMainBuffer (spec);
    stage.prepareWithVelderSpec (spec);
}

void TCProcessor::reset()
{
    stage.reset();
}

void TCProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto ins = getTotalNumInputChannels();
    const auto outs = getTotalNumOutputChannels();
    if (ins == 0 || outs == 0)
        return;

    for (auto channel = ins; channel < outs; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    // Some hosts send more samples than they announced. The chain is sized for the
    // announced maximum, so such a block runs as several blocks of at most that size,
    // which sounds exactly as if the host had split it.
    const auto numSamples = buffer.getNumSamples();
    const auto maxChunk = juce::jmax (1, static_cast<int> (spec.maximumBlockSize));
    auto start = 0;
    do
    {
        const auto chunk = juce::jmin (maxChunk, numSamples - start);
        processChunk (buffer, start, chunk, ins);
        start += chunk;
    } while (start < numSamples);
}

void TCProcessor::processChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int ins)
{
    shapeMainBuffer (ins, numSamples);
    mainBuffer.clear();

    mainBuffer.copyFrom (0, 0, buffer, 0, startSample, numSamples);
    if (mainBuffer.getNumChannels() >= 2)
        mainBuffer.copyFrom (1, 0, buffer, 1, startSample, numSamples);

    juce::dsp::AudioBlock<float> block (mainBuffer);
    stage.process (juce::dsp::ProcessContextReplacing<float> (block));

    buffer.copyFrom (0, startSample, mainBuffer, 0, 0, numSamples);
    if (buffer.getNumChannels() >= 2)
        buffer.copyFrom (1, startSample, mainBuffer, juce::jmin (1, mainBuffer.getNumChannels() - 1), 0, numSamples);
}

void TCProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = valueTreeState.copyState();
    writeStateChunk (state, destData);

    // What a restored document carried beyond the parameters is written back, but JUCE
    // spells many characters as references (up to six bytes for one), so it can come out
    // larger than any chunk this plug-in reads. A saved state must load again: then only
    // the parameters and the height are written.
    if (! StateChunkReader::isAcceptedChunk (destData.getData(), destData.getSize()))
    {
        juce::ValueTree own (stateType);
        for (const auto& child : state)
        {
            const auto id = child.getProperty ("id").toString();
            if (valueTreeState.getParameter (id) != nullptr && ! own.getChildWithProperty ("id", id).isValid())
                own.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", child.getProperty ("value") } }), nullptr);
        }
        writeStateChunk (own, destData);
    }
}

void TCProcessor::writeStateChunk (const juce::ValueTree& state, juce::MemoryBlock& destData) const
{
    if (auto xml = state.createXml())
    {
        xml->setAttribute ("uiHeight", uiHeight.load());
        destData.reset();
        copyXmlToBinary (*xml, destData);
    }
}

std::unique_ptr<juce::XmlElement> TCProcessor::readStateChunk (const void* data, int sizeInBytes)
{
    return sizeInBytes > 0 ? StateChunkReader::read (data, static_cast<size_t> (sizeInBytes), stateType) : nullptr;
}

void TCProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateChunk (data, sizeInBytes);
    if (xml == nullptr)
        return;

    uiHeight = xml->getIntAttribute ("uiHeight", 750);

    // JUCE would reset a parameter that the document does not name to its default; a
    // restore must leave it as it is, so it gets a child holding its current value.
    removeTextElements (*xml);
    auto restored = juce::ValueTree::fromXml (*xml);

    // A value of "nan" passes JUCE's range limit; it counts as a missing value, in every
    // child that names a parameter (JUCE binds each of them in turn).
    for (auto child : restored)
        if (valueTreeState.getParameter (child.getProperty ("id").toString()) != nullptr && child.hasProperty ("value") && std::isnan (static_cast<float> (child.getProperty ("value"))))
            child.removeProperty ("value", nullptr);

    for (auto* parameter : getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        if (! restored.getChildWithProperty ("id", id).isValid())
            restored.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", valueTreeState.getRawParameterValue (id)->load() } }),
                                  nullptr);
    }

    valueTreeState.replaceState (restored);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TCProcessor();
}
