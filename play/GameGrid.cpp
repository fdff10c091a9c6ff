/*
 * Lays a puzzle's letters out on a circle, lets the player join them with a swipe and matches the
 * result against the puzzle's words and the bonus words. Callers set the size with
 * InitializeGameGrid, empty the old state with CleanGameGrid and then call LoadGameGrid, which
 * relies on that emptying. Each tile carries a record in its user data, which the grid frees
 * itself. Words count as found through a swipe, the tile rack or saved progress, and _foundWords
 * keeps one from counting twice. The last word found in play starts a timer that announces the
 * completed level.
 */
#include "play/GameGrid.h"

#include <algorithm>
#include <cmath>

#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/FontManager.h"
#include "core/GameManager.h"
#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "play/LineContainer.h"
#include "play/TileRack.h"
#include "play/WordMeaningBucket.h"
#include "services/FirebaseEventsManager.h"

// In these tables a row is one shuffle and a column is a letter; the entry is the 1-based home
// slot the letter moves to. Row {3, 4, 1, 2} sends letter 0 to slot 2, letter 1 to slot 3, letter
// 2 to slot 0 and letter 3 to slot 1. Each row must hold every number from 1 to its length once,
// or two tiles would land on the same slot. The last row of each table restores the starting
// order.
const int32_t SHUFFLE_VECTOR_LEN3[3][3] = {{2, 3, 1}, {3, 1, 2}, {1, 2, 3}};
const int32_t SHUFFLE_VECTOR_LEN4[4][4] = {{3, 4, 1, 2}, {4, 1, 2, 3}, {2, 1, 4, 3}, {1, 2, 3, 4}};
const int32_t SHUFFLE_VECTOR_LEN5[5][5] = {
    {4, 5, 2, 3, 1}, {5, 4, 2, 1, 3}, {2, 3, 5, 1, 4}, {3, 5, 2, 4, 1}, {1, 2, 3, 4, 5}};
const int32_t SHUFFLE_VECTOR_LEN6[6][6] = {{6, 5, 4, 3, 2, 1}, {5, 3, 6, 2, 1, 4}, {4, 2, 5, 6, 3, 1},
                                           {3, 1, 2, 4, 5, 6}, {2, 4, 1, 6, 3, 5}, {1, 2, 3, 4, 5, 6}};
const int32_t SHUFFLE_VECTOR_LEN7[7][7] = {{7, 6, 5, 4, 3, 2, 1}, {5, 7, 3, 6, 2, 1, 4}, {4, 2, 7, 5, 6, 3, 1},
                                           {3, 1, 2, 7, 4, 5, 6}, {2, 4, 1, 6, 7, 3, 5}, {6, 3, 4, 2, 1, 7, 5},
                                           {1, 2, 3, 4, 5, 6, 7}};
const int32_t SHUFFLE_VECTOR_LEN8[8][8] = {
    {8, 7, 6, 5, 4, 3, 2, 1}, {5, 8, 7, 3, 6, 2, 1, 4}, {4, 2, 8, 7, 5, 6, 3, 1}, {3, 1, 2, 8, 7, 4, 5, 6},
    {2, 4, 1, 6, 8, 7, 3, 5}, {7, 5, 3, 8, 6, 4, 1, 2}, {6, 3, 4, 2, 1, 7, 5, 8}, {1, 2, 3, 4, 5, 6, 7, 8}};

namespace {

// Collects what depends on the number of letters, so that the layout code needs no case for each
// count.
struct LetterCountLayout {
    const char* tilePicture;
    const char* maskPicture;
    // In degrees: 360 divided by the letter count, such as 51.42857 for seven letters.
    float angleStep;
    // Points to the first entry of a square table. Flattening lets tables of different sizes share
    // one type, and ShuffleRow finds a row again from the letter count.
    const int32_t* shuffleTable;
};

// Per letter count 3 to 8: pictures, the angle between neighbouring tiles and the shuffle table.
const LetterCountLayout kLayouts[6] = {
    {"BoardTile3.png", "BoardTileMask3.png", 120.0f, &SHUFFLE_VECTOR_LEN3[0][0]},
    {"BoardTile4.png", "BoardTileMask4.png", 90.0f, &SHUFFLE_VECTOR_LEN4[0][0]},
    {"BoardTile5.png", "BoardTileMask5.png", 72.0f, &SHUFFLE_VECTOR_LEN5[0][0]},
    {"BoardTile6.png", "BoardTileMask6.png", 60.0f, &SHUFFLE_VECTOR_LEN6[0][0]},
    {"BoardTile7.png", "BoardTileMask7.png", 51.42857f, &SHUFFLE_VECTOR_LEN7[0][0]},
    {"BoardTile8.png", "BoardTileMask8.png", 45.0f, &SHUFFLE_VECTOR_LEN8[0][0]},
};

constexpr float kDegreesToRadians = 0.017453292f;

// Returns null for a null tile and for a tile whose record has been freed, which is why the loops
// over tiles test the result.
_GridTileData* recordOf(engine::Node* tile) { return tile ? static_cast<_GridTileData*>(tile->getUserData()) : nullptr; }

engine::Node* labelOf(engine::Node* tile) { return tile ? tile->getChildByTag(GameGrid::kTagTileLabel) : nullptr; }

}  // namespace

GameGrid* GameGrid::create() { return engine::createAndInit<GameGrid>(); }

GameGrid::GameGrid() {
    EventManager::RegisterForEvent(this, &GameGrid::OnShuffleBoardLetters);
    EventManager::RegisterForEvent(this, &GameGrid::OnWordRevealTileRack);
}

// The records sit behind an untyped pointer, so removing a tile does not free them. Clearing the
// user data makes recordOf return null for a tile that outlives the grid.
GameGrid::~GameGrid() {
    EventManager::UnRegisterForEvent(this, &GameGrid::OnShuffleBoardLetters);
    EventManager::UnRegisterForEvent(this, &GameGrid::OnWordRevealTileRack);
    for (engine::Sprite* tile : _tiles) {
        delete recordOf(tile);
        tile->setUserData(nullptr);
    }
    _tiles.clear();
    _pickedTiles.clear();
    _bonusFlights.clear();
    ReleaseCurrentTouch();
}

bool GameGrid::init() {
    // The offset moves the target of the bonus word flight on one class of screens and is zero
    // elsewhere. A window of 600 by 1000 gives (48, 50).
    _vaultOffset = engine::Vec2(0, 0);
    if (GlobalSettingManager::getInstance()->IsSSDRes()) {
        engine::Size window = engine::Director::getInstance()->getWinSize();
        _vaultOffset = engine::Vec2(static_cast<float>(window.width * 0.08), static_cast<float>(window.height * 0.05));
    }
    _backgroundColor = engine::Color4B(255, 255, 0, 0);
    _hasBackground = false;
    if (!BaseView::init()) return false;

    _listener = engine::EventListenerTouchOneByOne::create();
    if (!_listener) return false;
    // onTouchBegan accepts a touch only when it lands on a tile, so swallowing affects those
    // touches and leaves the rest to other listeners.
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    _listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    _listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    _listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);

    _line = LineContainer::create();
    if (_line) {
        addChild(_line, 3);
        _line->setLineType(LINE_TYPE_NONE);
    }
    return true;
}

// Has to run before LoadGameGrid, because the circle and the tiles are centred on half of this
// width and height. The board is borrowed and may be null; the flights towards it are then
// skipped.
void GameGrid::InitializeGameGrid(float width, float height, TileRack* board) {
    _width = width;
    _height = height;
    _board = board;
    setContentSize(engine::Size(width, height));
}

// The flag is read when a touch begins and when it ends. A swipe already under way still follows
// the finger, but is cancelled instead of matched if the grid is still paused when it ends. Timers
// and running actions are not affected.
void GameGrid::PauseResumeEventLoop(bool paused) { _paused = paused; }

// --- emptying and loading ---------------------------------------------------------------------------------------

bool GameGrid::CleanGameGrid(bool keepBook) {
    // A swipe held across the reload ends through its cancel path (strip and line clear), while its tiles exist.
    engine::Director::getInstance()->getEventDispatcher()->cancelTouchesForTarget(this, true);
    // Handles a swipe that is still held after the dispatcher's cancel. When onTouchCancelled has
    // already run, _currentTouch is null and this is skipped.
    if (_currentTouch) {
        ReleaseCurrentTouch();
        ExecuteTouchCancelled();
    }
    _pickedTiles.clear();
    _pickedCount = 0;
    _lastOrder = 0;
    if (_line) {
        _line->reset();
        _line->setLineType(LINE_TYPE_NONE);
    }
    ReleaseCurrentTouch();
    for (engine::Sprite* tile : _tiles) {
        // The record goes before the tile does, since the tile's user data holds the pointer
        // needed to free it.
        delete recordOf(tile);
        tile->setUserData(nullptr);
        tile->removeFromParent();
    }
    _tiles.clear();
    // The shuffle must never reach tiles or slots of an earlier puzzle.
    _tilesByLetter.clear();
    _homeSlots.clear();
    _letterCount = 0;
    _shuffleTable = nullptr;
    // Timers of the puzzle being left must not act on the next one.
    unschedule(engine::schedule_selector(&GameGrid::OnScheduleShuffleBoard));
    unschedule(engine::schedule_selector(&GameGrid::MovetoNextGameSubLevel));
    unschedule(engine::schedule_selector(&GameGrid::CheckForAdjacentWords));
    // With keepBook the collected meanings stay, and LoadGameGrid must then be given keepBook too.
    // Kept meanings without kept marks would be added a second time, and kept marks without the
    // meanings would leave those words out of the book.
    if (!keepBook) WordMeaningBucket::getInstance()->clear();
    // Comes after the cancel at the top, because ending a swipe goes through EndSwipe, which can
    // show the hand again.
    if (_hand) {
        _hand->stopAllActions();
        _hand->setVisible(false);
    }
    _handActive = false;
    _foundWords.clear();
    if (_circleBackground) {
        _circleBackground->removeFromParent();
        _circleBackground = nullptr;
    }
    // The next puzzle begins with the first row of its own table.
    _shuffleStep = 0;
    DropBonusFlights();
    return true;
}

// Expects a grid emptied by CleanGameGrid: tiles are appended to _tiles, and words still listed in
// _foundWords would be passed over when saved progress is counted.
bool GameGrid::LoadGameGrid(_GameData& puzzle, bool keepBook) {
    std::map<std::string, bool> bookMarks;
    // Copied out before the assignment below replaces _puzzle together with its marks.
    if (keepBook) bookMarks = _puzzle.wordsInBook;
    _puzzle = puzzle;
    _complete = false;
    _handActive = false;
    unschedule(engine::schedule_selector(&GameGrid::MovetoNextGameSubLevel));
    unschedule(engine::schedule_selector(&GameGrid::CheckForAdjacentWords));
    if (keepBook) _puzzle.wordsInBook = bookMarks;
    if (_hand) {
        _hand->stopAllActions();
        _hand->setVisible(false);
    }

    const engine::Color3B line = _puzzle.lineColor;
    if (_line) {
        const float width = GlobalSettingManager::getInstance()->IsMidRes() ? 10.0f : 20.0f;
        // The puzzle stores colours as 0 to 255 while the line takes 0 to 1, so 51 becomes 0.2.
        _line->SetLineColorWidth(width, engine::Color4F(line.r / 255.0f, line.g / 255.0f, line.b / 255.0f, 1.0f));
    }
    _pickedColor = line;

    const engine::Color3B& board = _puzzle.boardColor;
    // Only exact black picks the black circle; a board colour of (1, 0, 0) gets the white one.
    const bool black = board.r == 0 && board.g == 0 && board.b == 0;
    if (_circleBackground) _circleBackground->removeFromParent();
    _circleBackground = engine::Sprite::createWithSpriteFrameName(black ? "GameBoardBlack.png" : "GameBoardWhite.png");
    if (_circleBackground) {
        addChild(_circleBackground, 2, kTagBackground);
        _circleBackground->setPosition(engine::Vec2(_width / 2, _height / 2));
    }
    _tileColor = _puzzle.boardColor;
    _letterColor = _puzzle.tileTextColor;

    // Both are reset before the two calls below, which already use them: putting words in the book
    // can announce it, and restoring progress raises the count. Resetting later would lose the
    // restored words, and the puzzle could then not reach its total.
    _foundCount = 0;
    _bookAnnounced = false;
    // The grid's own copy is passed on rather than the caller's puzzle, so it includes the book
    // marks kept above.
    CreateGrid(_puzzle);
    LoadRevealedWords(_puzzle);
    return true;
}

void GameGrid::CreateGrid(_GameData& puzzle) {
    LayoutGridData(puzzle);
    ProcessBookViewList(puzzle);
}

// Places letter 0 at 90 degrees, the largest y on the circle, and the others at equal steps of
// rising angle. Each tile gets a touch mask, a record and a letter label.
void GameGrid::LayoutGridData(_GameData& puzzle) {
    const std::string& letters = puzzle.word;
    const int n = static_cast<int>(letters.size());
    // Outside 3 to 8 letters there is no layout. After CleanGameGrid the letter count is 0 and the
    // shuffle table null, so the shuffle does nothing and, with no tiles, touches are refused.
    if (n < 3 || n > 8) return;
    const LetterCountLayout& layout = kLayouts[n - 3];
    _letterCount = n;
    _shuffleTable = layout.shuffleTable;

    engine::Size tileSize;
    // This sprite is only measured and is not added to the scene.
    if (engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName(layout.tilePicture)) {
        tileSize = probe->getContentSize();
    }
    const float tw = tileSize.width, th = tileSize.height;
    // This is the full width of the circle picture, hence the division by two below. Without a
    // circle it is 0.
    const float radius = _circleBackground ? _circleBackground->getContentSize().width : 0.0f;
    const engine::Vec2 centre(_width / 2, _height / 2);

    float angle = 90.0f;
    for (int i = 0; i < n; ++i) {
        const float theta = angle * kDegreesToRadians;
        const float c = std::cos(theta), s = std::sin(theta);
        // The tile centre sits 0.6 of a tile inside the rim. In a 500 by 500 grid with a circle
        // 400 wide and tiles of 100, letter 0 lands at y = 250 + 200 - 60 = 390.
        const engine::Vec2 position(centre.x + (radius / 2) * c - tw * 0.6f * c,
                                    centre.y + (radius / 2) * s - th * 0.6f * s);
        // Advanced before the null test, so a tile that cannot be created leaves a gap and the
        // others keep their places.
        angle += layout.angleStep;

        engine::Sprite* tile = engine::Sprite::createWithSpriteFrameName(layout.tilePicture);
        if (!tile) continue;
        addChild(tile, 3);
        tile->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        tile->setColor(_tileColor);
        // The tile picture stays transparent until PickTile shows it in the line's colour;
        // UnpickTile hides it again.
        tile->setOpacity(0);
        tile->setPosition(position);
        // Home slots stay fixed for the whole puzzle. The shuffle aims at them and not at current
        // positions, so tiles cannot drift over repeated shuffles.
        _homeSlots[i] = position;
        _tilesByLetter[i] = tile;

        const engine::Size content = tile->getContentSize();
        const engine::Vec2 middle(content.width / 2, content.height / 2);
        if (engine::Sprite* mask = engine::Sprite::createWithSpriteFrameName(layout.maskPicture)) {
            tile->addChild(mask, -1, kTagTileMask);
            mask->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            mask->setPosition(middle);
            mask->setOpacity(0);
        }
        // Owned by the grid through the tile's user data and freed in CleanGameGrid or the
        // destructor.
        auto* record = new _GridTileData();
        record->letter = letters.substr(static_cast<std::size_t>(i), 1);
        record->letterIndex = i;
        record->letterColor = _letterColor;
        tile->setUserData(record);
        if (engine::Label* label =
                engine::Label::createWithTTF(record->letter, FontManager::getGridFontName(), std::min(tw, th) * 0.8f)) {
            label->setColor(_letterColor);
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            tile->addChild(label, 0, kTagTileLabel);
            label->setPosition(middle);
        }
        _tiles.pushBack(tile);
    }
}

// Looks up by the letter's index in the puzzle word, not by its place on the circle, which changes
// with each shuffle. Returns null when no tile was created for that index.
engine::Sprite* GameGrid::getTileForLetterIndex(int32_t index) const {
    auto it = _tilesByLetter.find(index);
    return it == _tilesByLetter.end() ? nullptr : it->second;
}

// --- touch ------------------------------------------------------------------------------------------------------

bool GameGrid::TouchHitsTile(engine::Touch* touch, engine::Sprite* tile) const {
    // The mask is a child of the tile, so its bounding box is in the tile's coordinates and the
    // touch has to be converted into them. A tile without a mask cannot be hit.
    engine::Node* mask = tile->getChildByTag(kTagTileMask);
    if (!mask) return false;
    return mask->getBoundingBox().containsPoint(tile->convertToNodeSpace(touch->getLocation()));
}

// The tile must have a record, which both callers check first. Orders start at 1, and the order of
// _pickedTiles is the order in which the word is spelled.
void GameGrid::PickTile(engine::Sprite* tile) {
    _GridTileData* record = recordOf(tile);
    tile->setColor(_pickedColor);
    tile->setOpacity(255);
    if (engine::Node* label = labelOf(tile)) label->setColor(engine::Color3B(255, 255, 255));
    record->picked = true;
    ++_pickedCount;
    record->pickOrder = _pickedCount;
    _lastOrder = _pickedCount;
    _pickedTiles.pushBack(tile);
    EventSelectedLetter event(record->letter);
    EventManager::FireEvent(event);
}

// Puts back only the look and the record. The caller still has to empty _pickedTiles and reset the
// counters, as ResetTileFrame and ExecuteTouchCancelled do.
void GameGrid::UnpickTile(engine::Sprite* tile) {
    _GridTileData* record = recordOf(tile);
    if (!record) return;
    record->picked = false;
    record->pickOrder = 0;
    tile->setColor(_tileColor);
    tile->setOpacity(0);
    if (engine::Node* label = labelOf(tile)) label->setColor(record->letterColor);
}

// Balances the retain in onTouchBegan. It may be called with no touch held, and clearing the
// pointer prevents a second release.
void GameGrid::ReleaseCurrentTouch() {
    if (_currentTouch) _currentTouch->release();
    _currentTouch = nullptr;
}

bool GameGrid::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!touch || _complete || _paused) return false;
    if (!getParent() || !getParent()->isVisible()) return false;
    // A second finger during a swipe is refused outright, so it can neither pick tiles nor end the swipe.
    if (_currentTouch) return false;

    _pickedTiles.clear();
    _pickedCount = 0;
    _lastOrder = 0;
    if (_line) _line->reset();

    for (engine::Sprite* tile : _tiles) {
        _GridTileData* record = recordOf(tile);
        if (!record || record->picked || !TouchHitsTile(touch, tile)) continue;
        AudioManager::getInstance()->PlayTileSelect();
        if (_line) _line->setTip(tile->getPosition());
        PickTile(tile);
    }
    // A touch that picked no tile is refused, so no swipe starts and no touch is held.
    if (_pickedTiles.empty()) return false;
    _currentTouch = touch;
    // Later events are matched to the swipe by comparing this pointer, so the touch is kept alive
    // until ReleaseCurrentTouch.
    _currentTouch->retain();
    // The tutorial hand steps aside while the player swipes: left running it sat on the tiles under the finger.
    if (_hand && _handActive) {
        _hand->stopAllActions();
        _hand->setVisible(false);
    }
    return true;
}

// Draws the loose end of the line to the finger, then tests the tiles under it. An unpicked tile
// is added to the word; a picked one that is not the latest takes the swipe back to it.
void GameGrid::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touch || touch != _currentTouch) return;
    if (_line) {
        _line->setPivot(convertToNodeSpace(touch->getLocation()));
        _line->setLineType(LINE_TYPE_SEGMENTS);
    }
    for (engine::Sprite* tile : _tiles) {
        _GridTileData* record = recordOf(tile);
        if (!record || !TouchHitsTile(touch, tile)) continue;
        if (record->picked) {
            if (_line) _line->setTip(tile->getPosition());
            const int32_t order = record->pickOrder;
            // With A, B and C picked as 1, 2 and 3, going back to A finds order 1 below 3, so C
            // and then B are dropped and both counters end at 1. Resting on C finds 3 equal to 3
            // and drops nothing.
            if (order < _lastOrder) {
                while (!_pickedTiles.empty() && _pickedTiles.back() != tile) {
                    engine::Sprite* last = _pickedTiles.back();
                    // Held because the tile is still used after it leaves _pickedTiles.
                    last->retain();
                    _GridTileData* dropped = recordOf(last);
                    dropped->picked = false;
                    last->setColor(_tileColor);
                    if (engine::Node* label = labelOf(last)) label->setColor(dropped->letterColor);
                    last->setOpacity(0);
                    _pickedTiles.erase(_pickedTiles.size() - 1);
                    --_pickedCount;
                    AudioManager::getInstance()->PlayTileDeselect();
                    if (_line) _line->RemoveLine();
                    // One event is sent per dropped letter, latest first, mirroring the
                    // EventSelectedLetter sent when it was picked.
                    EventRemoveDeselectedLetter event(dropped->letter);
                    last->release();
                    EventManager::FireEvent(event);
                }
                _lastOrder = order;
            }
        } else {
            AudioManager::getInstance()->PlayTileSelect();
            if (_line) {
                _line->AddLine(tile->getPosition());
                _line->setTip(tile->getPosition());
            }
            PickTile(tile);
        }
    }
}

void GameGrid::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (!touch || touch != _currentTouch) return;
    // A swipe whose screen was left or paused meanwhile matches nothing.
    if (_paused || !getParent() || !getParent()->isVisible()) {
        onTouchCancelled(touch, event);
        return;
    }
    // Let go before any event is sent, so a listener that empties the grid finds no swipe left to
    // cancel.
    ReleaseCurrentTouch();

    int32_t wordIndex = -1;
    bool alreadyFound = false, isBonus = false, bonusAlreadyFound = false;
    std::string word;
    // This call also marks a new word as found, so it must run exactly once per swipe. Its flags
    // then separate new words from repeated ones.
    const bool matched =
        WordMatchedInGridSelection(_pickedTiles, wordIndex, alreadyFound, isBonus, bonusAlreadyFound, word);
    AudioManager* audio = AudioManager::getInstance();
    if (matched && isBonus) {
        if (bonusAlreadyFound) {
            EventBonusWordAlreadyFoundInGameGrid event;
            EventManager::FireEvent(event);
        } else {
            audio->PlayBonusWord();
            // The flight is only for show; the word is saved right after it starts, without
            // waiting for the tiles to land.
            AnimateBonusWordTilesToBonusVault(word);
            CommitRevealedBonusWords(word);
        }
        ResetTileFrame(false);
    } else if (matched) {
        if (alreadyFound) {
            audio->PlayAlreadyFoundWord();
            EventWordAlreadyFoundInGameGrid event(wordIndex);
            EventManager::FireEvent(event);
        } else {
            audio->PlayCorrectWord();
            EventWordFoundInGameGrid event(wordIndex);
            EventManager::FireEvent(event);
            // The matcher has already entered the word in _foundWords. If the rack reports the
            // same word in answer to the event, OnWordRevealTileRack therefore ignores it, and it
            // counts once here.
            ++_foundCount;
            AnimateWordTilesToTileRack(wordIndex);
        }
        ResetTileFrame(false);
        if (_foundCount < static_cast<int32_t>(_puzzle.words.size())) {
            scheduleOnce(engine::schedule_selector(&GameGrid::CheckForAdjacentWords), 0.1f);
            // Moves the hand on to the next word that is still missing, or leaves it hidden when
            // there is none it can trace.
            PlayFTUEAnimations();
        } else {
            CompletePuzzle();
        }
    } else {
        ResetTileFrame(false);
        for (engine::Sprite* tile : _tiles) UnpickTile(tile);
    }
    EndSwipe(!matched);
}

void GameGrid::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    if (!touch || touch != _currentTouch) return;
    ReleaseCurrentTouch();
    ExecuteTouchCancelled();
}

// Ends the swipe without matching. It passes false to EndSwipe because a cancelled swipe is not a
// wrong word.
void GameGrid::ExecuteTouchCancelled() {
    for (engine::Sprite* tile : _tiles) UnpickTile(tile);
    _pickedTiles.clear();
    _pickedCount = 0;
    _lastOrder = 0;
    EndSwipe(false);
}

// Common end of matched, wrong and cancelled swipes. The flag in the event tells listeners whether
// the letters formed an unknown word.
void GameGrid::EndSwipe(bool wrongWord) {
    if (_line) {
        _line->setLineType(LINE_TYPE_NONE);
        _line->reset();
    }
    // A swipe that found no new word brings the hand back, tracing its word from the start.
    if (_hand && _handActive && !_hand->isVisible()) PlayFTUEAnimations();
    EventEmptyLetterRack event(wrongWord);
    EventManager::FireEvent(event);
}

void GameGrid::ResetData() {
    _pickedTiles.clear();
    _pickedCount = 0;
    _lastOrder = 0;
    if (_line) _line->reset();
}

void GameGrid::ResetTileNormalGrid() {
    for (engine::Sprite* tile : _pickedTiles) UnpickTile(tile);
}

void GameGrid::ResetTileFrame(bool) {
    for (engine::Sprite* tile : _pickedTiles) UnpickTile(tile);
    _pickedTiles.clear();
    _pickedCount = 0;
    _lastOrder = 0;
}

// --- shuffle ----------------------------------------------------------------------------------------------------

void GameGrid::OnShuffleBoardLetters(EventShuffleBoardLetters*) {
    scheduleOnce(engine::schedule_selector(&GameGrid::OnScheduleShuffleBoard), 0.2f);
}

// Row 2 for five letters starts at entry 10 of the flat table. A row out of range or a missing
// table gives null, which the caller's loop takes as nothing to move.
const int32_t* GameGrid::ShuffleRow(int32_t row) const {
    if (!_shuffleTable || row < 0 || row >= _letterCount) return nullptr;
    return _shuffleTable + static_cast<std::ptrdiff_t>(row) * _letterCount;
}

// Each run uses the next row of the table and wraps after the last. Three letters use rows 0, 1
// and 2, and the fourth shuffle starts again at row 0.
void GameGrid::OnScheduleShuffleBoard(float) {
    if (_letterCount <= 0 || !_shuffleTable) return;
    int32_t row = _shuffleStep;
    if (row >= _letterCount) {
        row = 0;
        _shuffleStep = 0;
    }
    const int32_t* slots = ShuffleRow(row);
    for (int32_t i = 0; i < _letterCount && slots; ++i) {
        engine::Sprite* tile = getTileForLetterIndex(i);
        // Table entries count from 1 and home slots from 0.
        auto home = _homeSlots.find(slots[i] - 1);
        if (!tile || home == _homeSlots.end()) continue;
        tile->runAction(engine::MoveTo::create(0.2f, home->second));
    }
    _shuffleStep = row + 1;
}

// --- tutorial hand ----------------------------------------------------------------------------------------------

void GameGrid::SetupFTUEAnimations() {
    if (!_hand) {
        _hand = engine::Sprite::createWithSpriteFrameName("Hand.png");
        if (!_hand) return;
        addChild(_hand, 10);
        // The top middle of the picture is the point that lies on a letter.
        _hand->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    }
    FirebaseEventsManager::LogTutorialBegin();
    _handActive = true;
    PlayFTUEAnimations();
}

void GameGrid::PlayFTUEAnimations() {
    if (!_hand || !_handActive) return;
    // The old loop is stopped and the hand hidden first, so it stays hidden when no path is found.
    _hand->stopAllActions();
    _hand->setVisible(false);
    engine::Vec2 points[3];
    if (!GetFTUEWordsLocations(points, 3)) return;
    _hand->setPosition(points[0]);
    // The move of zero length returns the hand to the first letter on each repeat; one round takes
    // 2.5 seconds.
    _hand->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveTo::create(0, points[0]),
        engine::MoveTo::create(1, points[1]),
        engine::MoveTo::create(1, points[2]),
        engine::DelayTime::create(0.5f),
    })));
    _hand->setVisible(true);
}

// Takes the first word not yet found and gives the current position of a tile for each of its
// letters. It fails if that word does not have exactly count letters and does not look further for
// one that does.
bool GameGrid::GetFTUEWordsLocations(engine::Vec2* points, int count) {
    if (!points || count <= 0) return false;
    const std::string* next = nullptr;
    for (const std::string& word : _puzzle.words) {
        if (!_foundWords.count(word)) {
            next = &word;
            break;
        }
    }
    if (!next || static_cast<int>(next->size()) != count) return false;
    // Collected separately so that the caller's array is written only when every letter has a
    // tile.
    std::vector<engine::Vec2> found;
    for (int k = 0; k < count; ++k) {
        const std::string letter = next->substr(static_cast<std::size_t>(k), 1);
        engine::Sprite* match = nullptr;
        for (engine::Sprite* tile : _tiles) {
            _GridTileData* record = recordOf(tile);
            if (record && record->letter == letter) {
                match = tile;
                break;
            }
        }
        // A word the circle cannot spell gets no hand.
        if (!match) return false;
        found.push_back(match->getPosition());
    }
    std::copy(found.begin(), found.end(), points);
    return true;
}

// --- pop-in -----------------------------------------------------------------------------------------------------

void GameGrid::AnimateUIElements() {
    // Everything starts from nothing at once, then grows past its size and settles.
    for (engine::Node* child : getChildren()) {
        // Letter labels and masks are children of the tiles, so they grow along with them.
        child->setScale(0);
        child->runAction(engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.2f), engine::ScaleTo::create(0.3f, 1.0f)}));
    }
}

// --- matching ---------------------------------------------------------------------------------------------------

bool GameGrid::WordMatchedInGridSelection(const engine::Vector<engine::Sprite*>& pickedTiles, int32_t& wordIndex,
                                          bool& alreadyFound, bool& isBonus, bool& bonusAlreadyFound,
                                          std::string& word) {
    std::string candidate;
    for (engine::Sprite* tile : pickedTiles) {
        if (_GridTileData* record = recordOf(tile)) candidate += record->letter;
    }
    if (candidate.empty()) return false;

    for (std::size_t i = 0; i < _puzzle.words.size(); ++i) {
        if (_puzzle.words[i] != candidate) continue;
        if (!_foundWords.count(candidate)) {
            _foundWords[candidate] = true;
            alreadyFound = false;
            AddFoundWordToDictionary(candidate);
        } else {
            alreadyFound = true;
        }
        wordIndex = static_cast<int32_t>(i);
        return true;
    }

    // Bonus words must be at least as long as the puzzle's shortest word. With a shortest length
    // of 4, a three-letter bonus word is refused.
    if (static_cast<int32_t>(candidate.size()) >= _puzzle.shortestWordLength &&
        LocalDBManager::getInstance()->getBonusWordsMap().count(candidate)) {
        isBonus = true;
        if (!_puzzle.foundBonusWords.count(candidate)) {
            _puzzle.foundBonusWords[candidate] = true;
            bonusAlreadyFound = false;
        } else {
            bonusAlreadyFound = true;
        }
        word = candidate;
        // A bonus word has no place among the puzzle's words, so callers must test isBonus before
        // they use the index.
        wordIndex = 0;
        return true;
    }
    return false;
}

void GameGrid::AnimateWordTilesToTileRack(int32_t wordIndex) {
    if (!_board) return;
    std::vector<engine::Vec2> positions;
    if (!_board->GetWordTilesPositions(wordIndex, positions) || positions.empty()) return;
    engine::Vector<engine::Sprite*> tiles;
    _board->GetWordMoveTiles(wordIndex, tiles);
    // The two lists are paired by position, so the shorter one sets the limit.
    const std::size_t count = std::min(tiles.size(), positions.size());
    for (std::size_t k = 0; k < count; ++k) {
        engine::Sprite* tile = tiles.at(k);
        // Only the last tile carries the callback, so the sound plays once per word, 0.6 seconds
        // after the start.
        if (k + 1 < count) {
            tile->runAction(engine::MoveTo::create(0.5f, positions[k]));
        } else {
            tile->runAction(engine::Sequence::create({
                engine::MoveTo::create(0.5f, positions[k]),
                engine::DelayTime::create(0.1f),
                engine::CallFuncN::create([this](engine::Node* node) { onPlayMovedTiles(node); }),
            }));
        }
    }
}

void GameGrid::onPlayMovedTiles(engine::Node*) { AudioManager::getInstance()->PlayPlacedTiles(); }

// Flies the word's letters to the vault, shrinking them to 0.4, and registers the flight under its
// last tile so the callback can find it.
void GameGrid::AnimateBonusWordTilesToBonusVault(const std::string& word) {
    if (!_board) return;
    engine::Size vault;
    if (engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName("BonusVault.png")) {
        vault = probe->getContentSize();
    }
    const float windowHeight = engine::Director::getInstance()->getWinSize().height;
    // The negative y puts the target below the tiles' origin. With a vault of 200 by 100, a window
    // 1000 high and an offset of (48, 50), it is x = 50 + 48 = 98 and y = -(250 + 150 - 75) =
    // -325.
    const engine::Vec2 target(vault.width * 0.25f + _vaultOffset.x,
                              -(windowHeight * 0.25f + vault.height * 1.5f - _vaultOffset.y * 1.5f));
    std::string letters = word;
    engine::Vector<engine::Sprite*> tiles;
    _board->GetBonusWordMoveTiles(letters, tiles);
    if (tiles.empty()) return;
    // Every flight keeps its own tiles, so two flights in the air at once each clear exactly theirs.
    _bonusTilesInFlight += static_cast<int32_t>(tiles.size());
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        engine::Sprite* tile = tiles.at(k);
        auto* flight = engine::Spawn::create({engine::MoveTo::create(1, target), engine::ScaleTo::create(1, 0.4f)});
        if (k + 1 < tiles.size()) {
            tile->runAction(flight);
        } else {
            tile->runAction(engine::Sequence::create({
                flight,
                engine::CallFuncN::create([this](engine::Node* node) { onPlayedAnimationBonusWordFound(node); }),
            }));
            // The key is the tile whose action ends in the callback, which receives that same
            // node.
            _bonusFlights[tile] = tiles;
        }
    }
}

void GameGrid::onPlayedAnimationBonusWordFound(engine::Node* node) {
    // Reports the total of bonus words found in this puzzle, not just the one that has landed.
    EventBonusWordFoundInGameGrid event(static_cast<int32_t>(_puzzle.foundBonusWords.size()));
    EventManager::FireEvent(event);
    auto flight = _bonusFlights.find(node);
    // A flight removed by DropBonusFlights has no entry any more; its tiles and its share of the
    // counter were settled there.
    if (flight == _bonusFlights.end()) return;
    // Copied first, because erasing the entry destroys the list the loop needs.
    engine::Vector<engine::Sprite*> tiles = flight->second;
    _bonusFlights.erase(flight);
    for (engine::Sprite* tile : tiles) {
        if (tile->getParent()) tile->removeFromParent();
    }
    _bonusTilesInFlight -= static_cast<int32_t>(tiles.size());
}

void GameGrid::DropBonusFlights() {
    for (auto& flight : _bonusFlights) {
        for (engine::Sprite* tile : flight.second) {
            if (tile->getParent()) tile->removeFromParent();
        }
    }
    _bonusFlights.clear();
    _bonusTilesInFlight = 0;
}

// Saves the complete set each time, not just the new word, so the matcher must have added that
// word already. ART and TAR are written as "ART,TAR,", in the map's sorted order and with a comma
// after each. The new word itself is used only in the acknowledgement, which is skipped when
// saving fails.
void GameGrid::CommitRevealedBonusWords(const std::string& newWord) {
    std::string text;
    for (const auto& entry : _puzzle.foundBonusWords) {
        if (entry.second) text += entry.first + ",";
    }
    const bool daily = GameManager::getInstance()->GetGameMode() == GAMEMODE_DAILY_PUZZLE;
    if (!LocalDBManager::getInstance()->setRevealedBonusWords(_puzzle.id, text, daily)) return;
    LocalDBManager::getInstance()->acknowledge("saved bonus word " + newWord + " of " +
                                               (daily ? "daily puzzle " : "puzzle ") + std::to_string(_puzzle.id));
}

void GameGrid::CheckForAdjacentWords(float) {
    if (_board) _board->EvaluateNewWordFound(false);
}

// GameController answers this event by scoring the puzzle and opening the result screen.
void GameGrid::MovetoNextGameSubLevel(float) {
    EventGamelevelCompleted event;
    EventManager::FireEvent(event);
}

bool GameGrid::IsWaitingForResult() const {
    // _complete stays true until the next load, so the pending timer is what separates the wait
    // from the time after it.
    return _complete && isScheduled(engine::schedule_selector(&GameGrid::MovetoNextGameSubLevel));
}

void GameGrid::CompletePuzzle() {
    // Needed because two paths lead here: the rack can complete the last word while a swipe is
    // held, and that swipe may still match a word when it ends.
    if (_complete) return;  // the puzzle ends once
    if (_hand && _handActive) {
        _hand->stopAllActions();
        _hand->setVisible(false);
        _handActive = false;
        FirebaseEventsManager::LogTutorialEnd();
    }
    EventGameGridComplete event;
    EventManager::FireEvent(event);
    _complete = true;
    // New touches are refused through _complete during these two seconds. Emptying or loading the
    // grid removes the timer, so a puzzle that was left is not scored.
    scheduleOnce(engine::schedule_selector(&GameGrid::MovetoNextGameSubLevel), 2.0f);
}

// Counts a word completed in the tile rack. Words found by a swipe are already in _foundWords and
// stop here, which keeps _foundCount from running past the real number.
void GameGrid::OnWordRevealTileRack(EventWordFoundInTileRack* event) {
    if (!event) return;
    if (event->wordIndex < 0 || event->wordIndex >= static_cast<int32_t>(_puzzle.words.size())) return;
    const std::string& word = _puzzle.words[static_cast<std::size_t>(event->wordIndex)];
    if (_foundWords.count(word)) return;
    _foundWords[word] = true;
    ++_foundCount;
    AddFoundWordToDictionary(word);
    if (_foundCount >= static_cast<int32_t>(_puzzle.words.size())) {
        CompletePuzzle();
    } else if (_handActive) {
        PlayFTUEAnimations();
    }
}

// --- found words and the word book ------------------------------------------------------------------------------

void GameGrid::LoadRevealedWords(_GameData& puzzle) {
    // Brings back saved progress without sound or animation. Entries marked false or pointing
    // outside the word list are skipped, and the count it restores is what later swipes are
    // measured against.
    if (puzzle.revealedWords.empty()) return;
    for (const auto& entry : puzzle.revealedWordIndices) {
        if (!entry.second || entry.first < 0 || entry.first >= static_cast<int32_t>(puzzle.words.size())) continue;
        const std::string& word = puzzle.words[static_cast<std::size_t>(entry.first)];
        if (_foundWords.count(word)) continue;
        _foundWords[word] = true;
        ++_foundCount;
        AddFoundWordToDictionary(word);
    }
}

void GameGrid::AddFoundWordToDictionary(const std::string& word) {
    // Looking up an unknown word inserts it as false, so it counts as not yet in the book. The
    // mark set below keeps each word from being added twice, including when the book is kept over
    // a reload.
    if (!_puzzle.wordsInBook[word]) {
        auto meaning = _puzzle.wordMeanings.find(word);
        const std::string text = meaning == _puzzle.wordMeanings.end() ? std::string() : meaning->second;
        // Ids are stored by meaning text and not by word; a text without an id gets 0.
        auto id = _puzzle.meaningIds.find(text);
        _WordMeaning entry(id == _puzzle.meaningIds.end() ? 0 : id->second, word, text);
        WordMeaningBucket::getInstance()->Add(entry);
        _puzzle.wordsInBook[word] = true;
    }
    // The event is sent once per loaded puzzle, with the first word that reaches this point.
    if (!_bookAnnounced) {
        EventGameViewShowDict event;
        EventManager::FireEvent(event);
        _bookAnnounced = true;
    }
}

void GameGrid::ProcessBookViewList(_GameData& puzzle) {
    // A puzzle played before shows all its words in the book at once. They are not entered in
    // _foundWords, so the player still has to find them again.
    if (!puzzle.alreadyPlayed) return;
    for (const std::string& word : puzzle.words) AddFoundWordToDictionary(word);
}

int32_t GameGrid::GetRevealedBonusWordsCount() const { return static_cast<int32_t>(_puzzle.foundBonusWords.size()); }

// Returns a copy, so changes made by the caller do not reach the puzzle.
std::map<std::string, bool> GameGrid::GetRevealedBonusWords() const { return _puzzle.foundBonusWords; }
