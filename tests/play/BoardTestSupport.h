#pragma once
// A loaded headless game with a crossword board on the scene (every view hidden, so taps reach the board), puzzles
// made from arrangement texts or read from the fixture store, the stored progress texts, and a journal of the
// board's events.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Events.h"
#include "data/EventEconomyChanged.h"
#include "data/GameData.h"
#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "play/TileRack.h"
#include "play/WordMeaningBucket.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace boardtest {

// A puzzle from its stored texts, parsed by the store's own parsers.
inline _GameData makePuzzle(int id, int rows, int columns, const std::string& words, const std::string& arrangement,
                            engine::Color3B board = engine::Color3B(0, 0, 0),
                            engine::Color3B line = engine::Color3B(39, 110, 60)) {
    _GameData puzzle;
    puzzle.id = id;
    puzzle.numOfRows = rows;
    puzzle.numOfColumns = columns;
    puzzle.listOfWords = words;
    puzzle.letterArrangement = arrangement;
    LocalDBHelper::ParseGameWordsToVector(words, puzzle.words);
    puzzle.numOfWords = static_cast<int32_t>(puzzle.words.size());
    LocalDBHelper::ParseLetterArrangementMap(puzzle);
    puzzle.boardColor = board;
    puzzle.lineColor = line;
    return puzzle;
}

// Adds saved progress texts as the store would hand them back.
inline void addProgress(_GameData& puzzle, const std::string& foundWords, const std::string& revealedCells) {
    puzzle.revealedWords = foundWords;
    puzzle.revealedLetterArrangement = revealedCells;
    if (!revealedCells.empty()) LocalDBHelper::ParseRevealedLetterArrangementMap(puzzle);
    if (!foundWords.empty()) LocalDBHelper::ParseRevealedWords(puzzle);
}

// While alive, the named sheet frame has no size (a picture missing from the sheets of a broken build).
class ZeroSizeFrame {
public:
    explicit ZeroSizeFrame(std::string name) : _name(std::move(name)) {
        auto* cache = engine::SpriteFrameCache::getInstance();
        _real = cache->getSpriteFrameByName(_name);
        EXPECT_NE(_real, nullptr) << _name;
        if (!_real) return;
        _real->retain();
        cache->removeSpriteFrameByName(_name);
        cache->addSpriteFrame(engine::SpriteFrame::createWithTexture(_real->getTexture(), engine::Rect(0, 0, 0, 0)),
                              _name);
    }
    ~ZeroSizeFrame() {
        if (!_real) return;
        auto* cache = engine::SpriteFrameCache::getInstance();
        cache->removeSpriteFrameByName(_name);
        cache->addSpriteFrame(_real, _name);
        _real->release();
    }

private:
    std::string _name;
    engine::SpriteFrame* _real = nullptr;
};

// The board's events in order, each with the progress texts stored at that moment.
class BoardJournal {
public:
    explicit BoardJournal(int puzzleId = 0) : _id(puzzleId) {
        EventManager::RegisterForEvent(this, &BoardJournal::onFound);
        EventManager::RegisterForEvent(this, &BoardJournal::onReset);
        EventManager::RegisterForEvent(this, &BoardJournal::onArrow);
        EventManager::RegisterForEvent(this, &BoardJournal::onEconomy);
    }
    ~BoardJournal() {
        EventManager::UnRegisterForEvent(this, &BoardJournal::onFound);
        EventManager::UnRegisterForEvent(this, &BoardJournal::onReset);
        EventManager::UnRegisterForEvent(this, &BoardJournal::onArrow);
        EventManager::UnRegisterForEvent(this, &BoardJournal::onEconomy);
    }
    void onFound(EventWordFoundInTileRack* e) { note("found " + std::to_string(e->wordIndex)); }
    void onReset(EventResetGameIAPFlags*) { note("reset"); }
    void onArrow(EventArrowFoundLetter*) { note("arrow"); }
    void onEconomy(EventEconomyChanged* e) {
        note("economy " + std::to_string(e->reason) + " " + e->title + " " + e->message);
    }
    // Events only.
    std::vector<std::string> events() const { return _events; }
    // "event | stored found words | stored cells" per event.
    std::vector<std::string> withStore() const { return _stored; }
    void clear() {
        _events.clear();
        _stored.clear();
    }

private:
    void note(const std::string& what) {
        _events.push_back(what);
        _GameData stored;
        LocalDBManager::getInstance()->getGameData(_id, stored);
        _stored.push_back(what + " | " + stored.revealedWords + " | " + stored.revealedLetterArrangement);
    }
    int _id;
    std::vector<std::string> _events;
    std::vector<std::string> _stored;
};

