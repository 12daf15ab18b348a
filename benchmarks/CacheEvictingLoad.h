#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

/** Other work a host runs between two periods (other plug-ins, the UI, the disk):
    writing and reading a buffer several times the size of a core's L2 cache. */
class CacheEvictingLoad
{
public:
    explicit CacheEvictingLoad (size_t bytes) : data (bytes / sizeof (std::uint64_t), 1) {}

    void run()
    {
        std::uint64_t sum = 0;
        for (auto& word : data)
        {
            word += sum;
            sum += word;
        }
        benchmark::DoNotOptimize (sum);
    }

private:
    std::vector<std::uint64_t> data;
};
