/*
 * Tests how TCProcessor saves its state into a framed binary chunk and restores from one: a 4-byte
 * magic, a 4-byte little-endian text length, the XML text and a closing zero byte. Small helpers
 * frame XML either through JUCE's binary XML writer or unparsed through chunkOf, save and restore
 * a processor, and read raw parameter values. NonDefaultProcessor moves every parameter and the UI
 * height off their defaults, so each test can tell a restored value from an untouched one.
 * Rejected chunks are checked by comparing a save taken before the restore with one taken after.
 * Accepted ones are checked by the values they set, by saving again and by reloading into a fresh
 * instance.
 */
#include "plugin/ParameterIDs.h"
#include "plugin/StateChunkReader.h"
#include "plugin/TCProcessor.h"
#include "tests/support/ChunkFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#if ! JUCE_WINDOWS
 #include <sys/mman.h>
 #include <unistd.h>
#endif

namespace
{
using namespace ChunkFixtures;

// Returns the parameter's value in its own units, for example -12 for treble at its minimum, not
// the normalised 0 to 1 value. The ID must exist, because the returned pointer is dereferenced at
// once.
float plain (TCProcessor& processor, const char* id)
{
    return processor.valueTreeState.getRawParameterValue (id)->load();
}

// Frames a document with JUCE's own binary XML writer. The parsed result is dereferenced without a
// check, so only well-formed literals belong here; malformed text goes through rawChunk.
juce::MemoryBlock chunkFromXml (const juce::String& xmlText)
{
    auto xml = juce::parseXML (xmlText);
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
    return chunk;
}

// Frames the text as written, without parsing it, so malformed markup, references and raw bytes
// reach setStateInformation unchanged.
juce::MemoryBlock rawChunk (const juce::String& text)
{
    return chunkOf (text.toStdString());
}

// Overwrites the stored text length in bytes 4 to 7, least significant byte first: 100000
// (0x000186A0) becomes A0 86 01 00. The chunk must already hold at least 8 bytes.
void writeLength (juce::MemoryBlock& chunk, juce::uint32 length)
{
    auto* bytes = static_cast<juce::uint8*> (chunk.getData()) + 4;
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<juce::uint8> (length >> (8 * i));
}

void restore (TCProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
}

// Overload for temporaries, so a processor can be built and saved in one expression.
juce::MemoryBlock save (TCProcessor&& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

juce::MemoryBlock save (TCProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

/** A processor moved away from every default, so that a change is visible. */
struct NonDefaultProcessor : TCProcessor
{
    // A normalised value of 0 puts each parameter at the bottom of its range: on reads back 0, and
    // treble and volume read back -12. No restore in these tests is expected to produce a height
    // of 1234.
    NonDefaultProcessor()
    {
        for (const auto* id : { ON_ID, TREBLE_ID, BASS_ID, VOLUME_ID })
            valueTreeState.getParameter (id)->setValueNotifyingHost (0.0f);
        uiHeight = 1234;
    }
};
} // namespace

TEST (StateChunk, HasTheDocumentedFraming)
{
    TCProcessor processor;
    processor.uiHeight = 880;
    const auto chunk = save (processor);
    const auto* bytes = static_cast<const juce::uint8*> (chunk.getData());

    // The smallest possible chunk is the 8-byte header, one character of text and the closing
    // zero.
    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    // The stored length counts only the text; the other 9 bytes are the 8-byte header and the
    // closing zero.
    EXPECT_EQ (length, chunk.getSize() - 9);
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);

    // Reads exactly length bytes after the header, so the closing zero is not part of the text.
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), static_cast<int> (length));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS"));
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_TRUE (text.contains ("uiHeight=\"880\""));

    // A never-restored tree lists its parameters in ascending order of ID.
    const auto xml = juce::parseXML (text);
    juce::StringArray ids;
    for (auto* child : xml->getChildIterator())
        ids.add (child->getStringAttribute ("id"));
    EXPECT_EQ (ids.joinIntoString (","), "bass,on,treble,volume");
}

