// corvane-compare: tells whether two renders of the same input and settings agree as
// closely as renders made on different CPUs or architectures must.

#include "RenderComparison.h"

#include "tools/corvane-render/InputAudio.h"
#include "tools/corvane-render/RenderError.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <optional>

namespace
{
// One file's samples with its sample rate, as read by readRender.
struct Render
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0;
};

// The renderer's own strict reader: a damaged or hostile file is refused, never misread.
std::optional<Render> readRender (const juce::File& file)
{
    try
    {
        auto input = openInput (file);
        // The buffer is sized with an int sample count, so a longer input is refused before
        // anything is allocated.
        if (input.length > std::numeric_limits<int>::max())
            throw RenderError { "is too long to compare" };
        Render render { juce::AudioBuffer<float> (input.channels, static_cast<int> (input.length)), input.sampleRate };
        // read throws RenderError if the file has shrunk since its header was read. The catch
        // below reports it.
        input.read (render.samples, 0, render.samples.getNumSamples());
        return render;
    }
    catch (const RenderError& error)
    {
        std::cerr << "corvane-compare: " << error.message << "\n";
        return std::nullopt;
    }
}

juce::String decibels (double db)
{
    // Infinite values print as "-inf" or "inf", and others with one decimal: -112.34 prints as
    // "-112.3".
    return std::isinf (db) ? juce::String (db < 0 ? "-inf" : "inf") : juce::String (db, 1);
}

int usage()
{
    std::cerr << "usage: corvane-compare [--limit DB] REFERENCE.wav OTHER.wav\n"
              << "Exits 0 when no sample of OTHER differs from REFERENCE by more than DB relative to\n"
              << "REFERENCE's peak (default " << crossCpuLimitDb << ", how far demo renders on different CPUs\n"
              << "may differ), 1 when one does or the files differ in rate, channels or length, 2 on\n"
              << "other errors.\n";
    return 2;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    auto limitDb = crossCpuLimitDb;
    // The limit is taken only with exactly four arguments and a value made of signs, points and
    // digits that has at least one digit. "--limit -90 a.wav b.wav" sets -90. A bad value leaves
    // four arguments, which the next check refuses.
    if (args.size() == 4 && args[0] == "--limit" && args[1].containsOnly ("-+.0123456789") && args[1].containsAnyOf ("0123456789"))
    {
        limitDb = args[1].getDoubleValue();
        args.removeRange (0, 2);
    }
    // An argument starting with '-' is refused, so a misspelt option is never opened as a file.
    if (args.size() != 2 || args[0].startsWith ("-") || args[1].startsWith ("-"))
        return usage();

    const juce::File referenceFile (juce::File::getCurrentWorkingDirectory().getChildFile (args[0]));
    const juce::File otherFile (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));
    // Both files are read before either is checked, so each unreadable file prints its own
    // message.
    const auto reference = readRender (referenceFile), other = readRender (otherFile);
    for (const auto* render : { &reference, &other })
        if (! render->has_value())
            return 2;

    // Rate and shape are checked here so each gets a message. peakDifferenceDb would only return
    // infinity for a shape mismatch, without saying why.
    if (reference->sampleRate != other->sampleRate)
    {
        std::cout << "the renders differ in sample rate (" << reference->sampleRate << " and " << other->sampleRate << " Hz)\n";
        return 1;
    }
    if (reference->samples.getNumChannels() != other->samples.getNumChannels() || reference->samples.getNumSamples() != other->samples.getNumSamples())
    {
        std::cout << "the renders differ in shape (" << reference->samples.getNumChannels() << " x " << reference->samples.getNumSamples()
                  << " and " << other->samples.getNumChannels() << " x " << other->samples.getNumSamples() << " samples)\n";
        return 1;
    }

    const auto differenceDb = peakDifferenceDb (reference->samples, other->samples);
    // Minus infinity, for identical renders, is within any limit. Plus infinity, from a NaN or a
    // silent reference, is beyond any limit the parser accepts.
    const auto within = differenceDb <= limitDb;
    std::cout << "largest difference " << decibels (differenceDb) << " dB of the reference's peak, "
              << (within ? "within" : "beyond") << " the limit of " << decibels (limitDb) << " dB\n";
    return within ? 0 : 1;
}
