// Feeds arbitrary bytes to setStateInformation. A chunk the plug-in must refuse changes
// nothing at all; an accepted one leaves every parameter valid, sound that stays finite,
// and a state that saves and restores to the very same state.
#include "plugin/StateChunkReader.h"
#include "tests/fuzz/FuzzedProcessor.h"

#include <cstdint>
#include <cstring>
#include <set>

namespace
{
struct DocumentShape
{
    int depth = 0, elements = 0, attributes = 0;
    bool repeatsAnAttribute = false;
};

// Measured on the tree JUCE's reader built, apart from the scan that accepted the text.
void measure (const juce::XmlElement& element, int level, DocumentShape& shape)
{
    if (element.isTextElement())
        return;

    shape.depth = juce::jmax (shape.depth, level);
    ++shape.elements;
    std::set<juce::String> names;
    for (auto i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto& name = element.getAttributeName (i);
        shape.repeatsAnAttribute |= ! names.insert (name.startsWith ("base64:") ? name.substring (7) : name).second;
        ++shape.attributes;
    }
    for (const auto* child : element.getChildIterator())
        measure (*child, level + 1, shape);
}

// The acceptance rule is the plug-in's own, stated once in StateChunkReader. What is
// checked here is what must follow from it: JUCE's reader reads every text the grammar
// accepts, and what it reads keeps to the limits.
std::unique_ptr<juce::XmlElement> acceptedDocument (const std::uint8_t* data, size_t size)
{
    auto document = StateChunkReader::read (data, size, TCProcessor::stateType);

    if (size >= 9 && size <= StateChunkReader::maxChunkBytes && std::memcmp (data, "VC2!", 4) == 0)
    {
        std::int32_t length = 0;
        std::memcpy (&length, data + 4, 4);
        length = static_cast<std::int32_t> (juce::ByteOrder::swapIfBigEndian (static_cast<std::uint32_t> (length)));
        const auto* text = reinterpret_cast<const char*> (data) + 8;
        const auto textBytes = length > 0 ? juce::jmin (static_cast<size_t> (length), size - 8) : 0;
        if (textBytes > 0 && StateChunkReader::isAcceptedText (text, textBytes) && juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (textBytes))) == nullptr)
            FuzzedProcessor::fail ("accepted text", "JUCE's reader cannot read it");
    }

    if (document != nullptr)
    {
        DocumentShape shape;
        measure (*document, 1, shape);
        if (shape.depth > StateChunkReader::maxDepth || shape.elements > StateChunkReader::maxElements || shape.attributes > StateChunkReader::maxAttributes || shape.repeatsAnAttribute)
            FuzzedProcessor::fail ("accepted chunk", "beyond the limits: depth " + juce::String (shape.depth) + ", " + juce::String (shape.elements) + " elements, " + juce::String (shape.attributes) + " attributes");
    }
    return document;
}

juce::String textOf (const juce::MemoryBlock& chunk)
{
    return chunk.getSize() > 9 ? juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, static_cast<int> (chunk.getSize()) - 9)
                               : juce::String();
}

juce::MemoryBlock baselineChunk()
{
    // A state away from the defaults, so a restore that falls back to them shows.
    TCProcessor source;
    const float values[] = { 0.0f, 0.25f, 0.875f, 0.625f };
    auto index = 0;
    for (auto* parameter : source.getParameters())
        parameter->setValueNotifyingHost (values[index++]);
    source.uiHeight = 1234;

    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    return chunk;
}
} // namespace

void fuzzStateChunk (const std::uint8_t* data, size_t size)
{
    auto& fuzzed = FuzzedProcessor::get();
    auto& processor = fuzzed.processor;
    static const auto baseline = baselineChunk();

    processor.setStateInformation (baseline.getData(), static_cast<int> (baseline.getSize()));
    const auto before = fuzzed.save();
    const int heightBefore = processor.uiHeight;

    processor.setStateInformation (data, static_cast<int> (size));
    const auto after = fuzzed.save();

    const auto document = acceptedDocument (data, size);
    if (document == nullptr)
    {
        if (after != before || processor.uiHeight != heightBefore)
            FuzzedProcessor::fail ("refused chunk", "the state changed");
        return;
    }

    const auto expectedHeight = document->getIntAttribute ("uiHeight", 750);
    if (processor.uiHeight != expectedHeight)
        FuzzedProcessor::fail ("accepted chunk", "uiHeight is " + juce::String (processor.uiHeight) + ", not " + juce::String (expectedHeight));

    fuzzed.checkParameters ("accepted chunk");

    // What was restored saves and restores to the same state: every parameter value, the
    // editor height and the document's children. (The bytes may differ in how a number
    // is written, which depends on which values JUCE has flushed to its tree so far.)
    if (StateChunkReader::read (after.getData(), after.getSize(), TCProcessor::stateType) == nullptr)
        FuzzedProcessor::fail ("accepted chunk", "the plug-in saved a chunk its own rule refuses:\n" + textOf (after));

    const auto restoredValues = fuzzed.parameterValues();
    const int restoredHeight = processor.uiHeight;
    processor.setStateInformation (after.getData(), static_cast<int> (after.getSize()));
    const auto again = fuzzed.save();
    const auto childrenOf = [] (const juce::MemoryBlock& chunk) {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
        return xml == nullptr ? -1 : xml->getNumChildElements();
    };
    if (fuzzed.parameterValues() != restoredValues || processor.uiHeight != restoredHeight || childrenOf (again) != childrenOf (after))
        FuzzedProcessor::fail ("accepted chunk", "a save and restore changed the state from\n" + textOf (after) + "\nto\n" + textOf (again));

    fuzzed.checkAudio ("accepted chunk");
}
