// The crossword board of a 12 by 12 puzzle (108 letter cells, 12 words) on the HD layout class: emptying the
// board, laying the puzzle out and starting the pop-in, as the game screen does for every puzzle; and one frame
// step while the pop-in runs.
#include <benchmark/benchmark.h>

#include <string>

#include "core/GlobalSettingManager.h"
#include "data/GameData.h"
#include "data/LocalDBHelper.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Driver.h"
#include "play/TileRack.h"

namespace {

// Letters on every even row and every even column, so that each across word crosses each down word.
_GameData bigPuzzle() {
    auto letter = [](int r, int c) { return std::string(1, static_cast<char>('A' + (r * 7 + c * 3) % 26)); };
    std::string words, arrangement;
    for (int line = 0; line < 12; line += 2) {
        std::string across, down;
        for (int k = 0; k < 12; ++k) {
            across += letter(line, k);
            arrangement += "(" + std::to_string(line) + "," + std::to_string(k) + "," + letter(line, k) + ")";
        }
        arrangement += "|";
        for (int k = 0; k < 12; ++k) {
            down += letter(k, line + 1);
            arrangement += "(" + std::to_string(k) + "," + std::to_string(line + 1) + "," + letter(k, line + 1) + ")";
        }
        arrangement += "|";
        words += across + "," + down + ",";
    }
    _GameData puzzle;
    puzzle.id = 3;
    puzzle.numOfRows = puzzle.numOfColumns = 12;
    puzzle.completed = 1;
    puzzle.listOfWords = words;
    puzzle.letterArrangement = arrangement;
    LocalDBHelper::ParseGameWordsToVector(words, puzzle.words);
    LocalDBHelper::ParseLetterArrangementMap(puzzle);
    puzzle.lineColor = engine::Color3B(39, 110, 60);
    return puzzle;
}

// A headless HD window with the HD sheets, and a board sized as the game screen sizes it.
struct Stage {
    engine::testing::Driver driver;
    TileRack* board = nullptr;
    explicit Stage()
        : driver([] {
              engine::testing::DriverOptions options;
              options.frameSize = engine::Size(1536, 2048);
              options.resourceRoot = LEXAVINE_RESOURCES_BUILD_DIR;
              return options;
          }()) {
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::create("bench"));
        director->getOpenGLView()->setDesignResolutionSize(1536, 2048, engine::ResolutionPolicy::NO_BORDER);
        engine::FileUtils::getInstance()->setSearchPaths({"common", "hd"});
        GlobalSettingManager::getInstance()->SetHDRes();
        for (int sheet = 0; sheet < 10; ++sheet)
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Spritesheet-" + std::to_string(sheet) +
                                                                             ".plist");
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        board = TileRack::create();
        scene->addChild(board);
        board->InitializeTileRack(0.9f * 1536, 0.45f * 2048);
        driver.step();
    }
};

void BM_LayOutAndPopIn12x12(benchmark::State& state) {
    Stage stage;
    _GameData puzzle = bigPuzzle();
    for (auto _ : state) {
        stage.board->CleanTileRack();
        stage.board->LoadTileRack(puzzle, false);
        stage.board->AnimateUIElements();
        state.PauseTiming();
        stage.driver.step();  // drains the autorelease pool, as the frame after a load does
        state.ResumeTiming();
    }
    if (stage.board->getLetterCellCount() != 108) state.SkipWithError("the puzzle did not lay out");
    state.counters["children"] = static_cast<double>(stage.board->getChildrenCount());
}
BENCHMARK(BM_LayOutAndPopIn12x12)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameDuringPopIn12x12(benchmark::State& state) {
    Stage stage;
    _GameData puzzle = bigPuzzle();
    stage.board->CleanTileRack();
    stage.board->LoadTileRack(puzzle, false);
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % 60 == 0) stage.board->AnimateUIElements();
        stage.driver.step();
    }
}
BENCHMARK(BM_FrameDuringPopIn12x12)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