TEST (StateChunk, RoundTripsIntoAFreshInstance)
{
    TCProcessor first;
    // Saving a temporary and restoring into a separate instance shows that the state travels only
    // through the chunk.
    restore (first, save (NonDefaultProcessor()));
    EXPECT_EQ (first.uiHeight, 1234);
    EXPECT_EQ (plain (first, ON_ID), 0.0f);
    EXPECT_EQ (plain (first, TREBLE_ID), -12.0f);

    TCProcessor fresh, second;
    // A default processor saved and restored keeps the defaults: height 1000, on at 1, bass -4.2
    // and volume -3.4. EXPECT_NEAR allows for float rounding of the decimals.
    restore (second, save (fresh));
    EXPECT_EQ (second.uiHeight, 1000);
    EXPECT_EQ (plain (second, ON_ID), 1.0f);
    EXPECT_NEAR (plain (second, BASS_ID), -4.2f, 1.0e-6f);
    EXPECT_NEAR (plain (second, VOLUME_ID), -3.4f, 1.0e-6f);
}

TEST (StateChunk, AcceptedDocumentsFollowTheRestoreRules)
{
    struct Case
    {
        const char* name;
        const char* xml;
        int uiHeight;
        float on, treble, bass, volume; // NAN: left as it was (the non-default value)
    };

    // A lower-case root is accepted. A missing uiHeight gives 750 and a non-numeric one gives 0. "
    // -42px" gives -42, because leading spaces are skipped and the text after the digits is
    // dropped. Volume 20 and bass -99 clamp to 12 and -12, and treble 0.87 snaps to 0.9. A PARAM
    // without a value sets treble to 0.8 and on to 1, and an unknown id such as drive is ignored.
    const Case cases[] = {
        { "lower-case root", R"(<parameters uiHeight="600"><PARAM id="bass" value="3"/></parameters>)", 600, NAN, NAN, 3.0f, NAN },
        { "no height", R"(<PARAMETERS><PARAM id="volume" value="1.5"/></PARAMETERS>)", 750, NAN, NAN, NAN, 1.5f },
        { "text height", R"(<PARAMETERS uiHeight="tall"/>)", 0, NAN, NAN, NAN, NAN },
        { "height with spaces and sign", R"(<PARAMETERS uiHeight="  -42px"/>)", -42, NAN, NAN, NAN, NAN },
        { "out of range", R"(<PARAMETERS uiHeight="900"><PARAM id="volume" value="20"/><PARAM id="bass" value="-99"/></PARAMETERS>)", 900, NAN, NAN, -12.0f, 12.0f },
        { "off the grid", R"(<PARAMETERS uiHeight="900"><PARAM id="treble" value="0.87"/></PARAMETERS>)", 900, NAN, 0.9f, NAN, NAN },
        { "missing value", R"(<PARAMETERS uiHeight="900"><PARAM id="treble"/><PARAM id="on"/></PARAMETERS>)", 900, 1.0f, 0.8f, NAN, NAN },
        { "unknown child", R"(<PARAMETERS uiHeight="900"><PARAM id="drive" value="3"/><PARAM id="on" value="1"/></PARAMETERS>)", 900, 1.0f, NAN, NAN, NAN },
    };

    for (const auto& c : cases)
    {
        NonDefaultProcessor processor;
        // Bass, volume and treble all start at -12 here, so the treble value read before the
        // restore also serves as the untouched value for bass and volume.
        const auto before = plain (processor, TREBLE_ID);
        restore (processor, chunkFromXml (c.xml));

        EXPECT_EQ (processor.uiHeight, c.uiHeight) << c.name;
        const std::pair<const char*, float> expectations[] = { { ON_ID, c.on }, { TREBLE_ID, c.treble }, { BASS_ID, c.bass }, { VOLUME_ID, c.volume } };
        // A NAN expectation means the parameter keeps its non-default value: 0 for on and the
        // saved treble value for the others.
        for (const auto& [id, value] : expectations)
            EXPECT_NEAR (plain (processor, id), std::isnan (value) ? (juce::String (id) == ON_ID ? 0.0f : before) : value, 1.0e-5f)
                << c.name << ": " << id;
    }
}

