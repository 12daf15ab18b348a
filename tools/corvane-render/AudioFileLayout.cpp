/*
 * Reads the header of a WAV, RF64, AIFF or AIFF-C file into an AudioFileLayout, or returns a
 * phrase saying why it cannot. readAudioFileLayout checks the first 12 bytes and passes the stream
 * to readWave or readAiff. Each of these walks the chunks with a ChunkWalker, which starts just
 * past that 12-byte header, checks every read against the file's length and stops after a fixed
 * number of chunks. The format chunk is decoded by readWaveFormat or readCommon, which share
 * sampleSize. setFrames then turns the audio chunk's byte count into frames, limited to what the
 * file really holds. Every error is returned as a string, never thrown.
 */
#include "AudioFileLayout.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using Layout = AudioFileLayout;
using Result = std::variant<Layout, juce::String>;
using Bytes = const juce::uint8*;

// Sound files have a handful of chunks before their audio; walking many thousands of
// tiny ones would only make a hostile file slow to refuse.
constexpr int maxChunksBeforeAudio = 1000;

/** A four-character name as text, in quotes, whatever bytes it is made of. */
juce::String quotedName (const char* name)
{
    // Any byte outside printable ASCII becomes '?', whether char is signed or unsigned, so a
    // strange chunk name cannot put control characters into a message: the bytes 'd', 'a', 0x01,
    // 'a' give "'da?a'".
    juce::String text ("'");
    for (int i = 0; i < 4; ++i)
        text << (name[i] >= 0x20 && name[i] < 0x7f ? name[i] : '?');
    return text + "'";
}

struct Chunk
{
    std::array<char, 4> id {};
    juce::uint32 size = 0;
    // The size is 32-bit and start is 64-bit, so end() cannot overflow. For example, a chunk whose
    // header is at 12 with size 16 has its body at 20 and its end at 36.
    juce::int64 start = 0; // of its header

    juce::int64 body() const { return start + 8; }
    juce::int64 end() const { return body() + size; }
    bool is (const char* name) const { return std::memcmp (id.data(), name, 4) == 0; }

    juce::String name() const { return quotedName (id.data()); }
};

/** A file's chunks one after another, each header read only where the file has one. */
class ChunkWalker
{
public:
    ChunkWalker (juce::InputStream& input, bool bigEndianSizes, const char* awaited)
        : stream (input), fileSize (juce::jmax<juce::int64> (0, input.getTotalLength())), bigEndian (bigEndianSizes), lookingFor (awaited)
    {
    }

    bool read (juce::int64 from, juce::uint8* destination, juce::uint32 byteCount)
    {
        // A read is refused before any seek when it would pass fileSize. A partial read also
        // counts as a failure, so callers never see a half-filled buffer as success.
        return from >= 0 && from + byteCount <= fileSize && stream.setPosition (from) && stream.read (destination, static_cast<int> (byteCount)) == static_cast<int> (byteCount);
    }

    /** The next chunk's header, or why there is none. */
    std::variant<Chunk, juce::String> next()
    {
        // Running off the end means the awaited chunk never appeared. lookingFor names that chunk
        // in the message.
        if (position >= fileSize)
            return "it has no " + lookingFor;
        std::array<juce::uint8, 8> header {};
        if (! read (position, header.data(), 8))
            return "it ends inside a chunk header at byte " + juce::String (position) + ", before its " + lookingFor;
        // The count is raised only after a whole header is read, so the 1001st header is the one
        // refused.
        if (++chunksRead > maxChunksBeforeAudio)
            return "it has more than " + juce::String (maxChunksBeforeAudio) + " chunks before its " + lookingFor;

        Chunk chunk;
        std::memcpy (chunk.id.data(), header.data(), 4);
        chunk.size = bigEndian ? juce::ByteOrder::bigEndianInt (header.data() + 4) : juce::ByteOrder::littleEndianInt (header.data() + 4);
        chunk.start = position;
        // Chunk bodies are padded to an even length. A 5-byte chunk whose header is at 12 ends at
        // 25, so the next header is read at 26.
        position = chunk.end() + (chunk.size & 1);
        return chunk;
    }

