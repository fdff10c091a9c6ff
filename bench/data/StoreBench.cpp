// Loading one childlevel's puzzle (all its reads) and saving one found word (the write that follows it),
// on a full-size template in a temporary writable folder. A save is bound by the disk's flushes (a commit makes
// a few), so the time of one flush of one page in the same folder is measured beside it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "content/Build.h"
#include "content/Fixture.h"
#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "engine/io/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// A late childlevel: eight letters and the longest word lists of the curve.
const int kChildlevel = 2400;

class Store {
public:
    Store() {
        dir = fs::temp_directory_path() / ("lexavine-data-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir / "res");
        fs::create_directories(dir / "rw");
        content::BuildOptions options;
        options.key.assign(content::kTestPassphrase, content::kTestPassphraseLength);
        content::BuildResult built = content::buildTemplate(options, (dir / "res" / "CDB.db").string());
        ok = built.status == content::kBuildOk;
        if (!ok) return;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath((dir / "res").string());
        files->setWritablePath((dir / "rw").string());
        LocalDBHelper::getInstance()->SetPassphrase(options.key);
        ok = LocalDBManager::getInstance()->Initialize();
    }
    ~Store() {
        LocalDBHelper::destroyInstance();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path dir;
    bool ok = false;
};

Store& store() {
    static Store instance;
    return instance;
}

void BM_LoadChildlevelGameData(benchmark::State& state) {
    if (!store().ok) return state.SkipWithError("no template");
    _GameData data;
    for (auto _ : state) {
        bool loaded = LocalDBManager::getInstance()->getGameData(kChildlevel, data);
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["words"] = static_cast<double>(data.words.size());
}
BENCHMARK(BM_LoadChildlevelGameData)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaveFoundWord(benchmark::State& state) {
    if (!store().ok) return state.SkipWithError("no template");
    _GameData data;
    LocalDBManager::getInstance()->getGameData(kChildlevel, data);
    // The board's save after a found word: the found word indices and every revealed cell.
    std::string words = "0,", cells;
    for (const engine::Vec2& cell : data.wordCells[data.words.front()])
        cells += "(" + std::to_string(static_cast<int>(cell.x)) + "," + std::to_string(static_cast<int>(cell.y)) +
                 "," + data.letterGrid[static_cast<int>(cell.x)][static_cast<int>(cell.y)] + ")|";
    for (auto _ : state) {
        bool saved = LocalDBManager::getInstance()->setRevealedWordsAndLetters(kChildlevel, words, cells, false);
        benchmark::DoNotOptimize(saved);
    }
}
BENCHMARK(BM_SaveFoundWord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FlushOnePageToTheDisk(benchmark::State& state) {
    if (!store().ok) return state.SkipWithError("no template");
    const std::string path = (store().dir / "rw" / "flush-probe").string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return state.SkipWithError("cannot write in the writable folder");
    std::vector<char> page(1024, 'x');
    for (auto _ : state) {
        bool flushed = ::pwrite(fd, page.data(), page.size(), 0) == ssize_t(page.size()) && ::fdatasync(fd) == 0;
        benchmark::DoNotOptimize(flushed);
    }
    ::close(fd);
    ::unlink(path.c_str());
}
BENCHMARK(BM_FlushOnePageToTheDisk)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
