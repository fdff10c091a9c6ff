// Process start to the login hand-over, headless, JVM included: a first start (fresh writable folder, the
// database made from the template) and a later start (same folder). Reports the resident memory at hand-over.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the probe once; answers its resident memory in kB, or -1 on failure.
long runProbe(const fs::path& folder) {
    std::string writable = folder.string() + "/";
    std::string out = folder.string() + ".rss";
    const std::string command = std::string(LEXAVINE_PROBE) + " '" + LEXAVINE_RESOURCES_BUILD_DIR + "' '" +
                                writable + "' '" + LEXAVINE_CLASSPATH + "' > '" + out + "'";
    const char* args[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(args), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    long kb = -1;
    if (FILE* file = std::fopen(out.c_str(), "r")) {
        if (std::fscanf(file, "%ld", &kb) != 1) kb = -1;
        std::fclose(file);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kb : -1;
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

BENCHMARK(BM_StartToHandOverFirstStart)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)
    ->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_StartToHandOverLaterStart)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)
    ->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace
