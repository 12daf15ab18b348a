#include "plugin/StateChunkReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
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

// The characters JUCE's XML writer writes as themselves; it writes every other one as a
// reference.
bool isLegalXmlCharacter (std::uint8_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::string_view (" .,;:-()_+=?!$#@[]/|*%~{}'\\").find (static_cast<char> (c)) != std::string_view::npos;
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
    /** With plainText, the scan also writes the text as JUCE's reader is to read it (values
        spelled by spellValueForJuce), and counts the cost of reading that; without, the cost
        of reading the text as it is, and of reading again what JUCE writes of it. */
    ChunkTextScanner (const char* text, size_t numBytes, std::string* plainText)
        : position (reinterpret_cast<const std::uint8_t*> (text)),
          end (position + numBytes),
          copiedUpTo (position),
          plain (plainText)
    {
        if (plain != nullptr)
            plain->reserve (numBytes);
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

        if (! (miscellany() && position < end && *position == '<' && elementTree() && miscellany() && position == end))
            return false;
        if (plain != nullptr)
            plain->append (reinterpret_cast<const char*> (copiedUpTo), static_cast<size_t> (end - copiedUpTo));
        return true;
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

    // The character a reference names, or 0 when it is no reference the grammar allows.
    std::uint32_t reference()
    {
        ++position; // the "&"
        for (const auto& [entity, character] : { std::pair { "amp;", '&' }, { "lt;", '<' }, { "gt;", '>' }, { "quot;", '"' }, { "apos;", '\'' } })
            if (skip (entity))
                return static_cast<std::uint32_t> (character);

        if (! skip ("#"))
            return 0;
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

        const auto valid = digits > 0 && digits <= maxDigits && skip (";") && code >= 1 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
        return valid ? code : 0;
    }

    // A quoted attribute value, read into `value`; in the declaration, a plain token such as
    // "1.0" or "UTF-8".
    bool quotedValue (bool inDeclaration)
    {
        if (position == end || (*position != '"' && *position != '\''))
            return false;
        const auto quote = *position++;
        value.clear();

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

            const auto* start = position;
            if (inDeclaration)
            {
                ++position;
            }
            else if (c == '&')
            {
                const auto code = reference();
                if (code == 0)
                    return false;
                // As read, JUCE copies the value so far at every reference.
                if (plain == nullptr)
                    work += value.size();
                appendUtf8 (code);
                continue;
            }
            else if (! character())
            {
                return false;
            }
            // A character JUCE writes as a reference costs the same when what it wrote is read.
            if (plain == nullptr && ! isLegalXmlCharacter (c))
                work += value.size();
            value.append (reinterpret_cast<const char*> (start), static_cast<size_t> (position - start));
        }
        return false;
    }

    void appendUtf8 (std::uint32_t code)
    {
        if (code < 0x80)
        {
            value += static_cast<char> (code);
            return;
        }
        char bytes[4];
        auto count = code < 0x800 ? 2 : code < 0x10000 ? 3
                                                       : 4;
        for (auto k = count - 1; k > 0; --k, code >>= 6)
            bytes[k] = static_cast<char> (0x80 | (code & 0x3f));
        bytes[0] = static_cast<char> ((count == 2 ? 0xc0 : count == 3 ? 0xe0
                                                                      : 0xf0) |
                                      code);
        value.append (bytes, static_cast<size_t> (count));
    }

    // The value just read, spelled for JUCE's reader: each character as itself but "&" and
    // the delimiting quote (of the two, the one the value holds fewer of), which stay
    // references. At each of those, JUCE copies the value read so far.
    void spellValueForJuce()
    {
        const auto doubleQuotes = std::count (value.begin(), value.end(), '"');
        const auto quote = doubleQuotes <= std::count (value.begin(), value.end(), '\'') ? '"' : '\'';

        *plain += quote;
        for (size_t i = 0; i < value.size(); ++i)
        {
            const auto c = value[i];
            if (c == '&' || c == quote)
            {
                work += i;
                *plain += c == '&' ? "&amp;" : c == '"' ? "&quot;"
                                                        : "&apos;";
            }
            else
            {
                *plain += c;
            }
        }
        *plain += quote;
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
            const auto* valueStart = position;
            if (! quotedValue (inDeclaration))
                return false;

            if (! inDeclaration)
            {
                if (++attributes > StateChunkReader::maxAttributes || work > StateChunkReader::maxReferenceWork)
                    return false;

                // The value tree decodes such a value as a memory block of the size it states.
                constexpr std::string_view base64Prefix = "base64:";
                const auto isBlock = attributeName.rfind (base64Prefix, 0) == 0;
                if (isBlock && value.find ('.') != std::string::npos && ! StateChunkReader::isEncodedBlock (value))
                    return false;
                attributeNames.push_back (attributeName.substr (isBlock ? base64Prefix.size() : 0));

                if (plain != nullptr)
                {
                    plain->append (reinterpret_cast<const char*> (copiedUpTo), static_cast<size_t> (valueStart - copiedUpTo));
                    spellValueForJuce();
                    copiedUpTo = position;
                    if (work > StateChunkReader::maxReferenceWork)
                        return false;
                }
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
                else if (! (*position == '&' ? reference() != 0 : character()))
                {
                    return false;
                }
            }
        }
    }

    const std::uint8_t* position;
    const std::uint8_t* const end;
    const std::uint8_t* copiedUpTo;
    std::string* const plain;
    std::string value;
    size_t work = 0;
    int depth = 0, elements = 0, attributes = 0;
    std::array<std::string_view, StateChunkReader::maxDepth> openNames;
    std::vector<std::string_view> attributeNames;
};
// The chunk's text as JUCE's reader is to read it, when the chunk follows rules 1 to 4 and 6.
std::optional<std::string> textForJuce (const void* data, size_t sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 9 || sizeInBytes > StateChunkReader::maxChunkBytes || std::memcmp (data, "VC2!", 4) != 0)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto storedLength = static_cast<std::int32_t> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (storedLength <= 0)
        return {};

    const auto* text = bytes + 8;
    auto length = std::min (static_cast<size_t> (storedLength), sizeInBytes - 8);
    if (const auto* zero = std::memchr (text, 0, length))
        length = static_cast<size_t> (static_cast<const char*> (zero) - text);

    std::string plain;
    if (! ChunkTextScanner (text, length, &plain).scanDocument())
        return {};
    return plain;
}

} // namespace

