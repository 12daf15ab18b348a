// JUCE's FFTW engine plans every transform in place with FFTW_UNALIGNED, and such plans
// allocate and free a scratch buffer inside every execution: on the audio thread, in
// every convolution block. JUCE is compiled to call the functions below instead of
// FFTW's (see framework/dsp/CMakeLists.txt).
//
// Each request gets an out-of-place plan for 16-byte aligned arrays, planned with
// FFTW_ESTIMATE: deterministic, so every run of the same build on the same CPU computes
// the same bits. FFTW picks its codelets by the CPU it runs on, so another CPU may round
// differently in the last bits. An in-place request runs the plan into a scratch buffer
// owned by the plan and copies the result back; measured on this kind of machine that is
// faster than FFTW's in-place plans, and it never allocates, which FFTW's in-place
// complex-to-real plans do from 512 points on. Arrays that are not aligned fall back to a
// plan made exactly as JUCE asked. JUCE's audio buffers are always aligned, so the
// fallback only guards correctness.
//
// JUCE calls the planning and destroying functions under its own planner lock, as FFTW
// requires. Because of the scratch buffer, one plan must not execute on two threads at
// once; every JUCE FFT object in this product belongs to a single convolution engine.

#include "framework/dsp/VelderCpuFeatures.h"

#include <fftw3.h>

#include <cstddef>
#include <cstring>

namespace
{
struct BridgedPlan
{
    fftwf_plan aligned = nullptr;
    fftwf_plan fallback = nullptr;
    float* scratch = nullptr; // the aligned plan's output for in-place requests
    std::size_t resultBytes = 0; // what an in-place request copies back
};

bool isAligned (const void* p) noexcept
{
    return fftwf_alignment_of (static_cast<float*> (const_cast<void*> (p))) == 0;
}

// FFTW only looks at the planning arrays' addresses with FFTW_ESTIMATE, and every plan
// is executed on new arrays only, so the input planning array is released at once.
template <typename MakePlan>
BridgedPlan* makeBridgedPlan (std::size_t arrayBytes, std::size_t resultBytes,
                              void* requestIn, void* requestOut, unsigned flags, MakePlan&& makePlan)
{
    auto* plan = new BridgedPlan();
    const auto inPlace = requestIn == requestOut;

    // What another CPU's FFTW computes: its portable codelets instead of this CPU's SIMD ones.
    if (velder::isBaselineCpuEmulated())
        flags |= FFTW_NO_SIMD;

    auto* in = fftwf_malloc (arrayBytes);
    auto* out = fftwf_malloc (arrayBytes);
    plan->aligned = makePlan (in, out, (flags & ~static_cast<unsigned> (FFTW_UNALIGNED)) | FFTW_ESTIMATE);
    fftwf_free (in);

    if (inPlace)
    {
        plan->scratch = static_cast<float*> (out);
        plan->resultBytes = resultBytes;
    }
    else
    {
        fftwf_free (out);
    }

    plan->fallback = makePlan (requestIn, requestOut, flags | FFTW_UNALIGNED);
    return plan;
}

template <typename Execute>
void run (void* planHandle, void* in, void* out, Execute&& execute) noexcept
{
    auto& plan = *static_cast<BridgedPlan*> (planHandle);
    const auto useAligned = plan.aligned != nullptr && isAligned (in) && isAligned (out);

    if (! useAligned)
        execute (plan.fallback, in, out);
    else if (plan.scratch == nullptr)
        execute (plan.aligned, in, out);
    else
    {
        execute (plan.aligned, in, plan.scratch);
        std::memcpy (out, plan.scratch, plan.resultBytes);
    }
}

std::size_t complexBytes (int numComplex)
{
    return sizeof (fftwf_complex) * static_cast<std::size_t> (numComplex);
}
} // namespace

extern "C"
{
void* velder_fftwf_plan_dft_1d (int n, void* in, void* out, int sign, int flags)
{
    return makeBridgedPlan (complexBytes (n), complexBytes (n), in, out, static_cast<unsigned> (flags),
                            [n, sign] (void* i, void* o, unsigned f) {
                                return fftwf_plan_dft_1d (n, static_cast<fftwf_complex*> (i), static_cast<fftwf_complex*> (o), sign, f);
                            });
}

void* velder_fftwf_plan_dft_r2c_1d (int n, void* in, void* out, int flags)
{
    return makeBridgedPlan (complexBytes (n / 2 + 1), complexBytes (n / 2 + 1), in, out, static_cast<unsigned> (flags),
                            [n] (void* i, void* o, unsigned f) {
                                return fftwf_plan_dft_r2c_1d (n, static_cast<float*> (i), static_cast<fftwf_complex*> (o), f);
                            });
}

void* velder_fftwf_plan_dft_c2r_1d (int n, void* in, void* out, int flags)
{
    return makeBridgedPlan (complexBytes (n / 2 + 1), sizeof (float) * static_cast<std::size_t> (n), in, out, static_cast<unsigned> (flags),
                            [n] (void* i, void* o, unsigned f) {
                                return fftwf_plan_dft_c2r_1d (n, static_cast<fftwf_complex*> (i), static_cast<float*> (o), f);
                            });
}

void velder_fftwf_destroy_plan (void* planHandle)
{
    if (auto* plan = static_cast<BridgedPlan*> (planHandle))
    {
        if (plan->aligned != nullptr)
            fftwf_destroy_plan (plan->aligned);
        if (plan->fallback != nullptr)
            fftwf_destroy_plan (plan->fallback);
        fftwf_free (plan->scratch);
        delete plan;
    }
}

void velder_fftwf_execute_dft (void* plan, void* in, void* out)
{
    run (plan, in, out, [] (fftwf_plan p, void* i, void* o) {
        fftwf_execute_dft (p, static_cast<fftwf_complex*> (i), static_cast<fftwf_complex*> (o));
    });
}

void velder_fftwf_execute_dft_r2c (void* plan, void* in, void* out)
{
    run (plan, in, out, [] (fftwf_plan p, void* i, void* o) {
        fftwf_execute_dft_r2c (p, static_cast<float*> (i), static_cast<fftwf_complex*> (o));
    });
}

void velder_fftwf_execute_dft_c2r (void* plan, void* in, void* out)
{
    run (plan, in, out, [] (fftwf_plan p, void* i, void* o) {
        fftwf_execute_dft_c2r (p, static_cast<fftwf_complex*> (i), static_cast<float*> (o));
    });
}
}
