#pragma once

#include <chrono>
#include <ctime>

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