bool StateChunkReader::isAcceptedText (const char* text, size_t numBytes)
{
    if (text == nullptr || numBytes == 0) // an empty file: the C library may not see a null pointer
        return ChunkTextScanner ("", 0, nullptr).scanDocument();
    if (const auto* zero = std::memchr (text, 0, numBytes))
        numBytes = static_cast<size_t> (static_cast<const char*> (zero) - text);

    return ChunkTextScanner (text, numBytes, nullptr).scanDocument();
}

bool StateChunkReader::isEncodedBlock (std::string_view text)
{
    // "size.characters": the size in decimal as JUCE writes it, then six bits a character
    // from JUCE's own alphabet, exactly as many characters as the size needs.
    constexpr std::string_view alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    const auto dot = text.find ('.');
    const auto digits = text.substr (0, dot);
    if (dot == std::string_view::npos || digits.empty() || digits.size() > 7 || (digits.size() > 1 && digits[0] == '0') || digits.find_first_not_of ("0123456789") != std::string_view::npos)
        return false;

    size_t size = 0;
    for (const auto digit : digits)
        size = size * 10 + static_cast<size_t> (digit - '0');

    const auto characters = text.substr (dot + 1);
    return size <= maxChunkBytes && characters.size() == (size * 8 + 5) / 6 && characters.find_first_not_of (alphabet) == std::string_view::npos;
}

bool StateChunkReader::isAcceptedChunk (const void* data, size_t sizeInBytes)
{
    return textForJuce (data, sizeInBytes).has_value();
}

std::unique_ptr<juce::XmlElement> StateChunkReader::read (const void* data, size_t sizeInBytes, juce::StringRef rootType)
{
    const auto text = textForJuce (data, sizeInBytes);
    if (! text.has_value())
        return {};

    auto xml = juce::parseXML (juce::String::fromUTF8 (text->data(), static_cast<int> (text->size())));
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (rootType))
        return {};
    return xml;
}