    /** Reads the start of a chunk that must lie wholly inside the file; null when it does. */
    juce::String readBody (const Chunk& chunk, juce::uint8* destination, juce::uint32 byteCount)
    {
        // The whole declared chunk must fit in the file, even when only its first bytes are
        // wanted.
        if (chunk.end() > fileSize)
            return pastTheEnd (chunk);
        // At most the chunk's own size is read. The callers' zeroed arrays keep zeros past a short
        // chunk, and each caller judges chunk.size itself.
        return read (chunk.body(), destination, juce::jmin (byteCount, chunk.size)) ? juce::String() : "it could not be read";
    }

    juce::String pastTheEnd (const Chunk& chunk) const
    {
        return "its " + chunk.name() + " chunk at byte " + juce::String (chunk.start) + " claims " + juce::String (chunk.size) + " bytes, past the end of the file (" + juce::String (fileSize) + " bytes), before its " + lookingFor;
    }

    juce::InputStream& stream;
    const juce::int64 fileSize;
    // This starts past the 12-byte RIFF, RF64 or FORM header. readWave and readAiff use stream and
    // fileSize directly.
    juce::int64 position = 12;

private:
    bool bigEndian;
    juce::String lookingFor;
    int chunksRead = 0;
};

// Integer sample sizes round up to whole bytes: 1 to 8 bits take 1 byte, 12 bits take 2 and 24
// bits take 3. The function returns an empty string on success.
juce::String sampleSize (Layout& layout, bool isFloat, int bits)
{
    if (isFloat)
    {
        if (bits != 32 && bits != 64)
            return juce::String (bits) + "-bit float samples: only 32- and 64-bit float samples can be read";
        layout.encoding = Layout::Encoding::floatingPoint;
        layout.bytesPerSample = bits / 8;
        return {};
    }

    if (bits < 1 || bits > 32)
        return juce::String (bits) + "-bit samples: integer samples can have 1 to 32 bits";
    layout.encoding = Layout::Encoding::signedInteger;
    layout.bytesPerSample = (bits + 7) / 8;
    return {};
}

/** The frames there are: those the header claims, as far as the file holds them. */
void setFrames (Layout& layout, juce::uint64 claimedBytes, juce::int64 fileSize)
{
    // Callers have already refused zero channels, so frameBytes is never zero here. For example,
    // 1000 claimed bytes with 4-byte frames and 600 bytes present give claimedFrames 250 and
    // frames 150.
    const auto frameBytes = static_cast<juce::uint64> (layout.bytesPerFrame());
    const auto present = static_cast<juce::uint64> (juce::jmax<juce::int64> (0, fileSize - layout.dataStart));
    layout.claimedFrames = claimedBytes / frameBytes;
    layout.frames = static_cast<juce::int64> (juce::jmin (claimedBytes, present) / frameBytes);
}

