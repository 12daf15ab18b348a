#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** State chunks written by hand, for the tests and benchmarks of the chunk rule: bytes no
    XML writer would produce, and documents that nest deep or carry many attributes. */
namespace ChunkFixtures
{
/** The bytes framed as a state chunk: "VC2!", their length, the bytes, a zero byte. */
inline juce::MemoryBlock chunkOf (const std::string& bytes)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (bytes.size()));
    out.write (bytes.data(), bytes.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline std::string repeated (const std::string& text, int count)
{
    std::string result;
    result.reserve (text.size() * static_cast<size_t> (juce::jmax (0, count)));
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

/** Elements named N, one inside the other, `levels` deep. */
inline std::string nested (int levels)
{
    return repeated ("<N>", levels) + repeated ("</N>", levels);
}

/** One element X with attributes a0 to a(count - 1). */
inline std::string withAttributes (int count)
{
    std::string text = "<X";
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"1\"";
    return text + "/>";
}

/** A valid document, uiHeight 800 and volume 3, whose root also holds `inside`. */
inline std::string document (const std::string& inside)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS uiHeight="800"><PARAM id="volume" value="3"/>)" + inside + "</PARAMETERS>";
}

/** The largest document the chunk rule accepts with `unit` repeated between `before` and
    `after` inside the root: as many whole units as fit in a chunk of the largest size. */
inline std::string largestDocument (const std::string& before, const std::string& unit, const std::string& after = "")
{
    constexpr size_t largestText = (1u << 20) - 9;
    const auto frame = document (before + after).size();
    return document (before + repeated (unit, static_cast<int> ((largestText - frame) / unit.size())) + after);
}
} // namespace ChunkFixtures