class BoardGameTest : public uikittest::LoadedGameTest {
protected:
    explicit BoardGameTest(engine::Size frame = engine::Size(1536, 2048)) : LoadedGameTest(frame) {}
    void SetUp() override {
        LoadedGameTest::SetUp();
        WordMeaningBucket::destroyInstance();
        hideAllViews();
    }
    void TearDown() override {
        LoadedGameTest::TearDown();
        WordMeaningBucket::destroyInstance();
    }

    engine::Size window() const { return engine::Director::getInstance()->getWinSize(); }
    // A board sized and placed as the game screen sizes it (0.9 W by 0.45 H), on the scene.
    TileRack* makeBoard() {
        TileRack* board = TileRack::create();
        EXPECT_NE(board, nullptr);
        if (!board) return nullptr;
        scene()->addChild(board, 2);
        const engine::Size win = window();
        board->InitializeTileRack(0.9f * win.width, 0.45f * win.height);
        board->setPosition(engine::Vec2(0.05f * win.width, 0.4f * win.height));
        return board;
    }
    static _GameData stored(int id) {
        _GameData puzzle;
        EXPECT_TRUE(LocalDBManager::getInstance()->getGameData(id, puzzle));
        return puzzle;
    }
    // The world point of a cell's centre.
    static engine::Vec2 cellPoint(TileRack* board, int row, int column) {
        return board->convertToWorldSpace(board->getCellPosition(row, column));
    }
    // Revealed tiles of the board that are shown, as "r,c,L" in walking order (the newest tile of each cell).
    static std::vector<std::string> shownCells(TileRack* board, int side) {
        std::vector<std::string> cells;
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c) {
                engine::Sprite* tile = board->getRevealedTile(r, c);
                if (!tile || !tile->isVisible() || tile->getChildren().empty()) continue;
                auto* label = dynamic_cast<engine::Label*>(tile->getChildren().at(0));
                cells.push_back(std::to_string(r) + "," + std::to_string(c) + "," + (label ? label->getString() : "?"));
            }
        return cells;
    }
    // The draw the play's generator makes over `count` candidates right after seeding with `second`.
    static int drawAt(int64_t second, int count) {
        BoardRandom::seed(static_cast<unsigned>(second));
        return BoardRandom::draw(count);
    }
    // Log lines written since entry `from` that mention `text`.
    int loggedSince(std::size_t from, const std::string& text) {
        int lines = 0;
        const auto log = driver().log();
        for (std::size_t i = from; i < log.size(); ++i) lines += log[i].text.find(text) != std::string::npos;
        return lines;
    }
    int effectCount(const std::string& file) {
        int n = 0;
        for (const std::string& played : playedEffects()) n += played == "sounds/sfx/" + file;
        return n;
    }
};

// A board on the scene for play: the wall clock fixed inside one second, puzzles loaded as the game screen loads them.
class BoardPlayTest : public BoardGameTest {
protected:
    void SetUp() override {
        BoardGameTest::SetUp();
        board = makeBoard();
        ASSERT_NE(board, nullptr);
        driver().manualClock()->set(kSecond, 250000);
    }
    void load(_GameData puzzle, bool replay = false) {
        ASSERT_TRUE(board->CleanTileRack());
        ASSERT_TRUE(board->LoadTileRack(puzzle, replay));
    }
    // The first hidden cell in walking order; (-1, -1) when none is left.
    std::pair<int, int> firstHiddenCell(int side) const {
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                if (board->getCellState(r, c) == TileRack::kCellHidden) return {r, c};
        return {-1, -1};
    }

    static constexpr int64_t kSecond = 1773144000;
    TileRack* board = nullptr;
};

// C A T . .
// . C . . .
// . E A T .
// CAT across, ACE down (crossing CAT at (0,1)), EAT across (crossing ACE at (2,1)).
inline _GameData crossPuzzle(int id) {
    return makePuzzle(id, 5, 5, "CAT,ACE,EAT", "(0,0,C)(0,1,A)(0,2,T)|(0,1,A)(1,1,C)(2,1,E)|(2,1,E)(2,2,A)(2,3,T)|");
}

// The letter circle reporting a new word of the list.
inline void matchWord(int index) {
    EventWordFoundInGameGrid event(index);
    EventManager::FireEvent(event);
}

}  // namespace boardtest
