// Cost of the content build: reading the Debian inputs, and generating, validating, writing and
// self-checking the full template (target: at most 10 s on one core in all).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/Build.h"
#include "content/Fixture.h"

namespace {

void BM_LoadWordNet(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(content::loadWordNet(content::SourcePaths{}.wordnetDir));
}
BENCHMARK(BM_LoadWordNet)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FullTemplate(benchmark::State& state) {
    content::BuildOptions options;
    options.key = content::kTestPassphrase;
    // Its own folder in the build tree: the template writes pictures.tsv and a digest beside itself.
    const std::string dir = LEXAVINE_BENCH_DIR "/full-template";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/CDB.db";
    content::loadSources(options.sources);  // the sources are cached per process; measured above
    for (auto _ : state) {
        content::BuildResult r = content::buildTemplate(options, path);
        if (r.status != content::kBuildOk) state.SkipWithError(r.error.c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FullTemplate)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
