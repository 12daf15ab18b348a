#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

/** The convolution stage of the maker's distortion models: a zero-latency, uniformly
    partitioned convolution with one mono impulse response, applied to one or two channels.

    Its cost does not depend on the host's announced block size: it works in partitions
    whose length follows from the response's (128 samples for the 2205-sample responses at
    44.1 or 48 kHz), transforms each call's new samples together with the partly filled
    partition, and runs the rest of the response once per completed partition. Both channels
    share one set of response spectra and advance together, one pass over those spectra
    serving both; a channel left out of some blocks comes back with a history of silence.
    Everything is built on the calling thread by prepare() and loadImpulseResponse(); there
    are no background threads, and process() never allocates, locks or waits.

    Before the first preparation, and while no response is loaded, it passes audio through
    unchanged. */
class VelderConvolution
{
public:
    VelderConvolution();
    ~VelderConvolution();

    /** Sets the response from a mono WAV file's bytes, normalised at its own sample rate (to
        an energy of 1/64) and resampled with its level kept, so the filter sounds the same
        at every processing rate. Loading the data already loaded changes nothing; other data
        takes effect at once, with cleared history. The bytes must outlive this object. Never
        call it while a block is processed. */
    void loadImpulseResponse (const void* wavData, size_t numBytes);

    /** Builds the response for the prepared rate and clears the history. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears the history. */
    void reset() noexcept;

    /** Convolves every channel of the block (at most two) in place. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    /** The installed response's length at the processing rate; 1 (a unit impulse) while none is. */
    int getCurrentIRSize() const noexcept { return responseLength > 0 ? responseLength : 1; }

private:
    void build();
    void clearChannels (size_t first, size_t end) noexcept;
    void convolvePart (size_t channel, float* samples, size_t start, size_t count, bool completes) noexcept;
    template <size_t numChannels>
    void finishPartition() noexcept;

    const void* loadedData = nullptr;
    size_t loadedSize = 0;
    juce::AudioBuffer<float> normalisedResponse; // at its own rate
    double responseSampleRate = 0.0;
    double processingSampleRate = 0.0; // 0 until prepared

    int responseLength = 0;
    size_t partitionLength = 0, numBins = 0, binStride = 0, spectrumSize = 0, numPartitions = 0;
    std::vector<float> responseSpectra; // one split spectrum per partition
    std::vector<const float*> partitionInputs; // what each partition multiplies, newest first
    bool eightLanes = false; // AVX for the products, where the CPU has it

    // The channels advance together, so they share the position in the partition and in the
    // ring; their spectra sit side by side (channel c at c * spectrumSize) so that one pass
    // over the response's spectra serves both.
    static constexpr size_t maxChannels = 2;
    size_t filled = 0; // samples of the current partition so far
    size_t newestWindow = 0;
    size_t channelsInUse = maxChannels;
    std::vector<float> partitions; // the partitions being filled, zeros after `filled`
    std::vector<float> currentSpectra; // FFT [0, x_j] of the partition just completed
    std::vector<float> pending; // the spectrum every call of this partition adds
    std::vector<float> previousHalves; // FFT [x_(j-1), 0]
    std::vector<float> windows; // X_j, X_(j-1), ... : numPartitions - 1 slots, a ring
    std::vector<float> transformBuffer; // interleaved, as the FFT works in place
    std::unique_ptr<juce::dsp::FFT> fft; // twice the partition length

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelderConvolution)
};
