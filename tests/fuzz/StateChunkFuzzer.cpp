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
// accepts, the text spelled for it reads as the original would (compared where reading the
// original is still quick), and what it reads keeps to the limits.
std::unique_ptr<juce::XmlElement> acceptedDocument (const std::uint8_t* data, size_t size)
{
    auto document = StateChunkReader::read (data, size, TCProcessor::stateType);

    if (StateChunkReader::isAcceptedChunk (data, size))
    {
        std::int32_t length = 0;
        std::memcpy (&length, data + 4, 4);
        length = static_cast<std::int32_t> (juce::ByteOrder::swapIfBigEndian (static_cast<std::uint32_t> (length)));
        const auto* text = reinterpret_cast<const char*> (data) + 8;
        const auto textBytes = juce::jmin (static_cast<size_t> (length), size - 8);
        const auto root = juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (textBytes)));
        if (root == nullptr)
            FuzzedProcessor::fail ("accepted text", "JUCE's reader cannot read it");
        if (textBytes <= 65536 && root->getTagName().equalsIgnoreCase (TCProcessor::stateType) && (document == nullptr || ! document->isEquivalentTo (root.get(), false)))
            FuzzedProcessor::fail ("accepted text", "the text spelled for JUCE reads differently:\n" + (document == nullptr ? juce::String ("(nothing)") : document->toString()) + "\nnot\n" + root->toString());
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

/** The accepted chunk grown to the largest size with an attribute that writes back as it
    reads, in the root's start tag: what the plug-in adds or spells longer when it saves
    then pushes the saved chunk past the size limit unless the plug-in bounds it. */
juce::MemoryBlock paddedToTheLimit (const std::uint8_t* data, size_t size)
{
    const auto length = static_cast<size_t> (juce::ByteOrder::littleEndianInt (data + 4));
    std::string text (reinterpret_cast<const char*> (data) + 8, juce::jmin (length, size - 8));
    text = text.substr (0, text.find ('\0'));

    // In an accepted text the first "<" not opening the declaration or a comment opens the root.
    size_t start = 0;
    while ((start = text.find ('<', start)) != std::string::npos && (text.compare (start, 2, "<?") == 0 || text.compare (start, 4, "<!--") == 0))
        start = text.find (text[start + 1] == '?' ? "?>" : "-->", start);
    const auto afterName = text.find_first_of (" \t\r\n/>", start);
    const std::string attribute = " fuzzPadding=\"\"";
    if (afterName == std::string::npos || text.size() + attribute.size() >= StateChunkReader::maxChunkBytes - 9)
        return {};
    const auto room = StateChunkReader::maxChunkBytes - 9 - text.size() - attribute.size();
    text.insert (afterName, " fuzzPadding=\"" + std::string (room, 'x') + "\"");

    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt (static_cast<int> (text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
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

    // Fuzzed chunks are small, but what JUCE spells longer in the save (as references)
    // grows past the limit in a chunk that starts at it. (What the plug-in adds itself is a
    // few hundred bytes, which the chunk tests check at the limit.)
    if (after.getSize() > size && textOf (after).containsChar ('&'))
    {
        const auto padded = paddedToTheLimit (data, size);
        if (StateChunkReader::read (padded.getData(), padded.getSize(), TCProcessor::stateType) != nullptr)
        {
            processor.setStateInformation (padded.getData(), static_cast<int> (padded.getSize()));
            const auto paddedSave = fuzzed.save();
            if (StateChunkReader::read (paddedSave.getData(), paddedSave.getSize(), TCProcessor::stateType) == nullptr)
                FuzzedProcessor::fail ("accepted chunk at the size limit", "the plug-in saved a chunk of " + juce::String (paddedSave.getSize()) + " bytes its own rule refuses");
        }
    }

    fuzzed.checkAudio ("accepted chunk");
}
