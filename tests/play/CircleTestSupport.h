#pragma once
// The letter circle, the crossword board and the letter strip hosted on a plain parent node over a loaded
// headless game (fixture store), as the game screen arranges them: board first, then circle, then strip. Swipes
// go through the driver's touches exactly as a finger's would. A journal interleaves the circle's and the
// board's events with the sounds played, in the order they happened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "play/LineContainer.h"
#include "play/WordMeaningBucket.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "data/GameData.h"
#include "engine/base/Types.h"
#include "play/GameGrid.h"
#include "play/LetterRack.h"
#include "play/TileRack.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace circletest {

// Letter indices spelling the word on the circle (each tile once); empty when it cannot be spelled.
inline std::vector<int> tilesFor(const GameGrid* grid, const std::string& word);
// World centres of the tiles, with the circle's centre between each two: a path that crosses no other tile.
inline std::vector<engine::Vec2> pathThrough(const GameGrid* grid, const std::vector<int>& tiles);

// Events of play and sound effects, one entry each, in the order they reached it.
class PlayJournal {
public:
    explicit PlayJournal(engine::testing::Driver& driver);
    ~PlayJournal();
    PlayJournal(const PlayJournal&) = delete;
    PlayJournal& operator=(const PlayJournal&) = delete;

    // Everything recorded so far (sounds played since the last event included); the journal starts afresh.
    std::vector<std::string> take();
    // Entries recorded so far that start with the prefix, without taking them.
    std::vector<std::string> with(const std::string& prefix);
    int count(const std::string& entry);

    void OnSelected(EventSelectedLetter* e) { note("select " + e->letter); }
    void OnRemoved(EventRemoveDeselectedLetter* e) { note("drop " + e->letter); }
    void OnEmpty(EventEmptyLetterRack* e) { note(e->wrongWord ? "empty wrong" : "empty"); }
    void OnWordFound(EventWordFoundInGameGrid* e) { note("word " + std::to_string(e->wordIndex)); }
    void OnWordAgain(EventWordAlreadyFoundInGameGrid* e) { note("word again " + std::to_string(e->wordIndex)); }
    void OnBonus(EventBonusWordFoundInGameGrid* e) { note("bonus landed " + std::to_string(e->bonusWordsFound)); }
    void OnBonusAgain(EventBonusWordAlreadyFoundInGameGrid*) { note("bonus again"); }
    void OnComplete(EventGameGridComplete*) { note("grid complete"); }
    void OnLevelCompleted(EventGamelevelCompleted*) { note("level completed"); }
    void OnShowDict(EventGameViewShowDict*) { note("show dict"); }
    void OnBoardWord(EventWordFoundInTileRack* e) { note("board word " + std::to_string(e->wordIndex)); }

private:
    void flushSounds();
    void note(const std::string& entry);

    engine::testing::Driver& _driver;
    std::size_t _soundsSeen = 0;
    std::vector<std::string> _entries;
};

// Board, circle and strip on one visible parent above every screen.
class CircleTest : public uikittest::LoadedGameTest {
protected:
    explicit CircleTest(engine::Size frame = engine::Size(1080, 1920)) : LoadedGameTest(frame) {}
    void SetUp() override;
    void TearDown() override;

    // The childlevel's puzzle as the store holds it.
    _GameData childlevel(int id);
    // Cleans and loads the three parts, as the game screen does for a new puzzle.
    void load(_GameData& puzzle);
    // A puzzle without a board: the given letters and words.
    _GameData madePuzzle(const std::string& letters, const std::vector<std::string>& words);

    // World point of the centre of the tile with this letter index / of the circle.
    engine::Vec2 tilePoint(int letterIndex) const;
    engine::Vec2 circleCentre() const;
    // Letter indices spelling the word on the circle (each tile once); empty when it cannot be spelled.
    std::vector<int> tilesFor(const std::string& word) const;
    // Tile centres of the letter indices, with the circle's centre between each two (a path crossing no tile).
    std::vector<engine::Vec2> pathThrough(const std::vector<int>& tiles) const;
    // Swipes the word with touch 0 and steps one frame.
    void swipeWord(const std::string& word);
    void swipeTiles(const std::vector<int>& tiles);

