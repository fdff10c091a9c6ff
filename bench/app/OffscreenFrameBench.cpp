// One offscreen frame of the main menu at 1080x1920 (first start: the consent notice over the menu, rain
// falling), the game run by the desktop backend as the program runs it: stepped and visited only (as offscreen
// runs do unless a capture asks for the frame), and drawn as well (as every frame of a window is). Both runs
// happen in one game run, one after the other on the same screen; each reports its median and the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Enums.h"
#include "core/GameApplication.h"
#include "core/ViewManager.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 120;      // measured frames of each kind
constexpr int kSettleFrames = 30;  // after the menu shows, and after switching to drawing

struct FrameTimes {
    bool ok = false;
    std::vector<double> undrawn, drawn;  // seconds
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const FrameTimes& frameTimes() {
    static FrameTimes times = [] {
        FrameTimes t;
        fs::path writable = fs::temp_directory_path() / ("lexavine-offscreen-bench-" + std::to_string(::getpid()));
        fs::remove_all(writable);
        fs::create_directories(writable);
        engine::RunOptions options;
        options.frameSize = engine::Size(1080, 1920);
        options.offscreen = true;
        options.fixedDt = true;
        options.resourceRoot = LEXAVINE_RESOURCES_BUILD_DIR;
        options.writablePath = writable.string() + "/";
        options.frames = 3000;
        auto& backend = engine::sdl::install();
        int afterMenu = -1;
        auto last = std::chrono::steady_clock::now();
        backend.setBetweenFrames([&](double) {
            auto now = std::chrono::steady_clock::now();
            double spent = std::chrono::duration<double>(now - last).count();
            last = now;
            if (afterMenu < 0) {
                if (ViewManager::GetInstance()->GetCurrentViewType() == VIEW_LAUNCH) afterMenu = 0;
                return;
            }
            int i = afterMenu++;
            if (i >= kSettleFrames && i < kSettleFrames + kFrames) t.undrawn.push_back(spent);
            if (i == kSettleFrames + kFrames) backend.setDrawEveryFrame(true);
            int j = i - (2 * kSettleFrames + kFrames);
            if (j > 0 && j <= kFrames) t.drawn.push_back(spent);
            if (j > kFrames) engine::Director::getInstance()->end();
        });
        GameApplication app;
        int status = app.run(options);
        backend.setBetweenFrames(nullptr);
        backend.setDrawEveryFrame(false);
        t.ok = status == 0 && int(t.undrawn.size()) == kFrames && int(t.drawn.size()) == kFrames;
        fs::remove_all(writable);
        return t;
    }();
    return times;
}

void frames(benchmark::State& state, bool drawn) {
    const FrameTimes& t = frameTimes();
    if (!t.ok) {
        state.SkipWithError("the main menu was not reached");
        return;
    }
    const std::vector<double>& mine = drawn ? t.drawn : t.undrawn;
    std::size_t i = 0;
    for (auto _ : state) state.SetIterationTime(mine[i++ % mine.size()]);
    state.counters["median_ms"] = median(mine) * 1e3;
    state.counters["drawn_over_undrawn"] = median(t.drawn) / median(t.undrawn);
}

void BM_OffscreenMainMenuFrameUndrawn(benchmark::State& state) { frames(state, false); }
void BM_OffscreenMainMenuFrameDrawn(benchmark::State& state) { frames(state, true); }

BENCHMARK(BM_OffscreenMainMenuFrameUndrawn)->Unit(benchmark::kMillisecond)->Iterations(kFrames)->UseManualTime();
BENCHMARK(BM_OffscreenMainMenuFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(kFrames)->UseManualTime();

}  // namespace
