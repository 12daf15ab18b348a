#include "framework/dsp/VelderConvolution.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <numeric>

void VelderConvolution::loadResponseNormalisedAtItsOwnRate (const void* wavData, size_t numBytes)
{
    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (
        new juce::MemoryInputStream (wavData, numBytes, false), true));
    if (reader == nullptr)
        return;

    juce::AudioBuffer<float> response (1, static_cast<int> (reader->lengthInSamples));
    reader->read (&response, 0, response.getNumSamples(), 0, true, false);

    // JUCE's normalisation, to the bit: the sum of squares accumulated in single precision.
    auto* samples = response.getWritePointer (0);
    const auto energy = std::accumulate (samples, samples + response.getNumSamples(), 0.0f,
                                         [] (float sum, float sample) { return sum + sample * sample; });
    if (energy >= 1e-8f)
        juce::FloatVectorOperations::multiply (samples, 0.125f / std::sqrt (energy), response.getNumSamples());

    loadImpulseResponse (std::move (response), reader->sampleRate, Stereo::no, Trim::no, Normalise::no);
}
