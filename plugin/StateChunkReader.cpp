#include "plugin/StateChunkReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

namespace
{
bool isSpace (std::uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameChar (std::uint8_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == ':' || c == '-';
}

int digitValue (std::uint8_t c, bool hexadecimal)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hexadecimal && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hexadecimal && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/** One pass over the text, by the grammar and limits that StateChunkReader states. It
    never goes back, so it takes time linear in the text's length; it keeps only the
    names of the open elements and the attribute names of the current element. */
class ChunkTextScanner
{
public:
    ChunkTextScanner (const char* text, size_t numBytes)
        : position (reinterpret_cast<const std::uint8_t*> (text)),
          end (position + numBytes)
    {
    }

    bool scanDocument()
    {
        skipSpace();
        if (startsWith ("<?xml") && (end - position == 5 || isSpace (position[5]) || position[5] == '?'))
        {
            position += 5;
            if (! attributeList (true) || ! skip ("?>"))
                return false;
        }

        return miscellany() && position < end && *position == '<' && elementTree() && miscellany() && position == end;
    }

private:
    bool startsWith (std::string_view text) const
    {
        return static_cast<size_t> (end - position) >= text.size() && std::memcmp (position, text.data(), text.size()) == 0;
    }

    bool skip (std::string_view text)
    {
        if (! startsWith (text))
            return false;
        position += text.size();
        return true;
    }

    bool skipSpace()
    {
        const auto* start = position;
        while (position < end && isSpace (*position))
            ++position;
        return position != start;
    }

    std::string_view name()
    {
        const auto* start = position;
        while (position < end && isNameChar (*position))
            ++position;
        return { reinterpret_cast<const char*> (start), static_cast<size_t> (position - start) };
    }

    // One character of a value, of text or of a comment: RFC 3629's forms, of which the
    // second byte's range rules out overlong forms, surrogates and code points beyond
    // U+10FFFF; further bytes are 80 to BF. Of the control characters only tab, line feed
    // and carriage return.
    bool character()
    {
        struct Form
        {
            std::uint8_t firstLead, lastLead;
            int length;
            std::uint8_t lowSecond, highSecond;
        };
        static constexpr Form forms[] = {
            { 0xc2, 0xdf, 2, 0x80, 0xbf },
            { 0xe0, 0xe0, 3, 0xa0, 0xbf },
            { 0xe1, 0xec, 3, 0x80, 0xbf },
            { 0xed, 0xed, 3, 0x80, 0x9f },
            { 0xee, 0xef, 3, 0x80, 0xbf },
            { 0xf0, 0xf0, 4, 0x90, 0xbf },
            { 0xf1, 0xf3, 4, 0x80, 0xbf },
            { 0xf4, 0xf4, 4, 0x80, 0x8f },
        };

        const auto lead = *position;
        if (lead < 0x80)
        {
            ++position;
            return lead >= 0x20 || isSpace (lead);
        }

        const auto* form = std::find_if (std::begin (forms), std::end (forms), [lead] (const Form& f) { return lead >= f.firstLead && lead <= f.lastLead; });
        if (form == std::end (forms) || end - position < form->length || position[1] < form->lowSecond || position[1] > form->highSecond)
            return false;
        for (int k = 2; k < form->length; ++k)
            if ((position[k] & 0xc0) != 0x80)
                return false;
        position += form->length;
        return true;
    }

    bool reference()
    {
        ++position; // the "&"
        for (const auto* entity : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            if (skip (entity))
                return true;

        if (! skip ("#"))
            return false;
        const auto hexadecimal = skip ("x") || skip ("X");
        const auto maxDigits = hexadecimal ? 6 : 7;

        std::uint32_t code = 0;
        auto digits = 0;
        for (; position < end && digits <= maxDigits; ++position, ++digits)
        {
            const auto digit = digitValue (*position, hexadecimal);
            if (digit < 0)
                break;
            code = code * (hexadecimal ? 16u : 10u) + static_cast<std::uint32_t> (digit);
        }

        return digits > 0 && digits <= maxDigits && skip (";") && code >= 1 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    }

    // A quoted attribute value; in the declaration, a plain token such as "1.0" or "UTF-8".
    bool quotedValue (bool inDeclaration)
    {
        if (position == end || (*position != '"' && *position != '\''))
            return false;
        const auto quote = *position++;

        while (position < end)
        {
            const auto c = *position;
            if (c == quote)
            {
                ++position;
                return true;
            }
            if (inDeclaration ? ! isNameChar (c) : c == '<')
                return false;
            if (inDeclaration)
                ++position;
            else if (! (c == '&' ? reference() : character()))
                return false;
        }
        return false;
    }

    // (S attribute)* S?, up to the end of a tag or of the declaration.
    bool attributeList (bool inDeclaration)
    {
        attributeNames.clear();
        for (;;)
        {
            const auto spaced = skipSpace();
            if (position == end || ! isNameChar (*position))
                break;

            const auto attributeName = name();
            skipSpace();
            if (! spaced || ! skip ("="))
                return false;
            skipSpace();
            if (! quotedValue (inDeclaration))
                return false;

            if (! inDeclaration)
            {
                if (++attributes > StateChunkReader::maxAttributes)
                    return false;
                constexpr std::string_view base64Prefix = "base64:";
                attributeNames.push_back (attributeName.substr (attributeName.rfind (base64Prefix, 0) == 0 ? base64Prefix.size() : 0));
            }
        }

        std::sort (attributeNames.begin(), attributeNames.end());
        return std::adjacent_find (attributeNames.begin(), attributeNames.end()) == attributeNames.end();
    }

    bool comment()
    {
        while (position < end)
        {
            if (startsWith ("--"))
                return skip ("-->");
            if (! character())
                return false;
        }
        return false;
    }

    // Whitespace and comments around the root element.
    bool miscellany()
    {
        for (;;)
        {
            skipSpace();
            if (! skip ("<!--"))
                return true;
            if (! comment())
                return false;
        }
    }

    // The root element and everything inside it, from the "<" of its start tag. Nesting
    // is followed with a stack of names, not by recursion.
    bool elementTree()
    {
        for (;;)
        {
            ++position; // the "<" of a start tag
            const auto tag = name();
            if (tag.empty() || depth >= StateChunkReader::maxDepth || ++elements > StateChunkReader::maxElements || ! attributeList (false))
                return false;

            if (skip (">"))
                openNames[static_cast<size_t> (depth++)] = tag;
            else if (! skip ("/>"))
                return false;

            // The content up to the next start tag, closing elements on the way.
            for (;;)
            {
                if (depth == 0)
                    return true;
                if (position == end)
                    return false;

                if (*position == '<')
                {
                    if (skip ("<!--"))
                    {
                        if (! comment())
                            return false;
                    }
                    else if (skip ("</"))
                    {
                        const auto endTag = name();
                        skipSpace();
                        if (endTag != openNames[static_cast<size_t> (depth - 1)] || ! skip (">"))
                            return false;
                        --depth;
                    }
                    else
                    {
                        break;
                    }
                }
                else if (! (*position == '&' ? reference() : character()))
                {
                    return false;
                }
            }
        }
    }

    const std::uint8_t* position;
    const std::uint8_t* const end;
    int depth = 0, elements = 0, attributes = 0;
    std::array<std::string_view, StateChunkReader::maxDepth> openNames;
    std::vector<std::string_view> attributeNames;
};
} // namespace

bool StateChunkReader::isAcceptedText (const char* text, size_t numBytes)
{
    if (const auto* zero = std::memchr (text, 0, numBytes))
        numBytes = static_cast<size_t> (static_cast<const char*> (zero) - text);

    return ChunkTextScanner (text, numBytes).scanDocument();
}

std::unique_ptr<juce::XmlElement> StateChunkReader::read (const void* data, size_t sizeInBytes, juce::StringRef rootType)
{
    if (data == nullptr || sizeInBytes < 9 || sizeInBytes > maxChunkBytes || std::memcmp (data, "VC2!", 4) != 0)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto storedLength = static_cast<std::int32_t> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (storedLength <= 0)
        return {};

    const auto* text = bytes + 8;
    auto length = std::min (static_cast<size_t> (storedLength), sizeInBytes - 8);
    if (const auto* zero = std::memchr (text, 0, length))
        length = static_cast<size_t> (static_cast<const char*> (zero) - text);

    if (! isAcceptedText (text, length))
        return {};

    auto xml = juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (length)));
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (rootType))
        return {};
    return xml;
}
