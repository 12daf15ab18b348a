#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

/** CPU seconds a clock has counted: a thread's, the process's, or another thread's. */
inline double cpuSeconds (clockid_t clock)
{
    timespec now {};
    clock_gettime (clock, &now);
    return static_cast<double> (now.tv_sec) + 1.0e-9 * static_cast<double> (now.tv_nsec);
}

inline double threadCpuSeconds() { return cpuSeconds (CLOCK_THREAD_CPUTIME_ID); }
inline double processCpuSeconds() { return cpuSeconds (CLOCK_PROCESS_CPUTIME_ID); }

/** Wall-clock seconds one call takes: for what a host waits on (creating, destroying). */
template <typename Call>
double wallSecondsOf (Call&& call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** The process's CPU seconds and the wall-clock seconds while this thread sleeps, one
    second per benchmark iteration (each timed by its CPU seconds): what the process's
    other threads cost when nothing asks them for work. */
struct IdleCost
{
    double cpuSeconds = 0.0, wallSeconds = 0.0;

    double cpuMsPerSecond() const { return 1000.0 * cpuSeconds / wallSeconds; }
};

inline IdleCost measureIdleSeconds (benchmark::State& state)
{
    IdleCost total;
    for (auto _ : state)
    {
        const auto cpuStart = processCpuSeconds();
        total.wallSeconds += wallSecondsOf ([] { std::this_thread::sleep_for (std::chrono::seconds (1)); });
        const auto cpu = processCpuSeconds() - cpuStart;
        total.cpuSeconds += cpu;
        state.SetIterationTime (cpu);
    }
    return total;
}