juce::String readWaveFormat (Bytes fmt, juce::uint32 size, Layout& layout)
{
    // The 16 bytes cover the tag, channels, rate, frame size and bit depth read below.
    if (size < 16)
        return "its 'fmt ' chunk is " + juce::String (size) + " bytes, too short for a format";

    auto tag = juce::ByteOrder::littleEndianShort (fmt);
    layout.channels = juce::ByteOrder::littleEndianShort (fmt + 2);
    layout.sampleRate = juce::ByteOrder::littleEndianInt (fmt + 4);
    const int frameBytes = juce::ByteOrder::littleEndianShort (fmt + 12);
    const int bits = juce::ByteOrder::littleEndianShort (fmt + 14);

    // In the extensible format the real tag is at offset 24 and the valid bit count at offset 18.
    // Only the container's bit count is used to read the samples.
    if (tag == 0xfffe)
    {
        // WAVE_FORMAT_EXTENSIBLE: the format is the first two bytes of a GUID, the rest fixed.
        static constexpr std::array<juce::uint8, 14> guidTail { 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71 };
        if (size < 40)
            return "its extensible 'fmt ' chunk is " + juce::String (size) + " bytes, too short for a format";
        if (std::memcmp (fmt + 26, guidTail.data(), guidTail.size()) != 0)
            return "its extensible format names a sample format other than integer PCM or IEEE float";
        tag = juce::ByteOrder::littleEndianShort (fmt + 24);
        // Fewer valid bits than the container holds are accepted, since the whole container is
        // read. More valid bits than the container holds are refused.
        if (juce::ByteOrder::littleEndianShort (fmt + 18) > bits)
            return "its extensible format claims more valid bits than its " + juce::String (bits) + "-bit samples have";
    }

    if (tag != 1 && tag != 3)
        return "its samples are in WAV format 0x" + juce::String::toHexString (tag).paddedLeft ('0', 4) + ": only integer PCM and IEEE float samples can be read";
    if (const auto error = sampleSize (layout, tag == 3, bits); error.isNotEmpty())
        return error;
    // One-byte integer samples are read as unsigned. Floats are never one byte, so this applies
    // only to integer samples of 1 to 8 bits.
    if (layout.bytesPerSample == 1)
        layout.encoding = Layout::Encoding::unsignedInteger;
    if (layout.channels == 0)
        return "its format has no channels";

    // The field cannot hold the frame size of thousands of channels: the caller refuses those.
    const auto expected = layout.bytesPerFrame();
    // Two channels of 24 bits expect 6-byte frames, so a file declaring 8 is refused. With 20000
    // channels of 32 bits the expected 80000 cannot fit in the 16-bit field, so the check is
    // skipped.
    if (frameBytes != expected && expected <= 0xffff)
        return "its frames are " + juce::String (frameBytes) + " bytes, not the " + juce::String (expected) + " that " + juce::String (layout.channels) + " channels of " + juce::String (bits) + "-bit samples take: packed samples cannot be read";
    return {};
}

Result readWave (juce::InputStream& stream, bool isRF64)
{
    Layout layout;
    layout.formatName = isRF64 ? "RF64" : "WAV";
    // WAV and RF64 chunk sizes are little-endian.
    ChunkWalker chunks (stream, false, "'data' chunk");
    juce::uint64 rf64DataBytes = 0;
    auto haveFormat = false;

    for (;;)
    {
        auto next = chunks.next();
        if (auto* error = std::get_if<juce::String> (&next))
            return *error;
        const auto& chunk = std::get<Chunk> (next);

        // The chunk at byte 12 is the first one in the file. An RF64 file must start with ds64.
        if (isRF64 && chunk.start == 12)
        {
            // The 64-bit sizes come first, in a chunk of at least 28 bytes.
            std::array<juce::uint8, 28> ds64 {};
            if (! chunk.is ("ds64") || chunk.size < ds64.size())
                return "its first chunk is " + chunk.name() + " of " + juce::String (chunk.size) + " bytes, not the 'ds64' chunk an RF64 file starts with";
            if (const auto error = chunks.readBody (chunk, ds64.data(), ds64.size()); error.isNotEmpty())
                return error;
            // Bytes 8 to 15 of ds64 hold the 64-bit data size. It is used below when the 'data'
            // chunk's 32-bit size is 0xffffffff.
            rf64DataBytes = juce::ByteOrder::littleEndianInt64 (ds64.data() + 8);
        }
        else if (chunk.is ("fmt "))
        {
            // 40 bytes reach the extensible fields. A plain 16-byte chunk leaves the rest zero,
            // and readWaveFormat judges by chunk.size, not by this array.
            std::array<juce::uint8, 40> fmt {};
            if (auto error = chunks.readBody (chunk, fmt.data(), fmt.size()); error.isNotEmpty())
                return error;
            if (auto error = readWaveFormat (fmt.data(), chunk.size, layout); error.isNotEmpty())
                return error;
            haveFormat = true;
        }
        else if (chunk.is ("data"))
        {
            if (! haveFormat)
                return "its 'data' chunk comes before its 'fmt ' chunk";
            // The 'data' chunk ends the walk, and its end is not checked against the file.
            // setFrames limits the frames to the bytes present, so a cut-off file still reads.
            layout.dataStart = chunk.body();
            setFrames (layout, isRF64 && chunk.size == 0xffffffff ? rf64DataBytes : chunk.size, chunks.fileSize);
            return layout;
        }
        else if (chunk.end() > chunks.fileSize)
            return chunks.pastTheEnd (chunk);
    }
}

