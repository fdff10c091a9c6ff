// The game screen on the packaged content, headless: one frame step during a swipe across an 8-letter circle
// over a 12 by 12 board (CPU time per frame, with its median and 99th percentile), entering that puzzle from the
// sublevel event to the screen shown, and the resident memory of a whole run (JVM included) with the screen
// shown, measured in a probe process.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ProbeSupport.h"
#include "bench/play/GameScreenStage.h"
#include "core/BaseView.h"
#include "engine/scene/Sprite.h"
#include "play/GameGrid.h"

namespace {

namespace fs = std::filesystem;

fs::path freshFolder(const char* name) {
    fs::path folder = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

double threadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

// The game entered into the largest puzzle, once per process (the game's singletons live for the whole run);
// null, with the benchmark skipped, when that fails.
screenbench::Stage* enteredStage(benchmark::State& state) {
    static const fs::path folder = freshFolder("lexavine-screen-bench");
    static screenbench::Stage* stage = nullptr;
    static std::string failure;
    if (!stage && failure.empty()) {
        stage = new screenbench::Stage(LEXAVINE_RESOURCES_BUILD_DIR, folder.string() + "/");
        if (!stage->start())
            failure = "the login hand-over did not come";
        else if (!stage->findLargestPuzzle())
            failure = "no 8-letter, 12 by 12 puzzle in the content";
        if (!failure.empty()) stage = nullptr;
    }
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return nullptr;
    }
    if (!stage->enter()) {
        state.SkipWithError("the game screen was not shown");
        return nullptr;
    }
    stage->driver.advance(1.0);
    return stage;
}

void BM_FrameDuringSwipe8Over12x12(benchmark::State& state) {
    screenbench::Stage* stage = enteredStage(state);
    if (!stage) return;
    GameGrid* circle = stage->game()->getGameGrid();
    // The finger's path: every tile in turn and half-way points between them, then back, so that tiles are
    // picked, dropped and the line redrawn the whole time.
    std::vector<engine::Vec2> centres;
    for (int i = 0; i < 8; ++i) {
        engine::Sprite* tile = circle->getTileForLetterIndex(i);
        if (!tile) {
            state.SkipWithError("the circle has fewer than 8 tiles");
            return;
        }
        const engine::Size size = tile->getContentSize();
        centres.push_back(tile->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    std::vector<engine::Vec2> path;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        path.push_back(centres[i]);
        if (i + 1 < centres.size()) path.push_back((centres[i] + centres[i + 1]) * 0.5f);
    }
    for (std::size_t i = path.size() - 1; i-- > 1;) path.push_back(path[i]);
    stage->driver.touchBegin(0, path.front());
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    std::size_t at = 0, mostPicked = 0;
    for (auto _ : state) {
        const double begin = threadCpuMicros();
        stage->driver.touchMove(0, path[at]);
        stage->driver.step();
        frames.push_back(threadCpuMicros() - begin);
        mostPicked = std::max(mostPicked, circle->getPickedTiles().size());
        at = (at + 1) % path.size();
    }
    // Dropping every tile on the way back ends the swipe without a word.
    stage->driver.touchEnd(0, path[at]);
    state.counters["most_picked"] = static_cast<double>(mostPicked);
    state.counters["childlevel"] = stage->childlevel;
    if (!frames.empty()) {
        std::sort(frames.begin(), frames.end());
        state.counters["p50_us"] = frames[frames.size() / 2];
        state.counters["p99_us"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        state.counters["max_us"] = frames.back();
    }
}
BENCHMARK(BM_FrameDuringSwipe8Over12x12)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(3);

void BM_EnterPuzzleFromTheEvent(benchmark::State& state) {
    screenbench::Stage* stage = enteredStage(state);
    if (!stage) return;
    ViewManager* views = ViewManager::GetInstance();
    // A plain screen to leave to between entries, standing in for the level map.
    if (!views->GetView(VIEW_LEVEL)) {
        auto* away = new BaseView();
        if (away->init())
            views->RegisterView(VIEW_LEVEL, away);
        else
            delete away;
    }
    for (auto _ : state) {
        state.PauseTiming();
        views->switchView(VIEW_LEVEL);
        stage->driver.step();
        state.ResumeTiming();
        if (!stage->enter()) {
            state.SkipWithError("the game screen was not shown");
            break;
        }
    }
}
BENCHMARK(BM_EnterPuzzleFromTheEvent)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);

void BM_ResidentMemoryWithTheScreenShown(benchmark::State& state) {
    fs::path folder = freshFolder("lexavine-screen-rss");
    long kb = 0;
    for (auto _ : state) {
        kb = benchprobe::runProbe(LEXAVINE_PROBE, LEXAVINE_RESOURCES_BUILD_DIR, folder, LEXAVINE_CLASSPATH);
        if (kb < 0) {
            state.SkipWithError("the probe did not show the game screen");
            break;
        }
    }
    state.counters["rss_MB"] = double(kb) / 1024.0;
    fs::remove_all(folder);
}
BENCHMARK(BM_ResidentMemoryWithTheScreenShown)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

}  // namespace
