#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <string_view>

/** Reads a state chunk, and is the one place that says which chunks are accepted.

    A chunk is JUCE's binary wrapping of an XML text: the bytes "VC2!", the text's length
    as a 32-bit little-endian number, the text, a zero byte. It is accepted when:

    1. It holds 9 to maxChunkBytes bytes, starts with "VC2!" and gives a length above 0.
       Its text is the smaller of that length and the bytes that follow, up to the first
       zero byte.
    2. The text is UTF-8 as RFC 3629 defines it, with no control character but tab, line
       feed and carriage return.
    3. The text reads as this grammar, from start to end (S is one or more of space, tab,
       line feed and carriage return):

           text        := S? declaration? misc* element misc*
           declaration := "<?xml" (S name S? "=" S? token)* S? "?>"
           token       := '"' [A-Za-z0-9._:-]* '"' | "'" [A-Za-z0-9._:-]* "'"
           misc        := S | comment
           comment     := "<!--" (characters without "--") "-->"
           element     := "<" name (S attribute)* S? ("/>" | ">" content "</" name S? ">")
                          (the end tag repeats the start tag's name)
           attribute   := name S? "=" S? ('"' value without '"' '"' | "'" value without "'" "'")
           value       := (character other than "<" and "&" | reference)*
           content     := (character other than "<" and "&" | reference | element | comment)*
           reference   := "&amp;" | "&lt;" | "&gt;" | "&quot;" | "&apos;"
                        | "&#" 1 to 7 decimal digits ";" | "&#x" (or "&#X") 1 to 6 hex digits ";"
                          (naming a character from U+0001 to U+10FFFF, surrogates excluded)
           name        := [A-Za-z0-9._:-]+

    4. Elements nest at most maxDepth deep; the text has at most maxElements elements and
       maxAttributes attributes, and no element names an attribute twice (a "base64:"
       prefix names the same value as the name without it, as the value tree reads it).
       A "base64:" attribute whose value holds a "." holds a memory block as JUCE writes
       one (isEncodedBlock): the value tree allocates whatever size such a value states.
    5. The root element's name is the given type, compared without regard to case.
    6. JUCE's reader copies an attribute value read so far at every reference in it, so
       references in long values cost time that grows with the square of the length. The
       text JUCE reads spells each value with the characters themselves, save "&" and the
       delimiting quote (of the two, the one the value holds fewer of); summed over those,
       the bytes of value before each are at most maxReferenceWork.

    This is everything the plug-in has ever written (a declaration, elements and escaped
    attribute values) and what a person editing such a document by hand may add, with
    limits far above the plug-in's own two levels, five elements and 256 bytes. The text is
    checked in one pass, in time and memory linear in its length, before JUCE's XML reader
    sees it: that reader recurses once per level and mishandles much of what lies outside
    this grammar, but reads every text inside it as XML defines, in linear time once its
    values are spelled as rule 6 says. */
class StateChunkReader
{
public:
    static constexpr size_t maxChunkBytes = 1 << 20;
    static constexpr int maxDepth = 64;
    static constexpr int maxElements = 10000;
    static constexpr int maxAttributes = 10000;
    static constexpr size_t maxReferenceWork = size_t { 1 } << 25;

    /** The document in the chunk when the chunk follows the rule above, else null. */
    static std::unique_ptr<juce::XmlElement> read (const void* data, size_t sizeInBytes, juce::StringRef rootType);

    /** True when the chunk follows rules 1 to 4 and 6, whatever its root element. */
    static bool isAcceptedChunk (const void* data, size_t sizeInBytes);

    /** True when the text (its first zero byte, if any, ends it) follows rules 2 to 4 and
        rule 6 for JUCE's reader reading it unchanged: there every reference counts, and so
        does every character JUCE's writer turns into one, for a program that writes what
        it read and reads that again (JUCE's settings files do). */
    static bool isAcceptedText (const char* text, size_t numBytes);

    /** True when the text is a memory block as JUCE's MemoryBlock::toBase64Encoding writes
        it, of at most maxChunkBytes bytes: the size in decimal, ".", and exactly as many
        characters of JUCE's alphabet as the size needs. JUCE's reader trusts the size, so a
        negative or huge one allocates without bound. */
    static bool isEncodedBlock (std::string_view text);
};