    // Bonus words of the puzzle's stored list that the dictionary accepts for it.
    std::vector<std::string> bonusWordsOf(const _GameData& puzzle) const;
    // The stored puzzle row as a fresh load reads it.
    _GameData stored(int childlevelId);
    // Picked state of the tile with this letter index.
    bool picked(int letterIndex) const;
    std::vector<std::string> effects();

    engine::Node* host = nullptr;
    TileRack* board = nullptr;
    GameGrid* grid = nullptr;
    LetterRack* strip = nullptr;
};

// --- journal ----------------------------------------------------------------------------------------------------

inline PlayJournal::PlayJournal(engine::testing::Driver& driver) : _driver(driver) {
    _soundsSeen = _driver.audio().callsOf("playEffect").size();
    EventManager::RegisterForEvent(this, &PlayJournal::OnSelected);
    EventManager::RegisterForEvent(this, &PlayJournal::OnRemoved);
    EventManager::RegisterForEvent(this, &PlayJournal::OnEmpty);
    EventManager::RegisterForEvent(this, &PlayJournal::OnWordFound);
    EventManager::RegisterForEvent(this, &PlayJournal::OnWordAgain);
    EventManager::RegisterForEvent(this, &PlayJournal::OnBonus);
    EventManager::RegisterForEvent(this, &PlayJournal::OnBonusAgain);
    EventManager::RegisterForEvent(this, &PlayJournal::OnComplete);
    EventManager::RegisterForEvent(this, &PlayJournal::OnLevelCompleted);
    EventManager::RegisterForEvent(this, &PlayJournal::OnShowDict);
    EventManager::RegisterForEvent(this, &PlayJournal::OnBoardWord);
}

inline PlayJournal::~PlayJournal() {
    EventManager::UnRegisterForEvent(this, &PlayJournal::OnSelected);
    EventManager::UnRegisterForEvent(this, &PlayJournal::OnRemoved);
    EventManager::UnRegisterForEvent(this, &PlayJournal::OnEmpty);
    EventManager::UnRegisterForEvent(this, &PlayJournal::OnWordFound);
    EventManager::UnRegisterForEvent(this, &PlayJournal::OnWordAgain);
    EventManager::UnRegisterForEvent(this, &PlayJournal::OnBonus);
    EventManager::UnRegisterForEvent(this, &PlayJournal::OnBonusAgain);
    EventManager::UnRegisterForEvent(this, &PlayJournal::OnComplete);
    EventManager::UnRegisterForEvent(this, &PlayJournal::OnLevelCompleted);
    EventManager::UnRegisterForEvent(this, &PlayJournal::OnShowDict);
    EventManager::UnRegisterForEvent(this, &PlayJournal::OnBoardWord);
}

inline void PlayJournal::flushSounds() {
    std::vector<engine::AudioCall> calls = _driver.audio().callsOf("playEffect");
    for (std::size_t i = _soundsSeen; i < calls.size(); ++i) {
        std::string file = calls[i].path;
        std::size_t slash = file.find_last_of('/');
        if (slash != std::string::npos) file = file.substr(slash + 1);
        std::size_t dot = file.find_last_of('.');
        if (dot != std::string::npos) file = file.substr(0, dot);
        _entries.push_back("sound " + file);
    }
    _soundsSeen = calls.size();
}

inline void PlayJournal::note(const std::string& entry) {
    flushSounds();
    _entries.push_back(entry);
}

inline std::vector<std::string> PlayJournal::take() {
    flushSounds();
    std::vector<std::string> out;
    out.swap(_entries);
    return out;
}

