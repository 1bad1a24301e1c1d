#include <benchmark/benchmark.h>

// The one entry for every benchmark file of this directory.
BENCHMARK_MAIN();
