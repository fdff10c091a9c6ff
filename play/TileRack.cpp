#include "play/TileRack.h"

#include <algorithm>
#include <utility>

#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/FontManager.h"
#include "core/GameManager.h"
#include "core/GlobalSettingManager.h"
#include "core/TouchListener.h"
#include "data/EconomyManager.h"
#include "data/EventEconomyChanged.h"
#include "data/LocalDBManager.h"
#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"

// ---- BoardRandom

unsigned long BoardRandom::_state = 1;

void BoardRandom::seed(unsigned value) { _state = value; }

int BoardRandom::next() {
    _state = _state * 1103515245ul + 12345ul;
    return static_cast<int>((_state / 65536ul) % 32768ul);
}

int BoardRandom::draw(int count) { return count < 1 ? 0 : next() % count; }

namespace {

void seedFromClock() { BoardRandom::seed(static_cast<unsigned>(engine::clock().nowSeconds())); }

engine::Size windowSize() { return engine::Director::getInstance()->getWinSize(); }

// Columns after which the sides with a middle gap leave half a tile of room; -1 for sides without one.
int gapColumn(int side) {
    switch (side) {
        case 7: return 2;
        case 8: return 2;
        case 10: return 3;
        case 12: return 4;
        default: return -1;
    }
}

// The picture-name suffix of a side and row count; empty for sides without pictures.
std::string pictureSuffix(int side, int rows) {
    switch (side) {
        case 3: return rows == 2 ? "3_2" : "3";
        case 5: return "5";
        case 7: return "7";
        case 8:
            if (rows == 4 || rows == 5) return "8";
            if (rows == 6 || rows == 7) return "8_" + std::to_string(rows);
            return "8_8";
        case 10:
            if (rows >= 3 && rows <= 6) return "10";
            if (rows >= 7 && rows <= 9) return "10_" + std::to_string(rows);
            return "10_10";
        case 12:
            if (rows >= 4 && rows <= 8) return "12";
            if (rows >= 9 && rows <= 11) return "12_" + std::to_string(rows);
            return "12_12";
        default: return "";
    }
}

engine::Sprite* frameSprite(const std::string& name) {
    return name.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(name);
}

// `numerator` / the frame extent, or 1 (logged once per call) when the picture has no size.
float safeScale(float numerator, float extent, const char* what) {
    if (extent > 0) return numerator / extent;
    engine::log("TileRack: %s has no size; kept at scale 1", what);
    return 1.0f;
}

}  // namespace

// ---- Set-up

TileRack::TileRack() { EventManager::RegisterForEvent(this, &TileRack::OnMatchedWord); }

TileRack::~TileRack() { EventManager::UnRegisterForEvent(this, &TileRack::OnMatchedWord); }

TileRack* TileRack::create() { return engine::createAndInit<TileRack>(); }

bool TileRack::init() {
    _backgroundColor = engine::Color4B(255, 255, 0, 0);
    _hasBackground = false;
    if (!BaseView::init()) return false;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        makeTouchListener(this, true), this);
    return true;
}

void TileRack::PauseResumeEventLoop(bool value) { paused = value; }

void TileRack::InitializeTileRack(float width, float height) {
    boardWidth = static_cast<int32_t>(width);
    boardHeight = static_cast<int32_t>(height);
    setContentSize(engine::Size(width, height));
    const engine::Size window = windowSize();
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    marginX = marginY = marginExtra = 0;
    if (settings->IsSSDRes()) {
        marginX = 0.08f * window.width;
        marginY = 0.05f * window.height;
    } else if (settings->IsSDRes()) {
        marginX = 0.08f * window.width;
        marginY = 0.01f * window.height;
        marginExtra = 0.04f * window.height;
    }
    revealedLetterCount = foundWordCount = letterCellCount = wordCount = 0;
}

bool TileRack::CleanTileRack() {
    ResetLocalData();
    // The board's own timer and every tile's pending action go with the tiles: nothing of this puzzle may run on
    // the next one. A bomb still ticking has nothing left to explode.
    unschedule(schedule_selector(&TileRack::OnShowWordCoins));
    AudioManager::getInstance()->StopBombTick();
    removeAllChildrenWithCleanup(true);
    for (auto*& firework : fireworks) firework = nullptr;
    arrowSprite = nullptr;
    arrowFlare = nullptr;
    return true;
}

void TileRack::ResetLocalData() {
    tiles.clear();
    cellPositions.clear();
    cellStates.clear();
    revealedTiles.clear();
    foundWords.clear();
    arrowSelect = false;
    wordCoinsActive = false;
    fireworkIndex = wordCount = foundWordCount = letterCellCount = revealedLetterCount = 0;
    wordCoinsWordIndex = -1;
    wordCoinScale = 1.0f;
    wordCoins.clear();
    ++loadGeneration;
}

int TileRack::side() const { return std::max(puzzle.numOfRows, puzzle.numOfColumns); }

void TileRack::ChoosePictures(int n, int rows, bool blackBoard) {
    const std::string suffix = pictureSuffix(n, rows);
    if (suffix.empty()) {
        tilePicture.clear();
        revealedTilePicture.clear();
        blankTilePicture.clear();
        return;
    }
    tilePicture = std::string(blackBoard ? "gridsizeblack" : "gridsizewhite") + suffix + ".png";
    revealedTilePicture = "gridsizewhite" + suffix + ".png";
    blankTilePicture = "blankgridsize" + suffix + ".png";
}

bool TileRack::LoadTileRack(_GameData& record, bool alreadyPlayed) {
    ResetLocalData();
    seedFromClock();
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    const float offset = settings->IsSSDRes() ? 0.05f * boardHeight : settings->IsSDRes() ? 0.04f * boardHeight : 0;
    puzzle = record;
    boardColor = puzzle.boardColor;
    lineColor = puzzle.lineColor;
    wordCount = static_cast<int32_t>(puzzle.words.size());
    for (int32_t i = 0; i < wordCount; ++i) foundWords[i] = false;

    const int n = side();
    ChoosePictures(n, puzzle.numOfRows, boardColor == engine::Color3B(0, 0, 0));
    engine::Size tileSize;
    if (engine::Sprite* probe = frameSprite(tilePicture)) tileSize = probe->getContentSize();
    const float w = tileSize.width, h = tileSize.height;
    const float s = 0.1f * w;

    const float halfW = static_cast<float>(boardWidth / 2);
    const float H = static_cast<float>(boardHeight);
    float x0 = 0, y0 = 0;
    switch (n) {
        case 3: x0 = halfW - (w + 1.25f * s); y0 = H - 0.25f * H + offset; break;
        case 4: x0 = halfW - (1.5f * w + 1.25f * s); y0 = H - 0.20f * H + offset; break;
        case 5: x0 = halfW - (2 * w + 2 * s); y0 = H - 0.15f * H + offset; break;
        case 6: x0 = halfW - (2.5f * w + 2.5f * s); y0 = H - 0.12f * H + offset; break;
        case 7: x0 = halfW - (3 * w + 3 * s) - 0.25f * w; y0 = H - 0.12f * H + offset; break;
        case 8: x0 = halfW - (3.5f * w + 3.5f * s) - 0.25f * w; y0 = H - 0.09f * H; break;
        case 9: x0 = halfW - (4 * w + 4 * s); y0 = H - 0.07f * H; break;
        case 10: x0 = halfW - (4.5f * w + 4.5f * s) - 0.25f * w; y0 = H - 0.08f * H; break;
        case 11: x0 = halfW - (5 * w + 5 * s); y0 = H - 0.06f * H; break;
        case 12: x0 = halfW - (5.5f * w + 5.5f * s) - 0.25f * w; y0 = H - 0.08f * H; break;
        case 13: x0 = halfW - (6 * w + 6 * s); y0 = H - 0.05f * H; break;
        case 14: x0 = halfW - (6.5f * w + 6.5f * s); y0 = H - 0.08f * H; break;
        default: break;
    }
    fontFile = FontManager::getGridFontName();
    letterFontSize = 0.8f * std::min(w, h);

    const int gap = gapColumn(n);
    float y = y0;
    for (int r = 0; r < n; ++r) {
        float x = x0;
        for (int c = 0; c < n; ++c) {
            const bool letter = !letterAt(r, c).empty();
            engine::Sprite* tile = frameSprite(letter ? tilePicture : blankTilePicture);
            if (tile) {
                addChild(tile);
                tile->setPosition(engine::Vec2(x, y));
            }
            if (letter) {
                if (tile) tile->setOpacity(kHiddenTileOpacity);
                ++letterCellCount;
            }
            cellStates[r][c] = letter ? kCellHidden : kCellBlank;
            tiles[r][c] = tile;
            revealedTiles[r][c] = nullptr;
            cellPositions[r][c] = engine::Vec2(x, y);
            x += w + s;
            if (c == gap) x += 0.5f * w;
        }
        y -= h + s;
    }
    LoadAnimations();
    if (puzzle.completed == 0) LoadRevealedWordsAndLetters(puzzle);
    PlaceWordCoins(alreadyPlayed);
    return true;
}

void TileRack::LoadAnimations() {
    for (int k = 1; k <= kFireworkCount; ++k) {
        engine::ParticleSystemQuad* firework =
            engine::ParticleSystemQuad::create("particles/smallfirework" + std::to_string(k) + ".plist");
        fireworks[k - 1] = firework;
        if (!firework) continue;
        addChild(firework, kZFirework);
        firework->stopSystem();
        firework->setDuration(firework->getDuration() * 2);
        fireworkDuration = firework->getDuration();
    }
    const engine::Size window = windowSize();
    arrowSprite = frameSprite("Arrow4.png");
    arrowFlare = nullptr;
    if (!arrowSprite) return;
    arrowSprite->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    addChild(arrowSprite);
    arrowSprite->setPosition(engine::Vec2(0.5f * window.width, -0.25f * window.height));
    arrowSprite->setVisible(false);
    arrowFlare = engine::ParticleSystemQuad::create("particles/ArrowFlare.plist");
    if (!arrowFlare) return;
    const engine::Size arrow = arrowSprite->getContentSize();
    arrowSprite->addChild(arrowFlare, kZArrowFlare);
    arrowFlare->setPosition(engine::Vec2(0.5f * arrow.width, 1.1f * arrow.height));
    arrowFlare->stopSystem();
}

// ---- Queries and lookups

bool TileRack::CanRevealMoreLetters() const { return revealedLetterCount < letterCellCount; }

bool TileRack::CanRevealMoreWords() const { return foundWordCount < wordCount; }

bool TileRack::ValidWordIndex(int wordIndex) const {
    return wordIndex >= 0 && wordIndex < static_cast<int>(puzzle.words.size());
}

const std::vector<engine::Vec2>* TileRack::CellsOfWord(int wordIndex) const {
    if (!ValidWordIndex(wordIndex)) return nullptr;
    auto it = puzzle.wordCells.find(puzzle.words[wordIndex]);
    return it == puzzle.wordCells.end() ? nullptr : &it->second;
}

int TileRack::WordIndexOf(const std::string& text) const {
    for (std::size_t i = 0; i < puzzle.words.size(); ++i)
        if (puzzle.words[i] == text) return static_cast<int>(i);
    return -1;
}

const std::string& TileRack::letterAt(int row, int column) const {
    static const std::string none;
    auto r = puzzle.letterGrid.find(row);
    if (r == puzzle.letterGrid.end()) return none;
    auto c = r->second.find(column);
    return c == r->second.end() ? none : c->second;
}

template <class Map>
static auto* cellOf(Map& map, int row, int column) {
    auto r = map.find(row);
    if (r == map.end()) return static_cast<decltype(&r->second.begin()->second)>(nullptr);
    auto c = r->second.find(column);
    return c == r->second.end() ? nullptr : &c->second;
}

engine::Sprite* TileRack::getTile(int row, int column) const {
    auto* tile = cellOf(tiles, row, column);
    return tile ? *tile : nullptr;
}

engine::Sprite* TileRack::getRevealedTile(int row, int column) const {
    auto* tile = cellOf(revealedTiles, row, column);
    return tile ? *tile : nullptr;
}

engine::Vec2 TileRack::getCellPosition(int row, int column) const {
    auto* point = cellOf(cellPositions, row, column);
    return point ? *point : engine::Vec2();
}

int32_t TileRack::getCellState(int row, int column) const {
    auto* state = cellOf(cellStates, row, column);
    return state ? *state : kCellBlank;
}

bool TileRack::isWordFound(int wordIndex) const {
    auto it = foundWords.find(wordIndex);
    return it != foundWords.end() && it->second;
}

engine::ParticleSystemQuad* TileRack::getFirework(int number) const {
    return number >= 1 && number <= kFireworkCount ? fireworks[number - 1] : nullptr;
}

std::vector<std::pair<int, int>> TileRack::HiddenCells() const {
    std::vector<std::pair<int, int>> cells;
    for (const auto& row : cellStates)
        for (const auto& cell : row.second)
            if (cell.second == kCellHidden) cells.emplace_back(row.first, cell.first);
    return cells;
}

float TileRack::EffectScale() const { return GlobalSettingManager::getInstance()->IsMidRes() ? 1.0f : 2.0f; }

engine::ParticleSystemQuad* TileRack::AddEffect(engine::Node* parent, const char* file) {
    engine::ParticleSystemQuad* effect = engine::ParticleSystemQuad::create(file);
    if (!effect || !parent) return effect;
    parent->addChild(effect);
    const engine::Rect box = parent->getBoundingBox();
    effect->setPosition(engine::Vec2(0.5f * box.size.width, 0.5f * box.size.height));
    effect->setScale(EffectScale());
    effect->resetSystem();
    return effect;
}

// ---- Tiles

engine::Sprite* TileRack::MakeRevealedTile(const std::string& letter) {
    engine::Sprite* tile = frameSprite(revealedTilePicture);
    if (!tile) return nullptr;
    tile->setColor(lineColor);
    if (engine::Label* label = engine::Label::createWithTTF(letter, fontFile, letterFontSize)) {
        label->setTextColor(engine::Color4B(255, 255, 255, 255));
        label->setColor(engine::Color3B::WHITE);
        tile->addChild(label);
        const engine::Size size = tile->getContentSize();
        label->setPosition(engine::Vec2(0.5f * size.width, 0.5f * size.height));
    }
    return tile;
}

engine::Sprite* TileRack::PlaceRevealedTile(int row, int column, const std::string& letter, bool shown) {
    engine::Sprite* tile = MakeRevealedTile(letter);
    revealedTiles[row][column] = tile;
    if (!tile) return nullptr;
    addChild(tile, kZRevealedTile, kTagRevealedTile);
    tile->setPosition(getCellPosition(row, column));
    tile->setVisible(shown);
    return tile;
}

engine::Sprite* TileRack::RevealCell(int row, int column, bool shown) {
    ++revealedLetterCount;
    cellStates[row][column] = kCellRevealed;
    return PlaceRevealedTile(row, column, letterAt(row, column), shown);
}

bool TileRack::GetWordTilesPositions(int wordIndex, std::vector<engine::Vec2>& out) {
    const std::vector<engine::Vec2>* cells = CellsOfWord(wordIndex);
    if (!cells || cells->empty() || puzzle.words[wordIndex].empty()) return false;
    for (const engine::Vec2& cell : *cells)
        out.push_back(getCellPosition(static_cast<int>(cell.x), static_cast<int>(cell.y)));
    return true;
}

bool TileRack::GetWordMoveTiles(int wordIndex, engine::Vector<engine::Sprite*>& out) {
    if (!ValidWordIndex(wordIndex) || puzzle.words[wordIndex].empty()) return false;
    const std::string& word = puzzle.words[wordIndex];
    const std::vector<engine::Vec2>* cells = CellsOfWord(wordIndex);
    const float halfW = static_cast<float>(boardWidth / 2);
    // The tiles start below the board in the word's own shape (its top centred on the start point), so that the
    // flight moves them all by the same distance and no tile passes over another on the way to its cell.
    std::vector<engine::Vec2> shape;
    if (cells && !cells->empty()) {
        for (const engine::Vec2& cell : *cells)
            shape.push_back(getCellPosition(static_cast<int>(cell.x), static_cast<int>(cell.y)));
        float top = shape.front().y;
        for (const engine::Vec2& at : shape) top = std::max(top, at.y);
        const engine::Vec2 centre((shape.front().x + shape.back().x) / 2, top);
        for (engine::Vec2& at : shape) at = at - centre;
    }
    std::vector<std::pair<engine::Sprite*, engine::Vec2>> made;  // each tile and its place in the shape
    for (std::size_t k = 0; k < word.size(); ++k) {
        engine::Sprite* tile = MakeRevealedTile(std::string(1, word[k]));
        if (!tile) continue;
        addChild(tile, kZRevealedTile, kTagRevealedTile);
        if (cells && k < cells->size())
            revealedTiles[static_cast<int>((*cells)[k].x)][static_cast<int>((*cells)[k].y)] = tile;
        made.emplace_back(tile, k < shape.size() ? shape[k] : engine::Vec2(0, 0));
        out.pushBack(tile);
    }
    if (made.empty()) return true;
    const float tileHeight = made.front().first->getContentSize().height;
    engine::Vec2 start(halfW, -2 * tileHeight);
    // A long downward word would hang out of the window's bottom: it starts raised just enough to show whole.
    float lowest = 0;
    for (const auto& entry : made) lowest = std::min(lowest, entry.second.y);
    const float bottom = convertToNodeSpace(engine::Director::getInstance()->getVisibleOrigin()).y;
    const float hangs = bottom - (start.y + lowest - tileHeight / 2);
    if (hangs > 0) start.y += hangs;
    for (const auto& entry : made) entry.first->setPosition(start + entry.second);
    return true;
}

bool TileRack::GetBonusWordMoveTiles(std::string& word, engine::Vector<engine::Sprite*>& out) {
    if (word.empty()) return false;
    const float halfW = static_cast<float>(boardWidth / 2);
    for (std::size_t k = 0; k < word.size(); ++k) {
        engine::Sprite* tile = MakeRevealedTile(std::string(1, word[k]));
        if (!tile) continue;
        addChild(tile, kZRevealedTile, kTagBonusTile);
        const engine::Size size = tile->getContentSize();
        tile->setPosition(engine::Vec2(halfW + 1.1f * size.width * static_cast<float>(k), -size.height));
        out.pushBack(tile);
    }
    return true;
}

void TileRack::GetWordShownTiles(int wordIndex, engine::Vector<engine::Sprite*>& out) {
    const std::vector<engine::Vec2>* cells = CellsOfWord(wordIndex);
    if (!cells || puzzle.words[wordIndex].empty()) return;
    for (const engine::Vec2& cell : *cells)
        if (engine::Sprite* tile = getRevealedTile(static_cast<int>(cell.x), static_cast<int>(cell.y)))
            out.pushBack(tile);
}

engine::Sprite* TileRack::GetLetterTile(std::string& letter) { return MakeRevealedTile(letter); }

int TileRack::GetWordSize(int row) const {
    auto it = cellPositions.find(row);
    return it == cellPositions.end() ? 0 : static_cast<int>(it->second.size());
}

engine::Vec2 TileRack::GetTilePos(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(cellPositions.size())) return engine::Vec2();
    return getCellPosition(row, column);
}

int TileRack::GetNextParticleIndex() {
    fireworkIndex = fireworkIndex >= kFireworkCount ? 1 : fireworkIndex + 1;
    return fireworkIndex;
}

// ---- Pop-in

void TileRack::AnimateUIElements() {
    // Copy: a child list must not change under the walk.
    const engine::Vector<engine::Node*> children = getChildren();
    for (engine::Node* child : children)
        if (child->getTag() != kTagWordCoin) child->runAction(engine::ScaleTo::create(0, 0));
    float d = 0.1f;
    for (engine::Node* child : children) {
        if (child->getTag() == kTagWordCoin) continue;
        child->runAction(engine::Sequence::create({engine::ScaleTo::create(d, 1.2f), engine::ScaleTo::create(d, 1.0f)}));
        d += 0.01f;
    }
}

// ---- A word found with the letter circle

void TileRack::OnMatchedWord(EventWordFoundInGameGrid* event) {
    if (!event || !ValidWordIndex(event->wordIndex)) return;
    const int index = event->wordIndex;
    if (puzzle.words[index].empty()) return;
    if (const std::vector<engine::Vec2>* cells = CellsOfWord(index)) {
        for (const engine::Vec2& cell : *cells) {
            int32_t* state = cellOf(cellStates, static_cast<int>(cell.x), static_cast<int>(cell.y));
            if (state && *state == kCellHidden) {
                ++revealedLetterCount;
                *state = kCellRevealed;
            }
        }
    }
    foundWords[index] = true;
    ++foundWordCount;
    CommitFoundWord(index);
    EvaluateNewWordFound(true);
}

// ---- Booster reveals

void TileRack::RevealWordLetter() {
    std::vector<std::pair<int, int>> candidates = HiddenCells();
    if (!candidates.empty()) {
        seedFromClock();
        const auto cell = candidates[BoardRandom::draw(static_cast<int>(candidates.size()))];
        if (engine::Sprite* tile = RevealCell(cell.first, cell.second, true))
            AddEffect(tile, "particles/smallfirework9.plist");
    }
    CommitRevealedWordsAndLetters();
    EvaluateNewWordFound(true);
}

void TileRack::RevealWordLetters() {
    seedFromClock();
    std::vector<std::pair<int, int>> candidates = HiddenCells();
    const int count = candidates.size() == 1 ? 1 : 2;
    for (int i = 0; i < count && !candidates.empty(); ++i) {
        const std::size_t pick = static_cast<std::size_t>(BoardRandom::draw(static_cast<int>(candidates.size())));
        const auto cell = candidates[pick];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        engine::Sprite* tile = RevealCell(cell.first, cell.second, false);
        if (!tile) continue;
        if (engine::Sprite* base = getTile(cell.first, cell.second)) {
            if (engine::Sprite* bomb = frameSprite("Bomb4.png")) {
                const engine::Size tileSize = tile->getContentSize();
                const float b = safeScale(0.8f * tileSize.height, bomb->getContentSize().height, "Bomb4.png");
                bomb->setScale(b);
                base->addChild(bomb);
                bomb->setPosition(engine::Vec2(0.5f * tileSize.width, 0.5f * tileSize.height));
                bomb->runAction(engine::Repeat::create(
                    engine::Sequence::create({engine::ScaleTo::create(0.1f, 0.9f * b), engine::ScaleTo::create(0.1f, b)}),
                    30));
            }
        }
        tile->runAction(engine::Sequence::create(
            {engine::DelayTime::create(1.0f),
             engine::CallFuncN::create([this](engine::Node* node) { OnCompleteBombAnimRevealWordLetters(node); })}));
    }
    CommitRevealedWordsAndLetters();
    EvaluateNewWordFound(true);
}

void TileRack::OnCompleteBombAnimRevealWordLetters(engine::Node* tile) {
    if (!tile) return;
    AddEffect(tile, "particles/explode.plist");
    AudioManager::getInstance()->PlayBombExplode();
    tile->setVisible(true);
    EvaluateNewWordFound(true);
}

void TileRack::RevealWord() {
    std::vector<int> candidates;
    for (const auto& entry : foundWords)
        if (!entry.second) candidates.push_back(entry.first);
    int index = -1;
    if (!candidates.empty()) {
        seedFromClock();
        index = candidates[static_cast<std::size_t>(BoardRandom::draw(static_cast<int>(candidates.size())))];
    }
    if (index >= 0 && ValidWordIndex(index) && !puzzle.words[index].empty()) {
        if (const std::vector<engine::Vec2>* cells = CellsOfWord(index)) {
            const float scale = EffectScale();
            for (std::size_t k = 0; k < cells->size(); ++k) {
                const int r = static_cast<int>((*cells)[k].x), c = static_cast<int>((*cells)[k].y);
                if (getCellState(r, c) != kCellHidden) continue;
                if (engine::ParticleSystemQuad* firework = getFirework(GetNextParticleIndex())) {
                    firework->setDuration(fireworkDuration * static_cast<float>(k + 1));
                    firework->setPosition(getCellPosition(r, c));
                    firework->setScale(scale);
                    firework->resetSystem();
                }
                AudioManager::getInstance()->PlayRocketRevealLetter();
                RevealCell(r, c, true);
            }
        }
        foundWords[index] = true;
        ++foundWordCount;
        CommitFoundWord(index);
        EventWordFoundInTileRack found(index);
        EventManager::FireEvent(found);
    }
    EvaluateNewWordFound(true);
}

void TileRack::SetArrowSelect(bool select) { arrowSelect = select; }

bool TileRack::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (paused || !arrowSelect || !touch || !getParent() || !getParent()->isVisible()) return false;
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    int row = -1, column = -1;
    for (const auto& r : cellStates) {
        for (const auto& c : r.second) {
            if (c.second != kCellHidden) continue;
            engine::Sprite* base = getTile(r.first, c.first);
            if (base && base->getBoundingBox().containsPoint(point)) {
                row = r.first;
                column = c.first;
                break;
            }
        }
        if (row >= 0) break;
    }
    if (row < 0) return false;
    ++revealedLetterCount;
    cellStates[row][column] = kCellRevealed;
    const engine::Vec2 centre = getCellPosition(row, column);
    if (arrowSprite) {
        arrowSprite->stopAllActions();
        arrowSprite->setPosition(engine::Vec2(centre.x, -0.25f * windowSize().height));
        arrowSprite->setVisible(true);
        if (arrowFlare) arrowFlare->resetSystem();
        arrowSprite->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.5f, centre),
             engine::CallFuncN::create([this](engine::Node* node) { OnCompleteArrowAnim(node); })}));
    }
    AudioManager::getInstance()->PlayArrowHit();
    if (engine::Sprite* tile = PlaceRevealedTile(row, column, letterAt(row, column), false))
        tile->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f),
             engine::CallFuncN::create([this](engine::Node* node) { OnShowArrowLetterAnim(node); })}));
    arrowSelect = false;
    EventArrowFoundLetter found;
    EventManager::FireEvent(found);
    return true;
}

void TileRack::onTouchMoved(engine::Touch*, engine::Event*) {}
void TileRack::onTouchEnded(engine::Touch*, engine::Event*) {}
void TileRack::onTouchCancelled(engine::Touch*, engine::Event*) {}

void TileRack::OnShowArrowLetterAnim(engine::Node* tile) {
    if (!tile) return;
    AddEffect(tile, "particles/explode.plist");
    tile->setVisible(true);
    CommitRevealedWordsAndLetters();
    EvaluateNewWordFound(true);
}

void TileRack::OnCompleteArrowAnim(engine::Node*) {
    if (arrowFlare) arrowFlare->stopSystem();
    if (arrowSprite) arrowSprite->setVisible(false);
}

void TileRack::ActionsForForcedReset() {
    for (auto& entry : foundWords) entry.second = false;
}

// ---- Side effects, saving and restoring

void TileRack::EvaluateNewWordFound(bool fireReset) {
    // A handler may reload the board while the walk is under way; the walk then ends with the old puzzle.
    const uint64_t generation = loadGeneration;
    const std::map<std::string, std::vector<engine::Vec2>> words = puzzle.wordCells;
    for (const auto& entry : words) {
        if (generation != loadGeneration) return;
        // An entry without valid groups, or one whose text the word list no longer holds, names no word.
        if (entry.first.empty()) continue;
        bool complete = true;
        for (const engine::Vec2& cell : entry.second)
            if (getCellState(static_cast<int>(cell.x), static_cast<int>(cell.y)) != kCellRevealed) {
                complete = false;
                break;
            }
        if (!complete) continue;
        const int index = WordIndexOf(entry.first);
        if (index < 0 || isWordFound(index)) continue;
        foundWords[index] = true;
        ++foundWordCount;
        EventWordFoundInTileRack found(index);
        EventManager::FireEvent(found);
    }
    if (fireReset && generation == loadGeneration) {
        EventResetGameIAPFlags reset;
        EventManager::FireEvent(reset);
    }
}

std::string TileRack::BuildFoundWordsText() const {
    std::string text;
    for (const auto& entry : foundWords)
        if (entry.second) text += std::to_string(entry.first) + ",";
    return text;
}

std::string TileRack::BuildRevealedCellsText() const {
    std::string text;
    for (const auto& row : cellStates)
        for (const auto& cell : row.second) {
            if (cell.second != kCellRevealed) continue;
            const std::string& letter = letterAt(row.first, cell.first);
            if (letter.empty()) continue;
            text += "(" + std::to_string(row.first) + "," + std::to_string(cell.first) + "," + letter + ")|";
        }
    return text;
}

bool TileRack::CommitRevealedWordsAndLetters() {
    const bool daily = GameManager::getInstance()->GetGameMode() == GAMEMODE_DAILY_PUZZLE;
    const bool stored = LocalDBManager::getInstance()->setRevealedWordsAndLetters(puzzle.id, BuildFoundWordsText(),
                                                                                  BuildRevealedCellsText(), daily);
    if (daily) GlobalSettingManager::getInstance()->SetInvalidateDPCache(true);
    return stored;
}

void TileRack::CommitFoundWord(int wordIndex) {
    if (!CommitRevealedWordsAndLetters()) return;
    // What a player found is safe from here on; the line tells a crash report how far play was kept.
    const bool daily = GameManager::getInstance()->GetGameMode() == GAMEMODE_DAILY_PUZZLE;
    LocalDBManager::getInstance()->acknowledge("saved word " + puzzle.words[wordIndex] + " of " +
                                               (daily ? "daily puzzle " : "puzzle ") + std::to_string(puzzle.id));
}

void TileRack::LoadRevealedWordsAndLetters(_GameData& record) {
    const int n = std::max(record.numOfRows, record.numOfColumns);
    if (!record.revealedLetterArrangement.empty()) {
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const std::string* letter = cellOf(record.revealedGrid, r, c);
                if (letter && !letter->empty()) LoadRevealLetter(r, c, *letter);
            }
    }
    if (!record.revealedWords.empty()) {
        for (const auto& entry : record.revealedWordIndices) {
            // An index the word list does not hold would count a word that cannot be shown.
            if (!entry.second || !ValidWordIndex(entry.first) || isWordFound(entry.first)) continue;
            foundWords[entry.first] = true;
            ++foundWordCount;
        }
    }
}

void TileRack::LoadRevealLetter(int row, int column, std::string letter) {
    ++revealedLetterCount;
    cellStates[row][column] = kCellRevealed;
    PlaceRevealedTile(row, column, letter, true);
}

// ---- Word coins

void TileRack::PlaceWordCoins(bool alreadyPlayed) {
    if (alreadyPlayed || puzzle.id % 2 != 0 || !puzzle.revealedLetterArrangement.empty() || wordCount < 1) return;
    wordCoinsActive = true;
    wordCoinsWordIndex = BoardRandom::draw(wordCount);
    if (puzzle.words[wordCoinsWordIndex].empty()) return;
    if (const std::vector<engine::Vec2>* cells = CellsOfWord(wordCoinsWordIndex)) {
        for (const engine::Vec2& cell : *cells) {
            const int r = static_cast<int>(cell.x), c = static_cast<int>(cell.y);
            engine::Sprite* base = getTile(r, c);
            if (!base) continue;
            engine::Sprite* coin = frameSprite("DailyRewardCoin.png");
            if (!coin) continue;
            addChild(coin, kZWordCoin, kTagWordCoin);
            coin->setVisible(false);
            coin->setPosition(getCellPosition(r, c));
            wordCoinScale =
                safeScale(0.7f * base->getContentSize().width, coin->getContentSize().width, "DailyRewardCoin.png");
            wordCoins.push_back(coin);
        }
    }
    scheduleOnce(schedule_selector(&TileRack::OnShowWordCoins), 0.5f);
}

void TileRack::OnShowWordCoins(float) {
    for (engine::Sprite* coin : wordCoins) {
        coin->setScale(wordCoinScale);
        coin->setVisible(true);
    }
}

void TileRack::MoveWordCoinsToBasketAndCommit(int wordIndex) {
    if (!wordCoinsActive || wordCoinsWordIndex == -1 || wordCoinsWordIndex != wordIndex || wordCoins.empty()) return;
    const engine::Size window = windowSize();
    engine::Size vault;
    if (engine::Sprite* probe = frameSprite("BonusVault.png")) vault = probe->getContentSize();
    const engine::Vec2 target(window.width - vault.width - marginX - marginExtra,
                              -(0.25f * window.height + 1.75f * vault.height - marginY + 1.5f * marginExtra));
    for (std::size_t i = 0; i < wordCoins.size(); ++i) {
        engine::FiniteTimeAction* flight =
            engine::Spawn::create({engine::MoveTo::create(0.5f, target), engine::ScaleTo::create(0.5f, 0.4f)});
        if (i + 1 == wordCoins.size())
            flight = engine::Sequence::create(
                {flight, engine::CallFuncN::create([this](engine::Node* node) { onPlayedWordCoinsMovedSound(node); })});
        wordCoins[i]->runAction(flight);
    }
    EconomyManager::getInstance()->IncrementCoins(static_cast<int>(wordCoins.size()), true);
    wordCoinsActive = false;
    wordCoinsWordIndex = -1;
}

void TileRack::onPlayedWordCoinsMovedSound(engine::Node*) {
    EventEconomyChanged changed(ECONOMY_CHANGED_WORD_COINS, "Word Coins", "0");
    EventManager::FireEvent(changed);
    AudioManager::getInstance()->PlayDropCoins();
    for (engine::Sprite* coin : wordCoins) coin->setVisible(false);
}
