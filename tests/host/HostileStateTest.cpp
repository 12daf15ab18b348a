// A project whose saved plug-in state is hostile: the plug-in, as each format's host hands
// the state over, ignores it and keeps its state and its sound.
#include "tests/host/HostedPlugin.h"
#include "tests/support/ChunkFixtures.h"

#include <string>

namespace
{
using namespace ChunkFixtures;

/** The plug-in's own chunk inside a host's saved state, wrapped as the format wraps it. */
class WrappedChunk
{
public:
    WrappedChunk (const ShippedFormat& format, const juce::MemoryBlock& hostState)
        : lv2 (juce::String (format.label) == "LV2"), state (hostState)
    {
    }

    /** The host's state with the plug-in's chunk replaced by `chunk`. */
    juce::MemoryBlock with (const juce::MemoryBlock& chunk) const
    {
        return lv2 ? withLv2Chunk (chunk) : withVst3Chunk (chunk);
    }

private:
    static bool isChunk (const juce::MemoryBlock& bytes)
    {
        return bytes.getSize() > 9 && std::memcmp (bytes.getData(), "VC2!", 4) == 0;
    }

    // JUCE's LV2 wrapper stores the chunk as a string property in JUCE's base-64 form.
    juce::MemoryBlock withLv2Chunk (const juce::MemoryBlock& chunk) const
    {
        const auto text = state.toString();
        for (auto start = text.indexOfChar ('"'); start >= 0;)
        {
            const auto end = text.indexOfChar (start + 1, '"');
            if (end < 0)
                break;
            juce::MemoryBlock decoded;
            if (decoded.fromBase64Encoding (text.substring (start + 1, end)) && isChunk (decoded))
            {
                const auto replaced = text.substring (0, start + 1) + chunk.toBase64Encoding() + text.substring (end);
                return { replaced.toRawUTF8(), replaced.getNumBytesAsUTF8() };
            }
            start = text.indexOfChar (end + 1, '"');
        }
        ADD_FAILURE() << "no chunk in the LV2 state:\n"
                      << text;
        return {};
    }

    // JUCE's VST3 host keeps the component's stream in base-64 inside an XML document; JUCE's
    // VST3 wrapper writes the chunk there, followed by its own private data.
    juce::MemoryBlock withVst3Chunk (const juce::MemoryBlock& chunk) const
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
        auto* component = xml == nullptr ? nullptr : xml->getChildByName ("IComponent");
        juce::MemoryBlock stream;
        if (component == nullptr || ! stream.fromBase64Encoding (component->getAllSubText()) || ! isChunk (stream))
        {
            ADD_FAILURE() << "no chunk in the VST3 state";
            return {};
        }

        const auto ownLength = 9 + juce::ByteOrder::littleEndianInt (static_cast<const char*> (stream.getData()) + 4);
        juce::MemoryBlock replaced (chunk);
        replaced.append (static_cast<const char*> (stream.getData()) + ownLength, stream.getSize() - ownLength);
        component->deleteAllTextElements();
        component->addTextElement (replaced.toBase64Encoding());

        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*xml, result);
        return result;
    }

    bool lv2;
    juce::MemoryBlock state;
};

using HostileState = HostedPluginTest;

TEST_P (HostileState, IsIgnoredAndThePluginKeepsItsStateAndSound)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    setParameter (*plugin, "Volume", 0.25f);
    const auto signal = testSignal (2, 4800, 48000.0);
    render (*plugin, signal, 256);
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    const WrappedChunk wrapped (GetParam(), saved);

    // Larger than any chunk may be, yet small enough that the formats' own base-64 and
    // XML layers (JUCE's, in host and wrapper) pass it on in a moment: the plug-in refuses
    // it for its size alone, as it does a 100 MB chunk.
    const auto good = chunkOf (document (""));
    juce::MemoryBlock oversized (2u << 20);
    oversized.copyFrom (good.getData(), 0, good.getSize() - 1);

    const std::pair<const char*, juce::MemoryBlock> chunks[] = {
        { "30,000 levels deep", chunkOf (document (nested (30000))) },
        { "40,000 attributes", chunkOf (document (withAttributes (40000))) },
        { "2 MB", oversized },
        { "memory block of negative size", chunkOf (document (R"(<NOTE base64:blob="-5.AAAA"/>)")) },
        { "1 MB of &amp; in one value", chunkOf (largestDocument ("<NOTE text=\"", "&amp;", "\"/>")) },
    };

    for (const auto& [name, chunk] : chunks)
    {
        const auto hostState = wrapped.with (chunk);
        plugin->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));

        EXPECT_TRUE (allFinite (render (*plugin, signal, 256))) << name;
        juce::MemoryBlock after;
        plugin->getStateInformation (after);
        EXPECT_EQ (after, saved) << name;
        EXPECT_NEAR (findParameter (*plugin, "Volume")->getValue(), 0.25f, 1.0e-4f) << name;
    }

    // The same wrapping carries a good chunk to the plug-in: volume 3 of -12 to 12.
    const auto goodHostState = wrapped.with (good);
    plugin->setStateInformation (goodHostState.getData(), static_cast<int> (goodHostState.getSize()));
    render (*plugin, signal, 256);
    EXPECT_NEAR (findParameter (*plugin, "Volume")->getValue(), 0.625f, 1.0e-4f);

    // A chunk whose foreign content JUCE writes four times larger is read, and the project
    // saved after it opens again with the same settings.
    const auto growing = wrapped.with (chunkOf (largestDocument ("<NOTE text=\"", "\t", "\"/>")));
    plugin->setStateInformation (growing.getData(), static_cast<int> (growing.getSize()));
    EXPECT_NEAR (findParameter (*plugin, "Volume")->getValue(), 0.625f, 1.0e-4f);
    juce::MemoryBlock project;
    plugin->getStateInformation (project);
    auto reopened = load();
    ASSERT_NE (reopened, nullptr);
    reopened->setStateInformation (project.getData(), static_cast<int> (project.getSize()));
    // As above: LV2 hosts learn the restored values from the plug-in's output during a block.
    render (*reopened, signal, 256);
    EXPECT_NEAR (findParameter (*reopened, "Volume")->getValue(), 0.625f, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, HostileState, ::testing::ValuesIn (shippedFormats()), formatLabel);
} // namespace