inline std::vector<std::string> PlayJournal::with(const std::string& prefix) {
    flushSounds();
    std::vector<std::string> out;
    for (const std::string& entry : _entries)
        if (entry.compare(0, prefix.size(), prefix) == 0) out.push_back(entry);
    return out;
}

inline int PlayJournal::count(const std::string& entry) {
    flushSounds();
    int n = 0;
    for (const std::string& e : _entries) n += e == entry ? 1 : 0;
    return n;
}

// --- host ---------------------------------------------------------------------------------------------------------

inline void CircleTest::SetUp() {
    LoadedGameTest::SetUp();
    if (HasFatalFailure()) return;
    WordMeaningBucket::destroyInstance();
    ViewManager* views = ViewManager::GetInstance();
    // The game screen has its own circle, board and strip on the same events; these tests host their own.
    if (BaseView* game = views->GetView(VIEW_GAME)) {
        views->RegisterView(VIEW_GAME, nullptr);
        game->removeFromParent();
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    host = engine::Node::create();
    ASSERT_NE(host, nullptr);
    scene()->addChild(host, 1000);
    board = TileRack::create();
    ASSERT_NE(board, nullptr);
    host->addChild(board, 1);
    board->InitializeTileRack(window.width, window.height * 0.45f);
    board->setPosition(engine::Vec2(0, window.height * 0.47f));
    grid = GameGrid::create();
    ASSERT_NE(grid, nullptr);
    host->addChild(grid, 2);
    grid->InitializeGameGrid(window.width, window.height * 0.38f, board);
    grid->setPosition(engine::Vec2(0, window.height * 0.02f));
    strip = LetterRack::create();
    ASSERT_NE(strip, nullptr);
    host->addChild(strip, 3);
    strip->InitializeLetterRack(window.width * 0.8f, window.height * 0.05f);
    strip->setPosition(engine::Vec2(window.width * 0.5f, window.height * 0.42f));
    driver().step();
}

inline void CircleTest::TearDown() {
    if (host) host->removeFromParent();
    host = nullptr;
    board = nullptr;
    grid = nullptr;
    strip = nullptr;
    WordMeaningBucket::destroyInstance();
    LoadedGameTest::TearDown();
}

inline _GameData CircleTest::childlevel(int id) {
    _GameData puzzle;
    EXPECT_TRUE(LocalDBManager::getInstance()->getGameData(id, puzzle));
    EXPECT_FALSE(puzzle.words.empty()) << "childlevel " << id;
    return puzzle;
}

inline _GameData CircleTest::stored(int childlevelId) {
    _GameData puzzle;
    EXPECT_TRUE(LocalDBManager::getInstance()->getGameData(childlevelId, puzzle));
    return puzzle;
}

inline void CircleTest::load(_GameData& puzzle) {
    board->CleanTileRack();
    board->LoadTileRack(puzzle, puzzle.alreadyPlayed);
    grid->CleanGameGrid(false);
    grid->LoadGameGrid(puzzle, false);
    strip->LoadLetterRack(puzzle);
    driver().step();
}

inline _GameData CircleTest::madePuzzle(const std::string& letters, const std::vector<std::string>& words) {
    _GameData puzzle;
    puzzle.id = 9001;
    puzzle.word = letters;
    puzzle.words = words;
    for (const std::string& w : words) {
        if (!puzzle.listOfWords.empty()) puzzle.listOfWords += ",";
        puzzle.listOfWords += w;
    }
    puzzle.numOfWords = static_cast<int32_t>(words.size());
    puzzle.shortestWordLength = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        int32_t n = static_cast<int32_t>(words[i].size());
        if (i == 0 || n < puzzle.shortestWordLength) puzzle.shortestWordLength = n;
    }
    puzzle.boardColor = engine::Color3B(255, 255, 255);
    puzzle.lineColor = engine::Color3B(10, 120, 200);
    puzzle.tileTextColor = engine::Color3B(40, 40, 40);
    return puzzle;
}

