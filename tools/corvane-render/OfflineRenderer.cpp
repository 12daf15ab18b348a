/*
 * Hosts an AudioProcessor for an offline render and measures the signal it produces. configure()
 * must succeed before render(), because render() relies on the channel count and block size stored
 * there. render() walks the input followed by the tail in blocks of at most that size: each block
 * is cleared, filled from the source only where input remains, announced through onBlockStart,
 * processed with an empty MIDI buffer, and passed to the sink. SignalLevel accumulates a peak and
 * a sum of squares over any number of blocks, then reports both in decibels.
 */
#include "OfflineRenderer.h"

juce::String OfflineRenderer::configure (int numChannels, double sampleRate, int blockSize)
{
    const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    // The channel fields stay unchanged on refusal, so a rejected layout leaves render() unusable
    // until a later call succeeds.
    if (! processor.setBusesLayout (layout))
        return "the plug-in does not accept " + juce::String (numChannels) + " channels";

    channels = numChannels;
    maxBlock = blockSize;
    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    return {};
}

bool OfflineRenderer::render (juce::int64 inputLength, juce::int64 tailSamples,
                              const BlockSource& source, const BlockSink& sink, const Progress& progress)
{
    jassert (channels > 0);

    const auto total = inputLength + tailSamples;
    juce::AudioBuffer<float> block (channels, maxBlock);
    juce::MidiBuffer midi;

    for (juce::int64 start = 0; start < total; start += maxBlock)
    {
        // With maxBlock 512 and total 1300, the blocks are 512, 512 and 276 samples long.
        const auto length = static_cast<int> (juce::jmin<juce::int64> (maxBlock, total - start));
        // The last argument avoids reallocating, so shrinking for the short final block reuses the
        // buffer allocated above.
        block.setSize (channels, length, false, false, true);
        block.clear();

        // With inputLength 1000, the block at 512 takes 488 input samples and the block at 1024
        // takes none. The tail therefore stays as the silence left by clear().
        const auto fromInput = static_cast<int> (juce::jlimit<juce::int64> (0, length, inputLength - start));
        if (fromInput > 0 && ! source (block, start, fromInput))
            return false;

        // This runs after the source has filled the block and before processBlock, so parameter
        // values set here govern the whole block.
        if (onBlockStart)
            onBlockStart (start);

        midi.clear();
        processor.processBlock (block, midi);

        if (! sink (block))
            return false;

        // After the last block, start + length equals total, so the reported fraction reaches
        // exactly 1.
        if (progress)
            progress (static_cast<double> (start + length) / static_cast<double> (total));
    }

    return true;
}

void SignalLevel::add (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* data = buffer.getReadPointer (channel);
        for (int i = 0; i < numSamples; ++i)
        {
            peak = juce::jmax (peak, std::abs (data[i]));
            sumOfSquares += static_cast<double> (data[i]) * data[i];
        }
    }
    // The count covers every channel, so rmsDb() pools all channels into one mean square.
    count += static_cast<juce::int64> (numSamples) * buffer.getNumChannels();
}

float SignalLevel::peakDb() const
{
    return juce::Decibels::gainToDecibels (peak);
}

float SignalLevel::rmsDb() const
{
    // With nothing added, rms is 0, and the result is JUCE's minus-infinity floor rather than a
    // division by zero.
    const auto rms = count > 0 ? std::sqrt (sumOfSquares / static_cast<double> (count)) : 0.0;
    return juce::Decibels::gainToDecibels (static_cast<float> (rms));
}