TEST (StateChunk, ValidCharacterReferencesAreRead)
{
    TCProcessor processor;
    // &#54; is decimal 54, the character 6, and &#x30; is hexadecimal 30, the character 0, so the
    // attribute reads "600".
    restore (processor, rawChunk (R"(<PARAMETERS uiHeight="&#54;&#x30;0"><PARAM id="volume" value="2"/></PARAMETERS>)"));
    EXPECT_EQ (processor.uiHeight, 600);
    EXPECT_EQ (plain (processor, VOLUME_ID), 2.0f);
}

TEST (StateChunk, KeepsForeignContentAndRestoredOrderOnTheNextSave)
{
    TCProcessor processor;
    // The document carries an attribute and a child that the plug-in does not use, plus multi-byte
    // UTF-8 text and escaped characters; all of them must survive into the next save.
    restore (processor, chunkFromXml (juce::CharPointer_UTF8 ("<PARAMETERS uiHeight=\"700\" theme=\"dark\"><PARAM id=\"volume\" value=\"2\"/>"
                                                              "<NOTE text=\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8\" "
                                                              "quoted=\"&lt;R&amp;B&gt; &quot;&apos;&#10;\"/></PARAMETERS>")));

    const auto chunk = save (processor);
    // readStateChunk unframes and parses a saved chunk, and returns null when it cannot.
    const auto xml = TCProcessor::readStateChunk (chunk.getData(), static_cast<int> (chunk.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("theme"), "dark");
    ASSERT_NE (xml->getChildByName ("NOTE"), nullptr);
    EXPECT_EQ (xml->getChildByName ("NOTE")->getStringAttribute ("text"), juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8")))
        << "two-, three- and four-byte characters are valid UTF-8";
    EXPECT_EQ (xml->getChildByName ("NOTE")->getStringAttribute ("quoted"), "<R&B> \"'\n")
        << "the predefined entities and character references are read";
    // The restored child order is kept, so volume stays first instead of moving into the sorted
    // order that a never-restored tree saves.
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("id"), "volume");
    EXPECT_EQ (xml->getIntAttribute ("uiHeight"), 700);
}

TEST (StateChunk, BadChunksChangeNothing)
{
    // The default chunk is the base in which single bytes or the stored length are altered.
    const auto good = save (TCProcessor());
    // A fixed seed gives the same noise bytes on every run.
    juce::Random random (7);
    juce::MemoryBlock noise (200);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    auto withLength = [&] (juce::uint32 length) {
        auto chunk = good;
        writeLength (chunk, length);
        return chunk;
    };
    auto withByte = [&] (size_t index, char value) {
        auto chunk = good;
        chunk[index] = value;
        return chunk;
    };

    // A valid document but for the given bytes inside a child element's name.
    auto withUtf8 = [] (const char* bytes) {
        return chunkOf (std::string (R"(<PARAMETERS uiHeight="5"><PAR)") + bytes + R"( id="volume" value="5"/></PARAMETERS>)");
    };

    // Each chunk must be refused as a whole, with no part of its values applied. For example,
    // "zero length" keeps the magic but states 0 text bytes, and "text starting with a zero byte"
    // keeps the length but puts a zero where the text begins.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", juce::MemoryBlock() },
        { "eight bytes", juce::MemoryBlock (good.getData(), 8) },
        { "random bytes", noise },
        { "wrong magic", withByte (0, 'X') },
        { "zero length", withLength (0) },
        { "text starting with a zero byte", withByte (8, 0) },
        { "malformed xml", rawChunk (R"(<PARAMETERS uiHeight="5"><PARAM id="volume")") },
        { "unterminated character reference", rawChunk (R"(<PARAMETERS uiHeight="5">&#x)") },
        { "character reference beyond Unicode", rawChunk (R"(<PARAMETERS uiHeight="5">&#x110000;<PARAM id="volume" value="5"/></PARAMETERS>)") },
        { "unknown entity", rawChunk (R"(<PARAMETERS uiHeight="5" note="&rock;"><PARAM id="volume" value="5"/></PARAMETERS>)") },
        { "bare ampersand", rawChunk (R"(<PARAMETERS uiHeight="5">R & B<PARAM id="volume" value="5"/></PARAMETERS>)") },
        { "markup in an entity name", rawChunk (R"(<PARAMETERS uiHeight="5">&<A>&#xA;<PARAM id="volume" value="5"/></PARAMETERS>)") },
        { "overlong UTF-8 in a name", withUtf8 ("\xc1\xb2") },
        { "overlong three-byte UTF-8", withUtf8 ("\xe0\x80\xaf") },
        { "UTF-8 encoded surrogate", withUtf8 ("\xed\xa0\x80") },
        { "UTF-8 beyond Unicode", withUtf8 ("\xf4\x90\x80\x80") },
        { "truncated UTF-8 sequence", withUtf8 ("\xe2\x82") },
        { "DTD", rawChunk (R"(<!DOCTYPE p [<!ENTITY v "5">]><PARAMETERS uiHeight="5"><PARAM id="volume" value="&v;"/></PARAMETERS>)") },
        { "CDATA section", rawChunk (R"(<PARAMETERS uiHeight="5"><![CDATA[x]]><PARAM id="volume" value="5"/></PARAMETERS>)") },
        { "processing instruction in the content", rawChunk (R"(<PARAMETERS uiHeight="5"><?pi x?><PARAM id="volume" value="5"/></PARAMETERS>)") },
        { "malformed declaration", rawChunk (R"(<?xml .0"?><PARAMETERS uiHeight="5"><PARAM id="volume" value="5"/></PARAMETERS>)") },
        { "end tag of another element", rawChunk (R"(<PARAMETERS uiHeight="5"><PARAM id="volume" value="5"></PARAMS></PARAMETERS>)") },
        { "second root element", rawChunk (R"(<PARAMETERS uiHeight="5"/><PARAMETERS uiHeight="6"/>)") },
        { "attributes without a space between", rawChunk (R"(<PARAMETERS uiHeight="5"><PARAM id="volume"value="5"/></PARAMETERS>)") },
        { "raw < in a value", rawChunk (R"(<PARAMETERS uiHeight="5" note="a<b"><PARAM id="volume" value="5"/></PARAMETERS>)") },
        { "raw control character", rawChunk ("<PARAMETERS uiHeight=\"5\" note=\"\x01\"><PARAM id=\"volume\" value=\"5\"/></PARAMETERS>") },
        { "repeated attribute", rawChunk (R"(<PARAMETERS uiHeight="5"><PARAM id="volume" value="5" value="6"/></PARAMETERS>)") },
        { "attribute repeated as base64", rawChunk (R"(<PARAMETERS uiHeight="5"><PARAM id="volume" value="5" base64:value="AAAA"/></PARAMETERS>)") },
        // JUCE's value tree allocates the size such a block states: -5 and 4294967295 as
        // 2^64 - 5 and 2^64 - 1 bytes (std::bad_alloc), 1000000000 as a gigabyte.
        { "memory block of negative size", rawChunk (R"(<PARAMETERS uiHeight="5"><NOTE base64:blob="-5.AAAA"/><PARAM id="volume" value="5"/></PARAMETERS>)") },
        { "memory block of 2^32 - 1 bytes", rawChunk (R"(<PARAMETERS uiHeight="5"><NOTE base64:blob="4294967295.AAAA"/><PARAM id="volume" value="5"/></PARAMETERS>)") },
        { "memory block larger than its characters", rawChunk (R"(<PARAMETERS uiHeight="5"><NOTE base64:blob="1000000000.AAAA"/><PARAM id="volume" value="5"/></PARAMETERS>)") },
        { "memory block with a sign", rawChunk (R"(<PARAMETERS uiHeight="5"><NOTE base64:blob="+3.AAAA"/><PARAM id="volume" value="5"/></PARAMETERS>)") },
        // JUCE's reader copies the value read so far at each "&": 2 to 3 s for this one.
        { "1 MB of &amp; in one value", chunkOf (largestDocument ("<NOTE text=\"", "&amp;", "\"/>")) },
        { "another plug-in's root", chunkFromXml (R"(<OTHERSTATE uiHeight="500"><PARAM id="volume" value="5"/></OTHERSTATE>)") },
    };

    for (const auto& [name, chunk] : cases)
    {
        // A fresh NonDefaultProcessor for each case keeps one case's effects out of the next.
        NonDefaultProcessor processor;
        const auto before = save (processor);
        restore (processor, chunk);
        // Comparing whole saves checks every parameter and the height in one step.
        EXPECT_EQ (save (processor), before) << name;
        EXPECT_EQ (processor.uiHeight, 1234) << name;
    }
}

TEST (StateChunk, MemoryBlocksAsJuceWritesThemAreRead)
{
    // Seven bytes encode as "7." followed by ten base64 characters, the form JUCE writes for a
    // memory block.
    juce::MemoryBlock block ("corvane", 7);
    TCProcessor processor;
    // base64:plain has no dot and so is not an encoded block, yet the document is still accepted.
    restore (processor, rawChunk (R"(<PARAMETERS uiHeight="600"><NOTE base64:blob=")" + block.toBase64Encoding() + R"(" base64:plain="no dot"/><PARAM id="volume" value="2"/></PARAMETERS>)"));
    EXPECT_EQ (processor.uiHeight, 600);

    const auto saved = save (processor);
    const auto xml = TCProcessor::readStateChunk (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("NOTE")->getStringAttribute ("base64:blob"), block.toBase64Encoding());

    // A size without sign or leading zero, a dot, then exactly the characters that size needs,
    // with no padding: 2 for 1 byte, 4 for 3 bytes and 14 for 10 bytes.
    for (const auto* encoded : { "0.", "1.AB", "3.AAAA", "10.AAAAAAAAAAAAAA" })
        EXPECT_TRUE (StateChunkReader::isEncodedBlock (encoded)) << encoded;
    // A negative size, 4294967295, one character too few or too many, a leading zero, an "="
    // inside the text, no size, no dot and the empty string are each refused.
    for (const auto* encoded : { "-5.AAAA", "4294967295.AAAA", "3.AAA", "3.AAAAA", "03.AAAA", "3.AA=A", ".AAAA", "3", "" })
        EXPECT_FALSE (StateChunkReader::isEncodedBlock (encoded)) << encoded;
}

TEST (StateChunk, EverySavedChunkLoadsAgain)
{
    // The largest chunks with values JUCE writes larger than it reads them (up to six times:
    // a quote becomes "&quot;"), made of references, or at the element and attribute limits
    // before the plug-in adds its own. Each restores, saves within the rule and restores
    // again to the same state; what grew too large is left out of the save.
    struct Case
    {
        const char* name;
        std::string text;
        // True when the save should still hold the document's foreign element; in the other cases
        // it grows past the limits and is left out.
        bool keepsForeignContent;
    };
    const Case cases[] = {
        { "greater-than signs", largestDocument ("<NOTE text=\"", ">", "\"/>"), false },
        { "double quotes", largestDocument ("<NOTE text='", "\"", "'/>"), false },
        { "tabs", largestDocument ("<NOTE text=\"", "\t", "\"/>"), false },
        { "carriage returns", largestDocument ("<NOTE text=\"", "\r", "\"/>"), false },
        { "line feeds", largestDocument ("<NOTE text=\"", "\n", "\"/>"), false },
        { "two-byte characters", largestDocument ("<NOTE text=\"", "\xc3\xa9", "\"/>"), false },
        { "four-byte characters", largestDocument ("<NOTE text=\"", "\xf0\x9d\x84\x9e", "\"/>"), false },
        { "decimal references", largestDocument ("<NOTE text=\"", "&#233;", "\"/>"), false },
        { "hexadecimal references", largestDocument ("<NOTE text=\"", "&#x1D11E;", "\"/>"), false },
        { "references in the text", largestDocument ("", "&lt;"), false },
        { "most elements", document (repeated ("<E/>", StateChunkReader::maxElements - 2)), false },
        { "most attributes", document (withAttributes (StateChunkReader::maxAttributes - 3)), false },
        { "small foreign content", document (R"(<NOTE text="caf&#233; &quot;&amp;&quot;"/>)"), true },
    };

    for (const auto& c : cases)
    {
        TCProcessor processor;
        const auto chunk = chunkOf (c.text);
        // The fixture must pass the limits itself, or the rest of the case would prove nothing.
        ASSERT_TRUE (StateChunkReader::isAcceptedChunk (chunk.getData(), chunk.getSize())) << c.name;
        restore (processor, chunk);
        // These fixture documents set a height of 800 and a volume of 3.
        ASSERT_EQ (processor.uiHeight, 800) << c.name;
        ASSERT_EQ (plain (processor, VOLUME_ID), 3.0f) << c.name;

        const auto saved = save (processor);
        // The save stays within maxChunkBytes, so it can always be restored again.
        EXPECT_LE (saved.getSize(), StateChunkReader::maxChunkBytes) << c.name;
        const auto xml = TCProcessor::readStateChunk (saved.getData(), static_cast<int> (saved.getSize()));
        ASSERT_NE (xml, nullptr) << c.name;
        // More than four children means something beyond the four parameter elements was kept.
        EXPECT_EQ (xml->getNumChildElements() > 4, c.keepsForeignContent) << c.name;

        // Reloading into a fresh instance shows the trimmed save is still a complete state.
        TCProcessor reloaded;
        restore (reloaded, saved);
        EXPECT_EQ (reloaded.uiHeight, 800) << c.name;
        EXPECT_EQ (plain (reloaded, VOLUME_ID), 3.0f) << c.name;
    }
}

TEST (StateChunk, HandWrittenDocumentsAreRead)
{
    // What a person may add when editing a saved document: comments, line breaks and
    // indentation, single quotes, text, hexadecimal references.
    TCProcessor processor;
    restore (processor, rawChunk ("<?xml version='1.0'?>\r\n<!-- my sound -->\n<PARAMETERS uiHeight='&#x36;10'>\r\n"
                                  "  <!-- louder & brighter -->\n  <PARAM id=\"volume\" value=\"2.5\" />\n"
                                  "  <PARAM id='treble' value='-3'></PARAM > notes &amp; more\n</PARAMETERS >\n"));
    EXPECT_EQ (processor.uiHeight, 610);
    EXPECT_EQ (plain (processor, VOLUME_ID), 2.5f);
    EXPECT_EQ (plain (processor, TREBLE_ID), -3.0f);
}

TEST (StateChunk, LimitsAreCheckedBeforeTheDocumentIsRead)
{
    using Limits = StateChunkReader;
    const auto root = 1; // the root element counts towards depth and elements
    const auto ownAttributes = 3; // uiHeight, id and value

    // The chunk size that just fits: the document padded with whitespace after its root.
    const auto fitting = document ("");
    // The 9 framing bytes count towards maxChunkBytes, so this padding makes the whole chunk
    // exactly that size.
    const auto padding = Limits::maxChunkBytes - 9 - fitting.size();

    struct Case
    {
        const char* name;
        std::string text;
        bool accepted;
    };
    // Each limit is probed at its largest accepted value and at one beyond it, and nesting and
    // attribute counts far past the limit must be refused as well.
    const Case cases[] = {
        { "deepest nesting", document (nested (Limits::maxDepth - root)), true },
        { "one level deeper", document (nested (Limits::maxDepth - root + 1)), false },
        { "30,000 levels", document (nested (30000)), false },
        { "most elements", document (repeated ("<E/>", Limits::maxElements - 2)), true },
        { "one element more", document (repeated ("<E/>", Limits::maxElements - 1)), false },
        { "most attributes", document (withAttributes (Limits::maxAttributes - ownAttributes)), true },
        { "one attribute more", document (withAttributes (Limits::maxAttributes - ownAttributes + 1)), false },
        { "40,000 attributes", document (withAttributes (40000)), false },
        { "largest chunk", fitting + std::string (padding, ' '), true },
        { "one byte larger", fitting + std::string (padding + 1, ' '), false },
    };

    for (const auto& c : cases)
    {
        // An accepted chunk sets height 800 and volume 3; a refused one leaves the non-default
        // 1234 and -12.
        NonDefaultProcessor processor;
        const auto before = save (processor);
        restore (processor, chunkOf (c.text));
        EXPECT_EQ (processor.uiHeight, c.accepted ? 800 : 1234) << c.name;
        EXPECT_EQ (plain (processor, VOLUME_ID), c.accepted ? 3.0f : -12.0f) << c.name;
        if (! c.accepted)
        {
            EXPECT_EQ (save (processor), before) << c.name;
        }
    }
}

#if ! JUCE_WINDOWS // page protection through mmap
TEST (StateChunk, A100MegabyteChunkIsRefusedWithoutReadingItsText)
{
    // Only the header's page can be read: touching the text would crash.
    constexpr size_t size = 100u << 20;
    // Only the first page, which holds the 8-byte header, is made readable; every other page of
    // the mapping stays inaccessible.
    const auto pageSize = static_cast<size_t> (sysconf (_SC_PAGESIZE));
    auto* bytes = static_cast<char*> (mmap (nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE (bytes, MAP_FAILED);
    ASSERT_EQ (mprotect (bytes, pageSize, PROT_READ | PROT_WRITE), 0);
    juce::MemoryOutputStream header;
    // The stated length, size - 9, makes the header claim the whole 100 MB mapping.
    header.writeInt (0x21324356);
    header.writeInt (static_cast<int> (size - 9));
    std::memcpy (bytes, header.getData(), header.getDataSize());

    NonDefaultProcessor processor;
    const auto before = save (processor);
    // Any read past the first page would fault, so reaching the next line shows the chunk was
    // refused from its header alone.
    processor.setStateInformation (bytes, static_cast<int> (size));
    EXPECT_EQ (save (processor), before);
    EXPECT_EQ (processor.uiHeight, 1234);
    munmap (bytes, size);
}
#endif

TEST (StateChunk, StoredLengthBeyondTheChunkReadsWhatIsThere)
{
    NonDefaultProcessor source;
    source.uiHeight = 777;
    auto chunk = save (source);
    // 100000 is far more text than the chunk actually holds.
    writeLength (chunk, 100000);

    TCProcessor processor;
    // The restore reads up to the end of the chunk instead of refusing it, so the source's height
    // and minimum volume both arrive.
    restore (processor, chunk);
    EXPECT_EQ (processor.uiHeight, 777);
    EXPECT_EQ (plain (processor, VOLUME_ID), -12.0f);
}