/** The sample rate: an IEEE 754 80-bit extended float, big-endian. */
double extendedFloat (Bytes bytes)
{
    // The value is the 64-bit mantissa times 2^(exponent − 16383 − 63). For 44100 Hz the exponent
    // is 16398 and the mantissa is 44100 × 2^48, giving 44100 × 2^48 × 2^-48 = 44100.
    const auto exponent = (juce::ByteOrder::bigEndianShort (bytes) & 0x7fff);
    const auto mantissa = juce::ByteOrder::bigEndianInt64 (bytes + 2);
    // Infinity and NaN encodings both become NaN. The caller's range test refuses NaN.
    if (exponent == 0x7fff)
        return std::numeric_limits<double>::quiet_NaN();
    const auto magnitude = std::ldexp (static_cast<double> (mantissa), exponent - 16383 - 63);
    return (bytes[0] & 0x80) != 0 ? -magnitude : magnitude;
}

juce::String readCommon (Bytes comm, juce::uint32 size, bool isAifc, Layout& layout)
{
    // AIFF-C adds a 4-byte compression type at offset 18, so it needs 22 bytes instead of 18.
    if (size < (isAifc ? 22u : 18u))
        return "its 'COMM' chunk is " + juce::String (size) + " bytes, too short";

    layout.channels = juce::ByteOrder::bigEndianShort (comm);
    layout.claimedFrames = juce::ByteOrder::bigEndianInt (comm + 2);
    const int bits = juce::ByteOrder::bigEndianShort (comm + 6);
    layout.sampleRate = extendedFloat (comm + 8);
    layout.bigEndian = true;

    auto isFloat = false;
    if (isAifc)
    {
        const auto* type = reinterpret_cast<const char*> (comm + 18);
        const auto is = [type] (const char* name) { return std::memcmp (type, name, 4) == 0; };
        // Float types are accepted in both letter cases. 'sowt' marks little-endian integer
        // samples.
        isFloat = is ("fl32") || is ("FL32") || is ("fl64") || is ("FL64");
        if (is ("sowt"))
            layout.bigEndian = false;
        else if (! (isFloat || is ("NONE") || is ("twos")))
            return "its samples are compressed (" + quotedName (type) + "): only uncompressed integer and float samples can be read";
        // The third character is '3' for fl32 and FL32, and '6' for fl64 and FL64, so the bit
        // count must be 32 or 64 to match.
        if (isFloat && bits != (type[2] == '3' ? 32 : 64))
            return "its " + quotedName (type) + " samples claim " + juce::String (bits) + " bits";
    }

    if (const auto error = sampleSize (layout, isFloat, bits); error.isNotEmpty())
        return error;
    return layout.channels == 0 ? "its format has no channels" : juce::String();
}

