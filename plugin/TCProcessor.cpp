#include "plugin/TCProcessor.h"
#include "plugin/ParameterIDs.h"
#include "plugin/editor/TCEditor.h"

#include <algorithm>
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

// Every "&" must start one of XML's five predefined entities or a complete numeric
// character reference ("&#65;", "&#x41;") that names a real character. Without a DTD
// (refused below) nothing else is well-formed, and JUCE's reader mishandles all of it: it
// takes any other name up to the next ";" as an entity, parses that name as markup when
// it starts with "<" and then reads past its end after a reference the name cuts short;
// it steps past the end of the text after an unterminated hexadecimal reference; and it
// turns out-of-range references into text it later reads past.
bool hasOnlyWellFormedReferences (const juce::String& document)
{
    static const char* const predefinedEntities[] = { "amp;", "lt;", "gt;", "quot;", "apos;" };

    for (auto start = document.indexOfChar ('&'); start >= 0; start = document.indexOfChar (start + 1, '&'))
    {
        // Long enough for the longest reference allowed: "#x10FFFF;" or "#1114111;".
        const auto reference = document.substring (start + 1, start + 12);
        if (std::any_of (std::begin (predefinedEntities), std::end (predefinedEntities),
                         [&reference] (const char* name) { return reference.startsWith (name); }))
            continue;
        if (! reference.startsWithChar ('#'))
            return false;

        auto digits = reference.substring (1);
        const auto hex = digits.startsWithIgnoreCase ("x");
        if (hex)
            digits = digits.substring (1);

        const auto end = digits.indexOfChar (';');
        const auto number = digits.substring (0, end);
        if (end < 1 || end > (hex ? 6 : 7)
            || ! number.containsOnly (hex ? "0123456789abcdefABCDEF" : "0123456789"))
            return false;

        const auto code = hex ? number.getHexValue64() : number.getLargeIntValue();
        if (code < 1 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
    }

    return true;
}

// Well-formed UTF-8 as RFC 3629 defines it, up to the first zero byte (where the text ends).
// JUCE's own check lets overlong forms such as C1 B2 and encoded surrogates through; its
// reader turns them into text that saves differently from what was read.
bool isWellFormedUtf8 (const char* text, int numBytes)
{
    // RFC 3629's table: the lead bytes of each multi-byte form, its length, and the range
    // of its second byte (which rules out overlong forms, surrogates and code points
    // beyond U+10FFFF); further bytes are 80 to BF.
    struct Form
    {
        unsigned char firstLead, lastLead;
        int length;
        unsigned char lowSecond, highSecond;
    };
    static constexpr Form forms[] = {
        { 0xc2, 0xdf, 2, 0x80, 0xbf }, { 0xe0, 0xe0, 3, 0xa0, 0xbf }, { 0xe1, 0xec, 3, 0x80, 0xbf },
        { 0xed, 0xed, 3, 0x80, 0x9f }, { 0xee, 0xef, 3, 0x80, 0xbf }, { 0xf0, 0xf0, 4, 0x90, 0xbf },
        { 0xf1, 0xf3, 4, 0x80, 0xbf }, { 0xf4, 0xf4, 4, 0x80, 0x8f },
    };

    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    for (int i = 0; i < numBytes && bytes[i] != 0;)
    {
        if (bytes[i] < 0x80)
        {
            ++i;
            continue;
        }

        const auto* form = std::find_if (std::begin (forms), std::end (forms), [lead = bytes[i]] (const Form& f)
                                         { return lead >= f.firstLead && lead <= f.lastLead; });
        if (form == std::end (forms) || numBytes - i < form->length
            || bytes[i + 1] < form->lowSecond || bytes[i + 1] > form->highSecond)
            return false;
        for (int k = 2; k < form->length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;
        i += form->length;
    }
    return true;
}

// JUCE's XML reader has faults that a damaged or hostile chunk reaches: it reads past
// the end of text that is not valid UTF-8 or that holds a broken or unknown reference,
// loops forever on a processing instruction followed by text inside an element, and
// expands entities that a DTD declares. The chunk this plug-in writes has none of these,
// so text with any of them is refused like any other bad chunk.
bool isSafeForJuceXmlReader (const char* text, int numBytes)
{
    if (! isWellFormedUtf8 (text, numBytes))
        return false;

    const auto document = juce::String::fromUTF8 (text, numBytes);
    const auto firstInstruction = document.indexOf ("<?");
    if (firstInstruction >= 0
        && (document.substring (0, firstInstruction).containsNonWhitespaceChars()
            || document.indexOf (firstInstruction + 2, "<?") >= 0))
        return false;

    return ! document.containsIgnoreCase ("<!DOCTYPE") && hasOnlyWellFormedReferences (document);
}

// Repeated attributes make XML ill-formed; JUCE's reader keeps both, so the restored
// value and the value saved next would differ.
bool hasRepeatedAttribute (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (auto i = 0; i < element.getNumAttributes(); ++i)
        if (! names.addIfNotAlreadyThere (element.getAttributeName (i)))
            return true;

    for (const auto* child : element.getChildIterator())
        if (hasRepeatedAttribute (*child))
            return true;
    return false;
}

void addAndConnectFloatParameter (std::vector<std::unique_ptr<juce::RangedAudioParameter>>& layout,
                                  juce::String id,
                                  juce::String name,
                                  int versionHint,
                                  juce::NormalisableRange<float> range,
                                  float defaultValue)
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
    }
    while (start < numSamples);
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
    if (auto xml = state.createXml())
    {
        xml->setAttribute ("uiHeight", uiHeight.load());
        destData.reset();
        copyXmlToBinary (*xml, destData);
    }
}

std::unique_ptr<juce::XmlElement> TCProcessor::readStateChunk (const void* data, int sizeInBytes)
{
    if (sizeInBytes > 8)
    {
        const auto storedLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
        const auto textLength = juce::jmin (sizeInBytes - 8, storedLength);
        if (textLength > 0 && ! isSafeForJuceXmlReader (static_cast<const char*> (data) + 8, textLength))
            return {};
    }

    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateType) || hasRepeatedAttribute (*xml))
        return {};

    return xml;
}

void TCProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateChunk (data, sizeInBytes);
    if (xml == nullptr)
        return;

    uiHeight = xml->getIntAttribute ("uiHeight", 750);

    // JUCE would reset a parameter that the document does not name to its default; a
    // restore must leave it as it is, so it gets a child holding its current value.
    auto restored = juce::ValueTree::fromXml (*xml);

    // A value of "nan" passes JUCE's range limit; it counts as a missing value, in every
    // child that names a parameter (JUCE binds each of them in turn).
    for (auto child : restored)
        if (valueTreeState.getParameter (child.getProperty ("id").toString()) != nullptr
            && child.hasProperty ("value") && std::isnan (static_cast<float> (child.getProperty ("value"))))
            child.removeProperty ("value", nullptr);

    for (auto* parameter : getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        if (! restored.getChildWithProperty ("id", id).isValid())
            restored.appendChild (juce::ValueTree ("PARAM", { { "id", id },
                                                              { "value", valueTreeState.getRawParameterValue (id)->load() } }),
                                  nullptr);
    }

    valueTreeState.replaceState (restored);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TCProcessor();
}
