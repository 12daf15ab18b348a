// Designs the preamp's two impulse responses and writes them as 2205-sample, 16-bit,
// 44.1 kHz mono WAV files. Each response is a small parametric filter model whose
// parameters are fitted (Nelder-Mead) to the magnitude points and time-domain landmarks
// of the measured preamp; the fit is deterministic, so rerunning the tool rewrites the
// same bytes.
//
//   ir-designer <output directory>     writes preamp_input.wav and preamp_output.wav
//
// Standalone C++17: it needs nothing but the standard library.

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int length = 2205;
constexpr double sampleRate = 44100.0;
constexpr double fullScale = 32768.0;
const double pi = std::acos (-1.0);

using Response = std::vector<double>;
using Params = std::vector<double>;

//==============================================================================
// Filters (bilinear transform, as in the usual audio EQ formulas).
struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    void run (Response& x) const
    {
        double z1 = 0, z2 = 0;
        for (auto& v : x)
        {
            const auto y = b0 * v + z1;
            z1 = b1 * v - a1 * y + z2;
            z2 = b2 * v - a2 * y;
            v = y;
        }
    }

    static Biquad normalised (double b0, double b1, double b2, double a0, double a1, double a2)
    {
        return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
    }

    static Biquad lowPass (double f, double q)
    {
        const auto w = 2 * pi * f / sampleRate, c = std::cos (w), alpha = std::sin (w) / (2 * q);
        return normalised ((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }

    static Biquad highPass (double f, double q)
    {
        const auto w = 2 * pi * f / sampleRate, c = std::cos (w), alpha = std::sin (w) / (2 * q);
        return normalised ((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }

    static Biquad peak (double f, double q, double gainDb)
    {
        const auto a = std::pow (10.0, gainDb / 40), w = 2 * pi * f / sampleRate;
        const auto c = std::cos (w), alpha = std::sin (w) / (2 * q);
        return normalised (1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
    }

    static Biquad lowPass1 (double f)
    {
        const auto k = std::tan (pi * f / sampleRate);
        return normalised (k, k, 0, k + 1, k - 1, 0);
    }

    static Biquad highPass1 (double f)
    {
        const auto k = std::tan (pi * f / sampleRate);
        return normalised (1, -1, 0, k + 1, k - 1, 0);
    }
};

double magnitudeDb (const Response& h, double f)
{
    const auto w = 2 * pi * f / sampleRate;
    std::complex<double> sum;
    const std::complex<double> step (std::cos (-w), std::sin (-w));
    std::complex<double> rot (1, 0);
    for (auto v : h)
    {
        sum += v * rot;
        rot *= step;
    }
    return 20 * std::log10 (std::abs (sum) + 1e-300);
}

std::vector<double> logGrid (double from, double to, int points)
{
    std::vector<double> grid;
    for (int i = 0; i < points; ++i)
        grid.push_back (from * std::pow (to / from, i / double (points - 1)));
    return grid;
}

double maxOver (const Response& h, const std::vector<double>& grid, double* where = nullptr)
{
    auto best = -1e9;
    for (auto f : grid)
    {
        const auto m = magnitudeDb (h, f);
        if (m > best)
        {
            best = m;
            if (where != nullptr)
                *where = f;
        }
    }
    return best;
}

int lastIndexAtLeast (const Response& h, double level)
{
    for (int n = length - 1; n >= 0; --n)
        if (std::abs (h[(size_t) n]) >= level)
            return n;
    return -1;
}

double square (double x) { return x * x; }
double above (double x, double limit) { return x > limit ? square (x - limit) : 0.0; }

//==============================================================================
Params nelderMead (const std::function<double (const Params&)>& cost, Params start, double scale, int iterations)
{
    const auto n = start.size();
    std::vector<Params> simplex (n + 1, start);
    for (size_t i = 0; i < n; ++i)
        simplex[i + 1][i] += scale;

    std::vector<double> values;
    for (auto& p : simplex)
        values.push_back (cost (p));

    for (int it = 0; it < iterations; ++it)
    {
        std::vector<size_t> order (n + 1);
        for (size_t i = 0; i <= n; ++i)
            order[i] = i;
        std::sort (order.begin(), order.end(), [&] (size_t a, size_t b) { return values[a] < values[b]; });

        const auto best = order.front(), worst = order.back(), second = order[n - 1];
        Params centroid (n, 0.0);
        for (size_t i = 0; i < n; ++i)
            for (size_t k = 0; k <= n; ++k)
                if (k != worst)
                    centroid[i] += simplex[k][i] / double (n);

        auto along = [&] (double t)
        {
            Params p (n);
            for (size_t i = 0; i < n; ++i)
                p[i] = centroid[i] + t * (simplex[worst][i] - centroid[i]);
            return p;
        };

        const auto reflected = along (-1.0);
        const auto fr = cost (reflected);

        if (fr < values[best])
        {
            const auto expanded = along (-2.0);
            const auto fe = cost (expanded);
            if (fe < fr) { simplex[worst] = expanded; values[worst] = fe; }
            else         { simplex[worst] = reflected; values[worst] = fr; }
        }
        else if (fr < values[second])
        {
            simplex[worst] = reflected;
            values[worst] = fr;
        }
        else
        {
            const auto contracted = along (0.5);
            const auto fc = cost (contracted);
            if (fc < values[worst])
            {
                simplex[worst] = contracted;
                values[worst] = fc;
            }
            else
            {
                for (size_t k = 0; k <= n; ++k)
                {
                    if (k == best)
                        continue;
                    for (size_t i = 0; i < n; ++i)
                        simplex[k][i] = simplex[best][i] + 0.5 * (simplex[k][i] - simplex[best][i]);
                    values[k] = cost (simplex[k]);
                }
            }
        }
    }

    return simplex[(size_t) (std::min_element (values.begin(), values.end()) - values.begin())];
}

/** Restarts the search from its own result a few times; Nelder-Mead stalls otherwise. */
Params fit (const std::function<double (const Params&)>& cost, Params start, int rounds)
{
    for (int r = 0; r < rounds; ++r)
        start = nelderMead (cost, start, 0.15, 1500);
    return start;
}

Response impulse()
{
    Response h (length, 0.0);
    h[0] = 1.0;
    return h;
}

void scaleToPeak (Response& h, double peak)
{
    auto m = 0.0;
    for (auto v : h)
        m = std::max (m, std::abs (v));
    for (auto& v : h)
        v *= peak / m;
}

struct MagnitudePoint
{
    double frequency, db;
};

//==============================================================================
// Input side: a band-pass. Parameters are logarithms of frequencies and Qs, so the
// search stays in the valid range by construction.
namespace input
{
const std::array<int, 6> onset { 87, 926, 4448, 12776, 24377, 32511 };
const std::vector<MagnitudePoint> points { { 90, -6 }, { 1440, -6 }, { 76, -10 }, { 2300, -10 },
                                           { 53, -20 }, { 6800, -20 }, { 10000, -35 } };

Response model (const Params& p)
{
    auto h = impulse();
    Biquad::highPass (std::exp (p[0]), std::exp (p[1])).run (h);
    Biquad::highPass (std::exp (p[2]), std::exp (p[3])).run (h);
    Biquad::highPass1 (std::exp (p[4])).run (h);
    Biquad::peak (std::exp (p[5]), std::exp (p[6]), p[7]).run (h);
    Biquad::lowPass1 (std::exp (p[8])).run (h);
    Biquad::lowPass (std::exp (p[9]), std::exp (p[10])).run (h);
    Biquad::lowPass (std::exp (p[11]), std::exp (p[12])).run (h);
    scaleToPeak (h, onset[5]);
    return h;
}

double cost (const Params& p)
{
    for (auto v : p)
        if (! std::isfinite (v))
            return 1e12;
    if (std::exp (p[9]) > 20000 || std::exp (p[11]) > 20000 || std::exp (p[8]) > 20000)
        return 1e12;

    const auto h = model (p);
    double c = 0;

    static const auto band = logGrid (100, 850, 16);
    static const auto wide = logGrid (30, 3000, 40);
    double peakAt = 0;
    const auto ref = maxOver (h, wide, &peakAt);
    c += 4 * above (std::abs (std::log2 (peakAt / 300)), 0.5);

    for (auto& pt : points)
        c += 10 * square (magnitudeDb (h, pt.frequency) - ref - pt.db);
    for (auto f : band)
        c += 10 * above (ref - magnitudeDb (h, f), 2.5);
    for (auto f : logGrid (5, 24, 5))
        c += 10 * above (magnitudeDb (h, f) - ref, -52);
    for (auto f : logGrid (13000, 22000, 8))
        c += 10 * above (magnitudeDb (h, f) - ref, -52);

    // Time-domain landmarks: the onset, the peak at 5, the minimum at 27 and the decay.
    for (size_t n = 0; n < onset.size(); ++n)
        c += 200 * square ((h[n] - onset[n]) / fullScale);
    for (int n = 6; n < length; ++n)
        c += 1000 * above (h[(size_t) n], onset[5] - 200) / (fullScale * fullScale);
    c += 200 * square ((h[27] + 10886) / fullScale);
    for (int n = 6; n < length; ++n)
        if (n != 27)
            c += 1000 * above (-h[(size_t) n], 10886 - 50) / (fullScale * fullScale);
    c += 50 * square (double (lastIndexAtLeast (h, 0.1 * fullScale) - 49) / 10);
    c += 50 * square (double (lastIndexAtLeast (h, 0.01 * fullScale) - 598) / 100);
    return c;
}

Params start()
{
    return { std::log (80.0), std::log (0.8), std::log (70.0), std::log (0.6), std::log (40.0),
             std::log (300.0), std::log (0.7), 2.0,
             std::log (1000.0), std::log (8000.0), std::log (0.7), std::log (12000.0), std::log (0.7) };
}
} // namespace input

//==============================================================================
// Output side: nearly flat, a late peak with ringing around it, low-level noise before
// it and a small constant offset in its tail from a very low high-pass corner.
namespace output
{
const std::vector<MagnitudePoint> points { { 20, -11 }, { 10000, -6 }, { 12900, -7.4 },
                                           { 16300, -22 }, { 20500, -65 } };

Response noiseFloor()
{
    Response noise (length, 0.0);
    std::uint32_t state = 0x2545F491u;
    for (int n = 0; n < 60; ++n)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        noise[(size_t) n] = ((state & 0xffff) / 65535.0 - 0.5) * 0.012 * fullScale;
    }
    return noise;
}

Response model (const Params& p)
{
    // A windowed-sinc low-pass centred between samples 69 and 70, shaped by IIR sections.
    Response h (length, 0.0);
    const auto cutoff = std::exp (p[0]) / sampleRate;
    const auto centre = 69.0 + 1.0 / (1.0 + std::exp (-p[1]));
    const auto halfWidth = 8.0 + std::exp (p[2]);
    const auto beta = std::exp (p[3]);
    auto bessel = [] (double x)
    {
        double sum = 1, term = 1;
        for (int k = 1; k < 30; ++k)
        {
            term *= (x / (2 * k)) * (x / (2 * k));
            sum += term;
        }
        return sum;
    };
    for (int n = 0; n < length; ++n)
    {
        const auto t = n - centre;
        if (std::abs (t) >= halfWidth)
            continue;
        const auto sinc = std::abs (t) < 1e-9 ? 2 * cutoff : std::sin (2 * pi * cutoff * t) / (pi * t);
        const auto r = t / halfWidth;
        h[(size_t) n] = sinc * bessel (beta * std::sqrt (1 - r * r)) / bessel (beta);
    }

    Biquad::peak (std::exp (p[4]), std::exp (p[5]), p[6]).run (h);
    Biquad::highPass (std::exp (p[7]), std::exp (p[8])).run (h);
    Biquad::highPass1 (std::exp (p[9])).run (h);
    Biquad::peak (std::exp (p[10]), std::exp (p[11]), p[12]).run (h);
    scaleToPeak (h, 32512);

    const auto noise = noiseFloor();
    for (size_t n = 0; n < h.size(); ++n)
        h[n] += noise[n];
    return h;
}

double cost (const Params& p)
{
    for (auto v : p)
        if (! std::isfinite (v))
            return 1e12;
    if (std::exp (p[0]) > 21000 || std::exp (p[4]) > 21000 || std::exp (p[10]) > 21000)
        return 1e12;

    const auto h = model (p);
    double c = 0;
    const auto ref = magnitudeDb (h, 42);

    for (auto& pt : points)
        c += 10 * square (magnitudeDb (h, pt.frequency) - ref - pt.db);
    for (auto f : logGrid (32, 6400, 30))
    {
        const auto m = magnitudeDb (h, f) - ref;
        c += 20 * above (m, 0.0) + 10 * above (-m, 2.4);
    }

    c += 200 * square ((h[69] - 30581) / fullScale) + 200 * square ((h[70] - 32512) / fullScale);
    c += 50 * square (double (lastIndexAtLeast (h, 0.1 * fullScale) - 77) / 4);
    c += 50 * square (double (lastIndexAtLeast (h, 0.01 * fullScale) - 171) / 20);
    double tail = 0;
    for (int n = length - 200; n < length; ++n)
        tail += h[(size_t) n] / 200;
    c += 10 * square ((tail + 43) / 20);
    return c;
}

Params start()
{
    return { std::log (16500.0), 0.5, std::log (20.0), std::log (6.0),
             std::log (11000.0), std::log (0.5), -6.0,
             std::log (25.0), std::log (1.0), std::log (2.0),
             std::log (45.0), std::log (1.0), 1.0 };
}
} // namespace output

//==============================================================================
std::vector<std::int16_t> quantise (const Response& h)
{
    std::vector<std::int16_t> samples;
    for (auto v : h)
        samples.push_back (static_cast<std::int16_t> (std::clamp (std::lround (v), -32768L, 32767L)));
    return samples;
}

bool writeWav (const std::string& path, const std::vector<std::int16_t>& samples)
{
    std::vector<unsigned char> bytes;
    auto text = [&] (const char* s) { bytes.insert (bytes.end(), s, s + 4); };
    auto u32 = [&] (std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back ((unsigned char) (v >> (8 * i))); };
    auto u16 = [&] (std::uint16_t v) { for (int i = 0; i < 2; ++i) bytes.push_back ((unsigned char) (v >> (8 * i))); };

    const auto dataBytes = static_cast<std::uint32_t> (samples.size() * 2);
    text ("RIFF"); u32 (36 + dataBytes); text ("WAVE");
    text ("fmt "); u32 (16); u16 (1); u16 (1); u32 (44100); u32 (88200); u16 (2); u16 (16);
    text ("data"); u32 (dataBytes);
    for (auto s : samples)
        u16 (static_cast<std::uint16_t> (s));

    std::ofstream file (path, std::ios::binary);
    file.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
    return file.good();
}

void report (const char* name, const Response& h, double refFrequency, const std::vector<MagnitudePoint>& points)
{
    const auto ref = refFrequency > 0 ? magnitudeDb (h, refFrequency) : maxOver (h, logGrid (30, 3000, 200));
    std::printf ("%s: last >=10%% at %d, last >=1%% at %d\n", name,
                 lastIndexAtLeast (h, 0.1 * fullScale), lastIndexAtLeast (h, 0.01 * fullScale));
    for (auto& pt : points)
        std::printf ("  %7.0f Hz: %7.2f dB (want %6.1f)\n", pt.frequency, magnitudeDb (h, pt.frequency) - ref, pt.db);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];

    auto inputResponse = input::model (fit (input::cost, input::start(), 12));
    for (size_t n = 0; n < input::onset.size(); ++n)
        inputResponse[n] = input::onset[n];
    report ("input", inputResponse, 0, input::points);

    auto outputResponse = output::model (fit (output::cost, output::start(), 12));
    outputResponse[69] = 30581;
    outputResponse[70] = 32512;
    report ("output", outputResponse, 42, output::points);

    const auto ok = writeWav (dir + "/preamp_input.wav", quantise (inputResponse))
                 && writeWav (dir + "/preamp_output.wav", quantise (outputResponse));
    return ok ? 0 : 1;
}
