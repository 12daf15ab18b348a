// The convolution's frequency-domain multiply-accumulate: the four-lane path and, in x86
// builds on a CPU with AVX, the eight-lane path give the bits of the scalar expression in
// every bin of every channel, for one and two channels.

#include "framework/dsp/VelderCpuFeatures.h"
#include "framework/dsp/VelderFloat4.h"
#include "framework/dsp/VelderSpectrumProducts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
// Each spectrum holds 136 real values followed by 136 imaginary values: bin k is at k and k + 136,
// 272 floats in all.
constexpr size_t binStride = 136, spectrumSize = 2 * binStride, numPartitions = 19;

class SpectrumProductsTest : public ::testing::TestWithParam<size_t>
{
protected:
    SpectrumProductsTest()
    {
        // The fixed seed gives the same responses and inputs in every run.
        std::mt19937 random (7);
        std::normal_distribution<float> normal;
        for (auto* v : { &responses, &inputs })
            for (auto& x : *v)
                x = normal (random);
        // Partition p reads input slot (7p mod 19). Since 7 and 19 share no factor, each slot is
        // used once: p = 3 reads slot 2. Each slot holds two channels, 2 × 272 floats.
        for (size_t p = 0; p < numPartitions; ++p) // a ring's order, not the memory's
            inputPointers[p] = inputs.data() + ((p * 7) % numPartitions) * 2 * spectrumSize;
    }

    std::vector<float> run (bool eightLanes)
    {
        // Sums start at -1 so entries the path does not write stay visible. With one channel, the
        // second half stays -1 in both results.
        std::vector<float> sums (2 * spectrumSize, -1.0f);
        velder::SpectrumProducts products;
        products.responses = responses.data();
        products.inputs = inputPointers.data();
        products.sums = sums.data();
        products.numPartitions = numPartitions;
        products.binStride = binStride;
        products.spectrumSize = spectrumSize;
        products.numChannels = GetParam();
        velder::multiplyAccumulate (products, eightLanes);
        return sums;
    }

    std::vector<float> expected()
    {
        std::vector<float> sums (2 * spectrumSize, -1.0f);
        for (size_t c = 0; c < GetParam(); ++c)
            for (size_t k = 0; k < binStride; ++k)
            {
                float re = 0, im = 0;
                // The complex product is accumulated per bin in partition order 0 … 18. Float
                // addition depends on order, so bit equality requires the vector paths to keep
                // this order.
                for (size_t p = 0; p < numPartitions; ++p)
                {
                    const auto* h = responses.data() + p * spectrumSize;
                    const auto* x = inputPointers[p] + c * spectrumSize;
                    re += h[k] * x[k] - h[binStride + k] * x[binStride + k];
                    im += h[k] * x[binStride + k] + h[binStride + k] * x[k];
                }
                sums[c * spectrumSize + k] = re;
                sums[c * spectrumSize + binStride + k] = im;
            }
        return sums;
    }

    std::vector<float> responses = std::vector<float> (numPartitions * spectrumSize);
    std::vector<float> inputs = std::vector<float> (numPartitions * 2 * spectrumSize);
    std::vector<const float*> inputPointers = std::vector<const float*> (numPartitions);
};

TEST_P (SpectrumProductsTest, FourLanesGiveTheScalarBits)
{
    const auto reference = expected();
    const auto four = run (false);
    // Bits are compared, not values within a tolerance.
    EXPECT_EQ (std::memcmp (four.data(), reference.data(), sizeof (float) * reference.size()), 0);
}

// The eight-lane path exists only in x86 builds.
#if VELDER_HAS_AVX_TARGET
TEST_P (SpectrumProductsTest, EightLanesGiveTheScalarBits)
{
    if (! velder::eightLanesAvailable())
        GTEST_SKIP() << "this x86 CPU has no AVX";
    const auto reference = expected();
    const auto eight = run (true);
    EXPECT_EQ (std::memcmp (eight.data(), reference.data(), sizeof (float) * reference.size()), 0);
}
#endif

// Each test runs once for one channel and once for two.
INSTANTIATE_TEST_SUITE_P (Channels, SpectrumProductsTest, ::testing::Values (size_t (1), size_t (2)));
} // namespace