inline engine::Vec2 CircleTest::tilePoint(int letterIndex) const {
    engine::Sprite* tile = grid->getTileForLetterIndex(letterIndex);
    EXPECT_NE(tile, nullptr) << "letter index " << letterIndex;
    if (!tile) return engine::Vec2();
    return grid->convertToWorldSpace(tile->getPosition());
}

inline engine::Vec2 CircleTest::circleCentre() const {
    const engine::Size size = grid->getContentSize();
    return grid->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

inline std::vector<int> tilesFor(const GameGrid* grid, const std::string& word) {
    std::vector<int> out;
    std::vector<bool> used(static_cast<std::size_t>(grid->getLetterCount()), false);
    for (char letter : word) {
        int chosen = -1;
        for (int i = 0; i < grid->getLetterCount() && chosen < 0; ++i) {
            engine::Sprite* tile = grid->getTileForLetterIndex(i);
            auto* record = tile ? static_cast<_GridTileData*>(tile->getUserData()) : nullptr;
            if (!used[static_cast<std::size_t>(i)] && record && record->letter == std::string(1, letter)) chosen = i;
        }
        if (chosen < 0) return {};
        used[static_cast<std::size_t>(chosen)] = true;
        out.push_back(chosen);
    }
    return out;
}

inline std::vector<engine::Vec2> pathThrough(const GameGrid* grid, const std::vector<int>& tiles) {
    const engine::Size size = grid->getContentSize();
    const engine::Vec2 centre = grid->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    std::vector<engine::Vec2> path;
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        if (k > 0) path.push_back(centre);
        engine::Sprite* tile = grid->getTileForLetterIndex(tiles[k]);
        if (tile) path.push_back(grid->convertToWorldSpace(tile->getPosition()));
    }
    return path;
}

inline std::vector<int> CircleTest::tilesFor(const std::string& word) const { return circletest::tilesFor(grid, word); }

inline std::vector<engine::Vec2> CircleTest::pathThrough(const std::vector<int>& tiles) const {
    return circletest::pathThrough(grid, tiles);
}

inline void CircleTest::swipeTiles(const std::vector<int>& tiles) {
    std::vector<engine::Vec2> path = pathThrough(tiles);
    if (path.size() == 1) path.push_back(path.front());
    driver().swipe(path, 3);
    driver().step();
}

inline void CircleTest::swipeWord(const std::string& word) {
    std::vector<int> tiles = tilesFor(word);
    ASSERT_EQ(tiles.size(), word.size()) << "cannot spell " << word;
    swipeTiles(tiles);
}

inline std::vector<std::string> CircleTest::bonusWordsOf(const _GameData& puzzle) const {
    std::vector<std::string> out;
    std::map<std::string, int>& dictionary = LocalDBManager::getInstance()->getBonusWordsMap();
    std::string rest = puzzle.listOfBonusWords;
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string word = rest.substr(0, comma);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        bool listed = false;
        for (const std::string& w : puzzle.words) listed = listed || w == word;
        if (!word.empty() && !listed && dictionary.count(word) &&
            static_cast<int32_t>(word.size()) >= puzzle.shortestWordLength)
            out.push_back(word);
    }
    return out;
}

inline bool CircleTest::picked(int letterIndex) const {
    engine::Sprite* tile = grid->getTileForLetterIndex(letterIndex);
    auto* record = tile ? static_cast<_GridTileData*>(tile->getUserData()) : nullptr;
    return record && record->picked;
}

inline std::vector<std::string> CircleTest::effects() {
    std::vector<std::string> names;
    for (const std::string& file : playedEffects()) {
        std::string name = file.substr(file.find_last_of('/') + 1);
        names.push_back(name.substr(0, name.find_last_of('.')));
    }
    return names;
}

}  // namespace circletest
