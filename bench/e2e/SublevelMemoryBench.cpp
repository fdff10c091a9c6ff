// The desktop program's resident memory (VmRSS) at the level map after a first start and the whole first
// sublevel, offscreen in the phone class, played from a script recorded once on the headless game.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/core/GameTestSupport.h"
#include "tests/e2e/E2ePlay.h"
#include "tests/e2e/E2eSupport.h"

namespace {

// The recording run: the game here on a fresh folder, played like the first-sublevel test.
class Recording : public gametest::GameTest {
public:
    std::string record(engine::Size frame, const std::string& shots, std::string& error) {
        SetUp();
        keepConsentNotice();
        std::string script;
        if (!launch(frame)) {
            error = "the game did not launch";
        } else {
            e2e::ScriptRecorder r(driver());
            if (e2e::acceptConsent(r, shots)) e2e::playFirstSublevel(r, shots);
            // The program stays at the level map a while after the capture, for the reading.
            r.wait(1.0);
            r.quit();
            if (HasFailure() || r.script().find(shots + "level-map.png") == std::string::npos)
                error = "the recording did not reach the level map";
            else
                script = r.script();
        }
        TearDown();
        return script;
    }
    void TestBody() override {}
};

long residentKb(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

bool logSays(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str().find(text) != std::string::npos;
}

void BM_FirstSublevelResidentMemoryAtTheLevelMap(benchmark::State& state) {
    const engine::Size frame(1080, 1920);
    const std::string shots = e2e::captureFolder("sublevel-memory", "Phone");
    static std::string error;
    static const std::string script = Recording().record(frame, shots, error);
    if (script.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string levelMap = shots + "level-map.png", mark = "input script: captured " + levelMap;
    long kb = -1;
    for (auto _ : state) {
        e2e::ProgramFolder folder;
        e2e::ProgramRun run;
        run.frame = frame;
        run.script = script;
        kb = -1;
        std::error_code ignored;
        std::filesystem::remove(levelMap, ignored);
        // The log is read only once the picture is there; the reading follows the program's word that it is whole.
        run.watch = [&](int pid, const std::string& errPath) {
            if (kb < 0 && std::filesystem::exists(levelMap) && logSays(errPath, mark)) kb = residentKb(pid);
        };
        const e2e::Outcome outcome = e2e::runProgram(folder, run);
        if (outcome.status != 0 || kb < 0) {
            state.SkipWithError(outcome.status != 0 ? "the program failed" : "the level map was not captured");
            break;
        }
    }
    state.counters["rss_MB"] = double(kb) / 1024.0;
}

BENCHMARK(BM_FirstSublevelResidentMemoryAtTheLevelMap)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace
