// Process start to the login hand-over, headless, JVM included: a first start (fresh writable folder, the
// database made from the template) and a later start (same folder). Reports the resident memory at hand-over.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/ProbeSupport.h"

namespace {

namespace fs = std::filesystem;

long runProbe(const fs::path& folder) {
    return benchprobe::runProbe(LEXAVINE_PROBE, LEXAVINE_RESOURCES_BUILD_DIR, folder, LEXAVINE_CLASSPATH);
}

void startup(benchmark::State& state, bool firstStart) {
    fs::path writable = fs::temp_directory_path() / ("lexavine-startup-" + std::to_string(::getpid()));
    fs::remove_all(writable);
    if (!firstStart) runProbe(writable);
    long kb = 0;
    for (auto _ : state) {
        if (firstStart) {
            state.PauseTiming();
            fs::remove_all(writable);
            state.ResumeTiming();
        }
        kb = runProbe(writable);
        if (kb < 0) {
            state.SkipWithError("the hand-over did not come");
            break;
        }
    }
    state.counters["rss_MB"] = double(kb) / 1024.0;
    fs::remove_all(writable);
    fs::remove(writable.string() + ".rss");
}

void BM_StartToHandOverFirstStart(benchmark::State& state) { startup(state, true); }
void BM_StartToHandOverLaterStart(benchmark::State& state) { startup(state, false); }

BENCHMARK(BM_StartToHandOverFirstStart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_StartToHandOverLaterStart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace
