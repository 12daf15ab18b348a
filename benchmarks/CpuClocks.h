#pragma once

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

/** The process's CPU seconds and the wall-clock seconds while this thread sleeps: what the
    process's other threads cost when nothing asks them for work. */
struct IdleCost
{
    double cpuSeconds, wallSeconds;
};

inline IdleCost processCostWhileSleeping (std::chrono::milliseconds duration)
{
    const auto cpuStart = processCpuSeconds();
    const auto wallSeconds = wallSecondsOf ([duration] { std::this_thread::sleep_for (duration); });
    return { processCpuSeconds() - cpuStart, wallSeconds };
}