Result readAiff (juce::InputStream& stream, bool isAifc)
{
    Layout layout;
    layout.formatName = isAifc ? "AIFF-C" : "AIFF";
    ChunkWalker chunks (stream, true, "'COMM' and 'SSND' chunks");
    auto haveCommon = false, haveSound = false;
    Chunk sound;

    // 'COMM' and 'SSND' may come in either order. The walk stops once both are found.
    while (! haveCommon || ! haveSound)
    {
        auto next = chunks.next();
        if (auto* error = std::get_if<juce::String> (&next))
            return *error;
        const auto& chunk = std::get<Chunk> (next);

        if (chunk.is ("COMM"))
        {
            std::array<juce::uint8, 22> comm {};
            if (auto error = chunks.readBody (chunk, comm.data(), comm.size()); error.isNotEmpty())
                return error;
            if (auto error = readCommon (comm.data(), chunk.size, isAifc, layout); error.isNotEmpty())
                return error;
            haveCommon = true;
        }
        else if (chunk.is ("SSND"))
        {
            std::array<juce::uint8, 8> offset {};
            if (chunk.size < 8 || ! chunks.read (chunk.body(), offset.data(), 8))
                return "its 'SSND' chunk at byte " + juce::String (chunk.start) + " is cut short";
            const auto skipped = juce::ByteOrder::bigEndianInt (offset.data());
            // chunk.size is at least 8 here, so size − 8 cannot wrap. For example, a 100-byte
            // chunk allows an offset of up to 92.
            if (skipped > chunk.size - 8)
                return "its 'SSND' chunk's offset of " + juce::String (skipped) + " bytes points past the chunk's end";
            sound = chunk;
            haveSound = true;
        }
        else if (chunk.end() > chunks.fileSize)
            return chunks.pastTheEnd (chunk);

        // Samples that run on to the end of the file can have nothing after them.
        if (haveSound && ! haveCommon && sound.end() > chunks.fileSize)
            return "its 'SSND' chunk runs past the end of the file, before its 'COMM' chunk";
    }

    std::array<juce::uint8, 4> offset {};
    // These bytes were already read successfully in the loop. They are read again only because
    // that buffer was local to it.
    chunks.read (sound.body(), offset.data(), 4);
    const auto skipped = juce::ByteOrder::bigEndianInt (offset.data());
    // The samples follow the 8 bytes of offset and block size, plus the offset. A body at 54 with
    // offset 0 gives dataStart 62.
    layout.dataStart = sound.body() + 8 + skipped;
    const auto claimedFrames = layout.claimedFrames;
    setFrames (layout, static_cast<juce::uint64> (sound.size - 8 - skipped), chunks.fileSize);
    // AIFF states its frame count in 'COMM', so frames are limited by both that count and the
    // 'SSND' bytes. claimedFrames is then put back, because setFrames overwrote it.
    layout.frames = juce::jmin (layout.frames, static_cast<juce::int64> (claimedFrames));
    layout.claimedFrames = claimedFrames;
    return layout;
}
} // namespace

std::variant<AudioFileLayout, juce::String> readAudioFileLayout (juce::InputStream& stream)
{
    std::array<char, 12> header {};
    const auto size = stream.getTotalLength();
    if (size == 0)
        return juce::String ("the file is empty");
    // A failed seek gives got = 0, so the file falls through to "not a WAV or AIFF file".
    const auto got = stream.setPosition (0) ? stream.read (header.data(), 12) : 0;

    const auto starts = [&] (const char* magic, const char* kind) {
        return std::memcmp (header.data(), magic, 4) == 0 && std::memcmp (header.data() + 8, kind, 4) == 0;
    };
    if (got == 12 && (starts ("RIFF", "WAVE") || starts ("RF64", "WAVE")))
        return readWave (stream, header[1] == 'F');
    if (got == 12 && (starts ("FORM", "AIFF") || starts ("FORM", "AIFC")))
        return readAiff (stream, header[11] == 'C');

    // A known magic in a file shorter than 12 bytes gets its own message. An 8-byte file starting
    // "RIFF" gives "it ends inside its header, after 8 bytes".
    for (const auto* magic : { "RIFF", "RF64", "FORM" })
        if (got >= 4 && got < 12 && std::memcmp (header.data(), magic, 4) == 0)
            return "it ends inside its header, after " + juce::String (got) + " bytes";
    return juce::String ("not a WAV or AIFF file");
}
