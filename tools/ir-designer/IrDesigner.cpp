// Designs the preamp's two impulse responses and writes them as 2205-sample, 16-bit,
// 44.1 kHz mono WAV files.
//
// - Input side: a minimum-phase band-pass built from the measured magnitude points,
//   smoothed by a short symmetric kernel (the measuring chain's) for its slow rise.
// - Output side: a linear-phase kernel for the top octave around the late peak, through
//   low-frequency sections whose parameters are fitted (Nelder-Mead) to the measured
//   points, the tail and the ringing.
// - Both then move onto their time-domain landmarks (rise, peak, trough, last samples above
//   10 % and 1 %, tail offset) by alternating projections that keep the magnitude close.
//
// Everything is deterministic, so rerunning the tool rewrites the same bytes.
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

    static Biquad notch (double f, double q)
    {
        const auto w = 2 * pi * f / sampleRate, c = std::cos (w), alpha = std::sin (w) / (2 * q);
        return normalised (1, -2 * c, 1, 1 + alpha, -2 * c, 1 - alpha);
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
    grid.reserve (static_cast<size_t> (points));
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
Params nelderMead (const std::function<double (const Params&)>& cost, const Params& start, double scale, int iterations)
{
    const auto n = start.size();
    std::vector<Params> simplex (n + 1, start);
    for (size_t i = 0; i < n; ++i)
        simplex[i + 1][i] += scale;

    std::vector<double> values;
    values.reserve (simplex.size());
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

        auto along = [&] (double t) {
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
            if (fe < fr)
            {
                simplex[worst] = expanded;
                values[worst] = fe;
            }
            else
            {
                simplex[worst] = reflected;
                values[worst] = fr;
            }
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
// Minimum-phase responses from a magnitude curve given by anchor points (dB against
// log frequency), through the real cepstrum.
struct Anchor
{
    double frequency, db;
};

void fft (std::vector<std::complex<double>>& a, bool inverse)
{
    const auto n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const auto angle = 2 * pi / double (len) * (inverse ? 1 : -1);
        const std::complex<double> wLen (std::cos (angle), std::sin (angle));
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w (1, 0);
            for (size_t k = 0; k < len / 2; ++k)
            {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wLen;
            }
        }
    }
    if (inverse)
        for (auto& v : a)
            v /= double (n);
}

double targetDb (const std::vector<Anchor>& anchors, double f)
{
    if (f <= anchors.front().frequency)
        return anchors.front().db;
    for (size_t i = 1; i < anchors.size(); ++i)
        if (f <= anchors[i].frequency)
        {
            const auto t = std::log (f / anchors[i - 1].frequency) / std::log (anchors[i].frequency / anchors[i - 1].frequency);
            return anchors[i - 1].db + t * (anchors[i].db - anchors[i - 1].db);
        }
    return anchors.back().db;
}

Response minimumPhase (const std::function<double (double)>& magnitudeDbAt, double floorDb)
{
    constexpr size_t size = 16384;
    std::vector<std::complex<double>> c (size);
    for (size_t k = 0; k < size; ++k)
    {
        const auto kk = k <= size / 2 ? k : size - k;
        const auto f = std::max (double (kk) * sampleRate / double (size), 1.0);
        c[k] = std::log (std::pow (10.0, std::max (magnitudeDbAt (f), floorDb) / 20));
    }
    fft (c, true);
    for (size_t n = 1; n < size / 2; ++n)
    {
        c[n] *= 2.0;
        c[size - n] = 0;
    }
    fft (c, false);
    for (auto& v : c)
        v = std::exp (v);
    fft (c, true);
    Response h (length);
    for (size_t n = 0; n < (size_t) length; ++n)
        h[n] = c[n].real();
    return h;
}

//==============================================================================
// Input side: a band-pass. Parameters are logarithms of frequencies and Qs, so the
// search stays in the valid range by construction.
namespace input
{
const std::array<int, 6> onset { 87, 926, 4448, 12776, 24377, 32511 };
const std::vector<MagnitudePoint> points { { 90, -6 }, { 1440, -6 }, { 76, -10 }, { 2300, -10 }, { 53, -20 }, { 6800, -20 }, { 10000, -35 } };

// The measured band-pass: the listed points, plus the passband's ripple.
std::vector<Anchor> curve (const Params& p)
{
    return { { 10, -80 }, { 25, -53 }, { 53, -20 }, { 76, -10 }, { 90, -6 }, { 100, -3 }, { 108, p[0] }, { 118, p[1] }, { 135, p[2] }, { 170, p[3] }, { 300, 0 }, { 480, p[4] }, { 720, p[5] }, { 850, -3 }, { 1000, p[8] }, { 1150, p[9] }, { 1440, -6 }, { 2300, -10 }, { 6800, -20 }, { 10000, -35 }, { 13000, -56 }, { 16000, -66 }, { 22050, -80 } };
}

/** A minimum-phase response with the curve's magnitude, smoothed by the measuring
    chain's short symmetric kernel (whose roll-off is divided out of the curve first):
    the kernel gives the slow five-sample rise. */
Response design (const Params& p)
{
    const std::array<double, 5> kernel { 0.0625, 0.25, 0.375, 0.25, 0.0625 };
    const auto anchors = curve (p);

    auto mp = minimumPhase ([&] (double f) {
        const auto w = 2 * pi * f / sampleRate;
        const auto kernelGain = std::abs (kernel[2] + 2 * kernel[1] * std::cos (w) + 2 * kernel[0] * std::cos (2 * w));
        return targetDb (anchors, f) - std::max (20 * std::log10 (kernelGain + 1e-12), -30.0);
    },
                            -100);

    Response h (length, 0.0);
    for (size_t n = 0; n < h.size(); ++n)
        for (size_t j = 0; j < kernel.size() && j <= n; ++j)
            h[n] += kernel[j] * mp[n - j];

    h.insert (h.begin(), size_t (std::clamp (std::lround (p[7]), 0L, 3L)), 0.0);
    h.resize (length);
    scaleToPeak (h, onset[5]);
    return h;
}

// How far the response is from the measured time-domain landmarks: the rise, the trough
// at 27 and the last samples above 10 % and 1 % of full scale.
double landmarkCost (const Params& p)
{
    for (size_t i = 0; i < 6; ++i)
        if (! (p[i] <= -0.3 && p[i] >= -3))
            return 1e12;
    for (size_t i = 8; i < 10; ++i)
        if (! (p[i] <= 0 && p[i] >= -6))
            return 1e12;

    const auto h = design (p);
    double c = 0;
    for (size_t n = 0; n < onset.size(); ++n)
        c += square ((h[n] - onset[n]) / fullScale);
    c += 4 * square ((h[27] + 10886) / fullScale);
    for (int n = 6; n < length; ++n)
    {
        const auto v = h[(size_t) n];
        if (n != 27)
            c += square (above (-v, -h[27]) / fullScale);
        if (n > 49)
            c += square (above (std::abs (v), 0.1 * fullScale) / fullScale);
        if (n > 598)
            c += 10 * square (above (std::abs (v), 0.01 * fullScale) / fullScale);
    }
    c += square (above (0.1 * fullScale, std::abs (h[49])) / fullScale);
    c += 10 * square (above (0.01 * fullScale, std::abs (h[598])) / fullScale);
    return c;
}

// The passband ripple (dB at 108, 118, 135, 170, 480 and 720 Hz), unused, the delay in
// samples that puts the peak at sample 5, and the ripple at 1000 and 1150 Hz, fitted to
// the landmarks.
Response designed()
{
    const Params start { -0.6, -0.4, -1.6, -1.8, -2.8, -0.4, 0.0, 1.0, -3.5, -4.5 };
    auto best = nelderMead ([&] (const Params& p) {
        auto withDelay = p;
        withDelay[7] = start[7];
        return landmarkCost (withDelay);
    },
                            start, 0.5, 800);
    best[7] = start[7];
    std::printf ("ripple:");
    for (auto v : best)
        std::printf (" %.2f", v);
    std::printf ("\n");
    return design (best);
}
} // namespace input

//==============================================================================
// Output side: nearly flat, a late peak with ringing around it, low-level noise before
// it and a small constant offset in its tail from a very low high-pass corner.
namespace output
{
const std::vector<MagnitudePoint> points { { 20, -11 }, { 10000, -6 }, { 12900, -7.4 }, { 16300, -22 }, { 20500, -65 } };

// The top octave: flat to 1 kHz, then the measured roll-off of the converter chain.
const std::vector<Anchor> highs { { 1000, 0 }, { 4000, -0.8 }, { 6400, -1.8 }, { 10000, -5.7 }, { 12900, -7.0 }, { 14500, -11.2 }, { 16300, -21.4 }, { 18500, -42 }, { 20500, -65.6 }, { 22050, -80 } };

double bessel0 (double x)
{
    double sum = 1, term = 1;
    for (int k = 1; k < 40; ++k)
    {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

/** A linear-phase FIR following the highs curve, centred on a fractional sample, with a
    Kaiser window: the short symmetric ringing around the peak. */
Response highsKernel (double centre, double halfWidth, double beta)
{
    constexpr int steps = 4096;
    Response h (length, 0.0);
    for (int n = 0; n < length; ++n)
    {
        const auto t = n - centre;
        if (std::abs (t) >= halfWidth)
            continue;
        double sum = 0;
        for (int k = 0; k <= steps; ++k)
        {
            const auto w = pi * k / steps;
            const auto gain = std::pow (10.0, targetDb (highs, std::max (w * sampleRate / (2 * pi), 1.0)) / 20);
            sum += (k == 0 || k == steps ? 0.5 : 1.0) * gain * std::cos (w * t);
        }
        const auto r = t / halfWidth;
        h[(size_t) n] = sum / steps * bessel0 (beta * std::sqrt (1 - r * r)) / bessel0 (beta);
    }
    return h;
}

/** The highs kernel through the low-frequency sections: a fourth-order high-pass near
    28 Hz with a slight lift above it, and a first-order high-pass of a few hertz whose
    slow recovery is the small negative offset at the end. */
Response model (const Params& p)
{
    static const auto kernel = highsKernel (69.55, 60, 8);
    auto h = kernel;
    Biquad::highPass (std::exp (p[0]), std::exp (p[1])).run (h);
    Biquad::highPass (std::exp (p[2]), std::exp (p[3])).run (h);
    Biquad::highPass1 (std::exp (p[4])).run (h);
    Biquad::peak (std::exp (p[5]), std::exp (p[6]), p[7]).run (h);
    scaleToPeak (h, 32512);
    return h;
}

double cost (const Params& p)
{
    for (auto v : p)
        if (! std::isfinite (v))
            return 1e12;
    for (auto i : { 0, 2, 4, 5 })
        if (std::exp (p[(size_t) i]) > 2000 || std::exp (p[(size_t) i]) < 0.5)
            return 1e12;

    const auto h = model (p);
    double c = 0;
    double peakAt = 0;
    const auto ref = maxOver (h, logGrid (25, 200, 40), &peakAt);
    c += 20 * square (std::log2 (peakAt / 42));

    c += 10 * square (magnitudeDb (h, 20) - ref + 11);
    for (auto f : logGrid (32, 6400, 30))
        c += 10 * above (ref - magnitudeDb (h, f), 2.3);

    constexpr double timeWeight = 2e5;
    c += timeWeight * square ((h[69] - 30581) / fullScale);
    c += timeWeight * square (above (0.0103 * fullScale, std::abs (h[171])) / fullScale);
    for (int n = 172; n < length; ++n)
        c += timeWeight * square (above (std::abs (h[(size_t) n]), 0.0097 * fullScale) / fullScale);
    double tail = 0;
    for (int n = length - 100; n < length; ++n)
        tail += h[(size_t) n] / 100;
    c += 100 * timeWeight * square ((tail + 43) / fullScale);
    return c;
}

Params start()
{
    return { std::log (28.0), std::log (0.55), std::log (28.0), std::log (1.3), std::log (4.0),
             std::log (45.0), std::log (1.0), 0.5 };
}
} // namespace output

//==============================================================================
// Landmark refinement: the designs above get the magnitude right but the time-domain
// landmarks only roughly. Alternating projections (Gerchberg-Saxton style) move the
// samples onto the landmarks while keeping the magnitude inside a narrow band around the
// design's own curve, corrected so that it passes exactly through the measured points.
namespace refine
{
constexpr size_t fftSize = 8192;
constexpr double unbounded = 1e9;

/** Per-sample bounds, a floor on the magnitude of a few samples (the last ones above a
    threshold), the mean of the last samples (the constant tail offset) and, if set, the
    pinned sample whose value the magnitude band's level follows. */
struct TimeLimits
{
    Response lowest = Response (length, -unbounded), highest = Response (length, unbounded), magnitudeAtLeast = Response (length, 0.0);
    int peakAt = -1, tailSamples = 0, tailRamp = 600;
    double tailMean = 0;

    void pin (int n, double v) { lowest[(size_t) n] = highest[(size_t) n] = v; }

    void bound (int from, int to, double lo, double hi)
    {
        for (int n = from; n < to; ++n)
        {
            lowest[(size_t) n] = std::max (lowest[(size_t) n], lo);
            highest[(size_t) n] = std::min (highest[(size_t) n], hi);
        }
    }

    /** Sample n is the last one reaching the level: it reaches it, the later ones stay below. */
    void lastAtLeast (int n, double fraction)
    {
        const auto level = std::ceil (fraction * fullScale);
        magnitudeAtLeast[(size_t) n] = level;
        bound (n + 1, length, -(level - 1), level - 1);
    }

    void apply (Response& h) const
    {
        if (tailSamples > 0)
        {
            double mean = 0;
            for (int n = length - tailSamples; n < length; ++n)
                mean += h[(size_t) n] / tailSamples;
            // The correction fades in over a long raised-cosine ramp: a step would ring.
            for (int n = length - tailSamples - tailRamp; n < length; ++n)
            {
                const auto x = std::min (1.0, double (n - (length - tailSamples - tailRamp)) / tailRamp);
                h[(size_t) n] += (tailMean - mean) * (0.5 - 0.5 * std::cos (pi * x));
            }
        }
        for (size_t n = 0; n < h.size(); ++n)
        {
            auto& v = h[n];
            if (std::abs (v) < magnitudeAtLeast[n])
                v = v < 0 ? -magnitudeAtLeast[n] : magnitudeAtLeast[n];
            v = std::clamp (v, lowest[n], highest[n]);
        }
    }
};

std::vector<std::complex<double>> spectrum (const Response& h)
{
    std::vector<std::complex<double>> c (fftSize);
    for (size_t n = 0; n < h.size(); ++n)
        c[n] = h[n];
    fft (c, false);
    return c;
}

/** The band the magnitude has to stay in, per FFT bin: the design's curve times a
    correction through the measured points (dB against log frequency), allowed to fall
    by downDb and to rise by upDb (little, and as little to fall within a factor
    holdMaximumWithin of the reference, so the maximum stays where it is). Below quietDb
    under the reference the curve, lowered by 3 dB, is only a ceiling; below ignoreBelowHz
    nothing is asked. */
struct Band
{
    std::vector<double> lowest, highest;
};

Band bandAround (const Response& design, double referenceHz, const std::vector<MagnitudePoint>& points,
                 double downDb, double upDb, double holdMaximumWithin, double quietDb, double ignoreBelowHz)
{
    const auto reference = magnitudeDb (design, referenceHz);
    std::vector<Anchor> correction { { referenceHz, 0 } };
    for (auto& p : points)
        correction.push_back ({ p.frequency, p.db - (magnitudeDb (design, p.frequency) - reference) });
    std::sort (correction.begin(), correction.end(), [] (auto& a, auto& b) { return a.frequency < b.frequency; });

    const auto c = spectrum (design);
    Band band { std::vector<double> (fftSize), std::vector<double> (fftSize) };
    for (size_t k = 0; k < fftSize; ++k)
    {
        const auto kk = k <= fftSize / 2 ? k : fftSize - k;
        const auto f = double (kk) * sampleRate / double (fftSize);
        const auto db = 20 * std::log10 (std::abs (c[k]) + 1e-300) + targetDb (correction, std::max (f, 1.0));
        const auto quiet = db - reference < quietDb;
        const auto nearReference = std::abs (std::log (f / referenceHz)) < std::log (holdMaximumWithin);
        band.lowest[k] = quiet || f < ignoreBelowHz ? 0.0 : std::pow (10.0, (db - (nearReference ? upDb : downDb)) / 20);
        band.highest[k] = f < ignoreBelowHz ? unbounded : std::pow (10.0, (db + (quiet ? -3.0 : upDb)) / 20);
    }
    return band;
}

/** Alternates between the nearest response meeting the time limits and the nearest one
    inside the magnitude band (keeping the phase), ending on the time limits so that the
    landmarks hold exactly. */
Response project (Response h, const TimeLimits& limits, const Band& band, int iterations)
{
    // Only the shape matters, so the band's level follows the pinned peak sample.
    double level = 1;
    for (int it = 0; it < iterations; ++it)
    {
        if (limits.peakAt >= 0)
            level *= std::sqrt (limits.lowest[(size_t) limits.peakAt] / h[(size_t) limits.peakAt]);
        limits.apply (h);
        auto c = spectrum (h);
        for (size_t k = 0; k < fftSize; ++k)
        {
            const auto m = std::abs (c[k]);
            const auto wanted = std::clamp (m, level * band.lowest[k], level * band.highest[k]);
            c[k] = m > 0 ? c[k] * (wanted / m) : std::complex<double> (wanted);
        }
        fft (c, true);
        for (size_t n = 0; n < h.size(); ++n)
            h[n] = c[n].real();
    }
    limits.apply (h);
    return h;
}
} // namespace refine

namespace input
{
/** The measured rise, peak and trough, and the last samples above 10 % and 1 %. */
refine::TimeLimits limits()
{
    refine::TimeLimits t;
    for (int n = 0; n < 6; ++n)
        t.pin (n, onset[(size_t) n]);
    t.bound (6, length, -10885, onset[5] - 1);
    t.peakAt = 5;
    t.pin (27, -10886);
    t.lastAtLeast (49, 0.1);
    t.lastAtLeast (598, 0.01);
    return t;
}
} // namespace input

namespace output
{
/** Quiet before the peak on samples 69 and 70, the last samples above 10 % and 1 %,
    and the constant offset of the tail. */
refine::TimeLimits limits()
{
    refine::TimeLimits t;
    t.bound (0, 60, -655, 655);
    t.bound (0, length, -32768, 32511);
    t.pin (69, 30581);
    t.pin (70, 32512);
    t.lastAtLeast (77, 0.1);
    t.lastAtLeast (171, 0.01);
    t.bound (length - 100, length, -48, -38);
    t.tailSamples = 100;
    t.tailMean = -43;
    return t;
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
    text ("RIFF");
    u32 (36 + dataBytes);
    text ("WAVE");
    text ("fmt ");
    u32 (16);
    u16 (1);
    u16 (1);
    u32 (44100);
    u32 (88200);
    u16 (2);
    u16 (16);
    text ("data");
    u32 (dataBytes);
    for (auto s : samples)
        u16 (static_cast<std::uint16_t> (s));

    std::ofstream file (path, std::ios::binary);
    file.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
    return file.good();
}

void report (const char* name, const Response& h, double refFrequency, const std::vector<MagnitudePoint>& points)
{
    double peakAt = 0;
    const auto peak = maxOver (h, logGrid (20, 3000, 300), &peakAt);
    const auto ref = refFrequency > 0 ? magnitudeDb (h, refFrequency) : peak;
    std::printf ("%s: last >=10%% at %d, last >=1%% at %d, maximum %.1f dB at %.0f Hz; below 25 Hz at most %.1f dB, above 13 kHz at most %.1f dB\n",
                 name, lastIndexAtLeast (h, 0.1 * fullScale), lastIndexAtLeast (h, 0.01 * fullScale), peak - ref, peakAt,
                 maxOver (h, logGrid (1, 25, 60)) - ref, maxOver (h, logGrid (13000, 22050, 200)) - ref);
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

    const auto inputDesign = input::designed();
    const auto inputResponse = refine::project (inputDesign, input::limits(),
                                                refine::bandAround (inputDesign, 300, input::points, 0.4, 0.1, 1.15, -50, 0), 3000);
    report ("input", inputResponse, 0, input::points);

    const auto outputDesign = output::model (fit (output::cost, output::start(), 6));
    const auto outputResponse = refine::project (outputDesign, output::limits(),
                                                 refine::bandAround (outputDesign, 42, output::points, 0.6, 0.1, 1.0, -70, 18), 3000);
    report ("output", outputResponse, 42, output::points);

    const auto ok = writeWav (dir + "/preamp_input.wav", quantise (inputResponse)) && writeWav (dir + "/preamp_output.wav", quantise (outputResponse));
    return ok ? 0 : 1;
}
