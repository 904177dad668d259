// SPDX-License-Identifier: MIT
#ifndef KORVAX_BENCH_SUPPORT_THROUGHPUT_H
#define KORVAX_BENCH_SUPPORT_THROUGHPUT_H

// The script bytes a benchmark went through, as bytes per second and MB/s.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

inline void SetThroughput(benchmark::State &state, std::size_t bytes)
{
    const double total = static_cast<double>(bytes) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(total));
    state.counters["MB/s"] = benchmark::Counter(total / 1e6, benchmark::Counter::kIsRate);
}

#endif
