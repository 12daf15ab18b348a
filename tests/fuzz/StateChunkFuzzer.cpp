// Feeds arbitrary bytes to setStateInformation. A chunk the plug-in must refuse changes
// nothing at all; an accepted one leaves every parameter valid, sound that stays finite,
// and a state that saves and restores to the very same state.
#include "tests/fuzz/FuzzedProcessor.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace
{
bool repeatsAnAttribute (const juce::XmlElement& element)
{
    std::set<juce::String> names;
    for (auto i = 0; i < element.getNumAttributes(); ++i)
        if (! names.insert (element.getAttributeName (i)).second)
            return true;
    for (const auto* child : element.getChildIterator())
        if (repeatsAnAttribute (*child))
            return true;
    return false;
}

// True when the bytes up to the first zero byte decode as UTF-8 with no overlong form, no
// surrogate and nothing beyond U+10FFFF.
bool decodesAsUtf8 (const std::uint8_t* bytes, size_t size)
{
    size_t i = 0;
    while (i < size && bytes[i] != 0)
    {
        const auto lead = bytes[i];
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + length > size)
            return false;

        std::uint32_t code = length == 1 ? lead : lead & (0xffu >> (length + 1));
        for (size_t k = 1; k < length; ++k)
        {
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3fu);
        }

        const std::uint32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

// True when every "&" starts "&amp;", "&lt;", "&gt;", "&quot;" or "&apos;", or a
// complete numeric character reference ("&#65;" or "&#x41;", at most 7 decimal or 6
// hexadecimal digits) that names a Unicode scalar value.
bool referencesAreWellFormed (const std::string& text)
{
    for (auto start = text.find ('&'); start != std::string::npos; start = text.find ('&', start + 1))
    {
        const auto name = text.substr (start + 1, text.find (';', start + 1) - start);
        if (name == "amp;" || name == "lt;" || name == "gt;" || name == "quot;" || name == "apos;")
            continue;

        auto position = start + 1;
        if (position >= text.size() || text[position] != '#')
            return false;
        ++position;

        const auto hexadecimal = position < text.size() && (text[position] == 'x' || text[position] == 'X');
        if (hexadecimal)
            ++position;

        const auto firstDigit = position;
        long long code = 0;
        for (; position < text.size() && position - firstDigit <= 7; ++position)
        {
            const auto c = static_cast<unsigned char> (text[position]);
            const auto digit = std::isdigit (c) != 0 ? c - '0'
                             : (hexadecimal && std::isxdigit (c) != 0) ? std::tolower (c) - 'a' + 10
                                                                        : -1;
            if (digit < 0)
                break;
            code = code * (hexadecimal ? 16 : 10) + digit;
        }

        const auto digits = position - firstDigit;
        if (digits == 0 || digits > (hexadecimal ? 6u : 7u) || position >= text.size() || text[position] != ';')
            return false;
        if (code < 1 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
    }
    return true;
}

// The acceptance rule, written out independently: at least 9 bytes, the magic "VC2!",
// a positive stored length, and in the bytes that follow (no more than the chunk holds)
// well-formed XML in valid UTF-8 (no overlong forms or surrogates), no attribute repeated
// within an element, and a root named "PARAMETERS" in any case. As JUCE's XML reader
// cannot be trusted with them, text with a DTD or with a processing instruction other
// than a leading declaration is refused too, and so is any "&" that does not start a
// predefined entity or a complete, in-range numeric character reference.
std::unique_ptr<juce::XmlElement> acceptedDocument (const std::uint8_t* data, size_t size)
{
    if (size < 9 || std::memcmp (data, "VC2!", 4) != 0)
        return {};

    std::int32_t length = 0;
    std::memcpy (&length, data + 4, 4);
    length = static_cast<std::int32_t> (juce::ByteOrder::swapIfBigEndian (static_cast<std::uint32_t> (length)));
    if (length <= 0)
        return {};

    const auto textBytes = juce::jmin (static_cast<size_t> (length), size - 8);
    if (! decodesAsUtf8 (data + 8, textBytes))
        return {};
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data) + 8, static_cast<int> (textBytes));
    const auto firstInstruction = text.indexOf ("<?");
    if (firstInstruction >= 0 && (text.substring (0, firstInstruction).containsNonWhitespaceChars() || text.indexOf (firstInstruction + 2, "<?") >= 0))
        return {};
    if (text.containsIgnoreCase ("<!DOCTYPE") || ! referencesAreWellFormed (text.toStdString()))
        return {};

    auto document = juce::parseXML (text);
    if (document == nullptr || ! document->getTagName().equalsIgnoreCase ("PARAMETERS") || repeatsAnAttribute (*document))
        return {};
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
    const auto restoredValues = fuzzed.parameterValues();
    const int restoredHeight = processor.uiHeight;
    processor.setStateInformation (after.getData(), static_cast<int> (after.getSize()));
    const auto again = fuzzed.save();
    const auto childrenOf = [] (const juce::MemoryBlock& chunk)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
        return xml == nullptr ? -1 : xml->getNumChildElements();
    };
    if (fuzzed.parameterValues() != restoredValues || processor.uiHeight != restoredHeight || childrenOf (again) != childrenOf (after))
        FuzzedProcessor::fail ("accepted chunk", "a save and restore changed the state from\n"
                                                     + textOf (after) + "\nto\n" + textOf (again));

    fuzzed.checkAudio ("accepted chunk");
}
