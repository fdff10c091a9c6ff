// The desktop program's resident memory from a first start through the whole first sublevel to the level map, per
// layout class, offscreen and in a window, played from a script recorded once per class on the headless game.
// peak_MB is the highest resident size of the whole run up to the level map (VmHWM), rss_MB the size there
// (VmRSS). The window runs need a display: run the benchmark under `xvfb-run -a`; without one they are skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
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

// A field of /proc/<pid>/status in KiB ("VmRSS", "VmHWM"); -1 when absent.
long statusKb(int pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

bool logSays(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str().find(text) != std::string::npos;
}

void residentMemory(benchmark::State& state, const e2e::LayoutClass& layout, bool window) {
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    const std::string shots = e2e::captureFolder("sublevel-memory", layout.name);
    static std::map<std::string, std::string> scripts, errors;
    if (!scripts.count(layout.name)) {
        scripts[layout.name] = Recording().record(layout.frame, shots, errors[layout.name]);
        // Kept beside the captures, to play the same run by hand (under a profiler, say).
        std::ofstream(shots + "script.txt") << scripts[layout.name];
    }
    const std::string& script = scripts[layout.name];
    if (script.empty()) {
        state.SkipWithError(errors[layout.name].c_str());
        return;
    }
    const std::string levelMap = shots + "level-map.png", mark = "input script: captured " + levelMap;
    long rss = -1, peak = -1;
    for (auto _ : state) {
        e2e::ProgramFolder folder;
        e2e::ProgramRun run;
        run.frame = layout.frame;
        run.script = script;
        run.window = window;
        rss = peak = -1;
        std::error_code ignored;
        std::filesystem::remove(levelMap, ignored);
        // The log is read only once the picture is there; the reading follows the program's word that it is whole.
        run.watch = [&](int pid, const std::string& errPath) {
            if (rss < 0 && std::filesystem::exists(levelMap) && logSays(errPath, mark)) {
                rss = statusKb(pid, "VmRSS");
                peak = statusKb(pid, "VmHWM");
            }
        };
        const e2e::Outcome outcome = e2e::runProgram(folder, run);
        if (outcome.status != 0 || rss < 0) {
            state.SkipWithError(outcome.status != 0 ? "the program failed" : "the level map was not captured");
            break;
        }
    }
    state.counters["rss_MB"] = double(rss) / 1024.0;
    state.counters["peak_MB"] = double(peak) / 1024.0;
}

const bool kRegistered = [] {
    for (const e2e::LayoutClass& layout : e2e::layoutClasses())
        for (bool window : {false, true})
            benchmark::RegisterBenchmark(
                (std::string("BM_FirstSublevelResidentMemory/") + layout.name + (window ? "/Window" : "/Offscreen"))
                    .c_str(),
                [layout, window](benchmark::State& state) { residentMemory(state, layout, window); })
                ->Unit(benchmark::kSecond)
                ->Iterations(1)
                ->UseRealTime();
    return true;
}();

}  // namespace
