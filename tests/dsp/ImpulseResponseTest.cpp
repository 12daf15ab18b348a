// The two embedded preamp responses: their WAV layout, their time-domain landmarks and
// their magnitude responses, read from the bytes compiled into the plug-in.

#include <BinaryData.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// 2205 samples are 50 ms at 44100 Hz. fullScale is 2 to the 15th, the magnitude of the most
// negative 16-bit sample.
constexpr int numSamples = 2205;
constexpr double fullScale = 32768.0;

// Reads four bytes as a little-endian unsigned value, starting from the highest byte and shifting
// each lower byte in. There is no bounds check, so offsets must lie within the resource.
std::uint32_t u32 (const char* p, int offset)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char> (p[offset + i]);
    return v;
}

// The two-byte little-endian counterpart; each byte is widened to int before the shift.
std::uint16_t u16 (const char* p, int offset)
{
    return static_cast<std::uint16_t> (static_cast<unsigned char> (p[offset]) | (static_cast<unsigned char> (p[offset + 1]) << 8));
}

// Samples start at byte 44, right after the header the layout test checks. The cast to int16
// restores the sign, and values stay in raw integer units rather than being scaled to ±1.
std::vector<double> samplesOf (const char* data)
{
    std::vector<double> samples;
    samples.reserve (static_cast<size_t> (numSamples));
    for (int n = 0; n < numSamples; ++n)
        samples.push_back (static_cast<std::int16_t> (u16 (data, 44 + 2 * n)));
    return samples;
}

// Evaluates the response's discrete-time Fourier transform at one frequency, for a 44100 Hz rate,
// and returns 20·log10 of its magnitude. The level includes the raw integer scale, so tests only
// compare it against a reference taken from the same response.
double magnitudeDb (const std::vector<double>& h, double frequency)
{
    std::complex<double> sum;
    const auto w = 2.0 * juce::MathConstants<double>::pi * frequency / 44100.0;
    for (size_t n = 0; n < h.size(); ++n)
        sum += h[n] * std::polar (1.0, -w * static_cast<double> (n));
    return 20.0 * std::log10 (std::abs (sum));
}

// Samples the magnitude on a logarithmic grid, each point 1% above the last, so 30 to 3000 Hz
// takes about 463 points. from must be positive, or f never grows. where is left unchanged if
// nothing beats -1000 dB.
double maximumDb (const std::vector<double>& h, double from, double to, double* where = nullptr)
{
    auto best = -1000.0;
    for (auto f = from; f <= to; f *= 1.01)
        if (const auto m = magnitudeDb (h, f); m > best)
        {
            best = m;
            if (where != nullptr)
                *where = f;
        }
    return best;
}

// Scans backwards for the last sample whose magnitude reaches the given fraction of full scale;
// for example, 0.1 means at least 3276.8. Returns -1 if no sample does.
int lastIndexAtLeast (const std::vector<double>& h, double fraction)
{
    for (int n = numSamples - 1; n >= 0; --n)
        if (std::abs (h[(size_t) n]) >= fraction * fullScale)
            return n;
    return -1;
}

// name labels the instantiated tests; data and size come from the compiled-in resource.
struct Resource
{
    const char* name;
    const char* data;
    int size;
};

class ImpulseResponseFile : public ::testing::TestWithParam<Resource>
{};

struct MagnitudePoint
{
    double frequency, db;
};
} // namespace

TEST_P (ImpulseResponseFile, IsA2205SampleMono16BitWaveAt44100)
{
    const auto* d = GetParam().data;
    // ASSERT stops the test on a wrong size, so the header reads that follow stay inside the
    // resource.
    ASSERT_EQ (GetParam().size, 4454);
    EXPECT_EQ (std::memcmp (d, "RIFF", 4), 0);
    // The RIFF size counts the bytes after its own field: 4454 − 8 = 4446.
    EXPECT_EQ (u32 (d, 4), 4446u);
    EXPECT_EQ (std::memcmp (d + 8, "WAVE", 4), 0);
    EXPECT_EQ (std::memcmp (d + 12, "fmt ", 4), 0);
    EXPECT_EQ (u32 (d, 16), 16u);
    // Format 1 is uncompressed PCM; the next field is the channel count, 1 for mono.
    EXPECT_EQ (u16 (d, 20), 1u);
    EXPECT_EQ (u16 (d, 22), 1u);
    EXPECT_EQ (u32 (d, 24), 44100u);
    // Byte rate is sample rate × block align: 44100 × 2 = 88200, where block align is 2 bytes for
    // one 16-bit channel.
    EXPECT_EQ (u32 (d, 28), 88200u);
    EXPECT_EQ (u16 (d, 32), 2u);
    EXPECT_EQ (u16 (d, 34), 16u);
    EXPECT_EQ (std::memcmp (d + 36, "data", 4), 0);
    // 2205 samples × 2 bytes = 4410, which with the 44-byte header gives the 4454 bytes checked
    // above.
    EXPECT_EQ (u32 (d, 40), 4410u);
}

// Each response runs the layout test once, named after its resource.
INSTANTIATE_TEST_SUITE_P (Embedded, ImpulseResponseFile,
                          ::testing::Values (Resource { "input", BinaryData::preamp_input_wav, BinaryData::preamp_input_wavSize },
                                             Resource { "output", BinaryData::preamp_output_wav, BinaryData::preamp_output_wavSize }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (ImpulseResponses, InputSideIsTheMeasuredBandPass)
{
    const auto h = samplesOf (BinaryData::preamp_input_wav);

    double peakAt = 0;
    // All levels below are relative to the strongest point between 30 and 3000 Hz, which must sit
    // near 300 Hz.
    const auto reference = maximumDb (h, 30.0, 3000.0, &peakAt);
    EXPECT_NEAR (peakAt, 300.0, 60.0);

    const MagnitudePoint points[] { { 90, -6 }, { 1440, -6 }, { 76, -10 }, { 2300, -10 }, { 53, -20 }, { 6800, -20 }, { 10000, -35 } };
    for (const auto& point : points)
        EXPECT_NEAR (magnitudeDb (h, point.frequency) - reference, point.db, 0.8) << point.frequency << " Hz";

    // The band from 100 to 850 Hz stays within 3.5 dB of the peak: a 3 dB band with 0.5 dB of
    // slack.
    for (auto f = 100.0; f <= 850.0; f *= 1.02)
        EXPECT_GT (magnitudeDb (h, f) - reference, -3.0 - 0.5) << f << " Hz";

    // Below 25 Hz and above 13 kHz, the response is at least 49.5 dB under the peak.
    EXPECT_LT (maximumDb (h, 1.0, 25.0) - reference, -50.0 + 0.5);
    EXPECT_LT (maximumDb (h, 13000.0, 22050.0) - reference, -50.0 + 0.5);

    // A fast rise to the peak of 32511 at sample 5, one deep negative swing at sample 27,
    // then a slow decay.
    const double onset[] { 87, 926, 4448, 12776, 24377 };
    // The first five samples climb steadily and match the listed values within 2.
    for (int n = 0; n < 5; ++n)
    {
        EXPECT_NEAR (h[(size_t) n], onset[n], 2.0) << "sample " << n;
        EXPECT_LT (h[(size_t) n], h[(size_t) n + 1]) << "sample " << n;
    }
    EXPECT_EQ (h[5], 32511.0);
    // max_element returns the first maximum, so this also fails if an earlier sample equals the
    // peak.
    EXPECT_EQ (std::max_element (h.begin(), h.end()) - h.begin(), 5);

    const auto trough = std::min_element (h.begin(), h.end()) - h.begin();
    EXPECT_NEAR (static_cast<double> (trough), 27.0, 1.0);
    EXPECT_NEAR (h[(size_t) trough], -10886.0, 0.02 * 10886.0);
    // The decay thresholds: the last sample at 10% of full scale lies near 49, and the last at 1%
    // near 598.
    EXPECT_NEAR (lastIndexAtLeast (h, 0.1), 49, 2);
    EXPECT_NEAR (lastIndexAtLeast (h, 0.01), 598, 3);
}

TEST (ImpulseResponses, OutputSideIsNearlyFlatWithALatePeak)
{
    const auto h = samplesOf (BinaryData::preamp_output_wav);

    double peakAt = 0;
    // The output side's reference is its maximum between 20 and 6400 Hz, expected near 42 Hz.
    const auto reference = maximumDb (h, 20.0, 6400.0, &peakAt);
    EXPECT_NEAR (peakAt, 42.0, 8.0);

    const MagnitudePoint points[] { { 20, -11 }, { 10000, -6 }, { 12900, -7.4 }, { 16300, -22 }, { 20500, -65 } };
    for (const auto& point : points)
        EXPECT_NEAR (magnitudeDb (h, point.frequency) - reference, point.db, 0.8) << point.frequency << " Hz";

    // From 32 to 6400 Hz, the level stays within 3.6 dB of that peak.
    for (auto f = 32.0; f <= 6400.0; f *= 1.02)
        EXPECT_GT (magnitudeDb (h, f) - reference, -2.6 - 1.0) << f << " Hz";

    // Quiet before the peak, the peak on samples 69 and 70, a short ringing after it.
    for (int n = 0; n < 60; ++n)
        EXPECT_LT (std::abs (h[(size_t) n]), 0.02 * fullScale) << "sample " << n;
    EXPECT_EQ (h[70], 32512.0);
    EXPECT_EQ (std::max_element (h.begin(), h.end()) - h.begin(), 70);
    EXPECT_NEAR (h[69], 30581.0, 2.0);
    EXPECT_NEAR (lastIndexAtLeast (h, 0.1), 77, 2);
    EXPECT_NEAR (lastIndexAtLeast (h, 0.01), 171, 3);

    // The tail settles on a small constant negative offset.
    double tail = 0;
    // Checks each of the last 100 samples and also accumulates their mean.
    for (int n = numSamples - 100; n < numSamples; ++n)
    {
        tail += h[(size_t) n] / 100.0;
        EXPECT_NEAR (h[(size_t) n], -43.0, 6.0) << "sample " << n;
    }
    EXPECT_NEAR (tail, -43.0, 3.0);
}
