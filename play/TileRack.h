#pragma once
// The crossword board of the game screen: an n by n square of cells (n the larger of the puzzle's rows and
// columns) on which found words show their letters. Every letter cell starts hidden; the letter circle, the four
// boosters (hint, bomb, rocket, arrow) and words completed as a side effect reveal cells. The board saves its found
// words and revealed cells after every reveal, restores them when a puzzle is entered again, and carries the word
// coins of a puzzle. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/BaseView.h"
#include "data/GameData.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"

namespace engine {
class Event;
class Node;
class ParticleSystemQuad;
class Sprite;
class Touch;
}  // namespace engine

class EventWordFoundInGameGrid;

// The play's pseudo-random generator with the C library's srand/rand contract (the classic portable generator,
// results 0 to 32767), so that a seed gives the same draws on every platform.
class BoardRandom {
public:
    static constexpr int kMax = 32767;
    static void seed(unsigned value);
    static int next();
    // next() % count; 0 for a count below 1.
    static int draw(int count);

private:
    static unsigned long _state;
};

class TileRack : public BaseView {
public:
    // Cell states.
    static constexpr int32_t kCellBlank = 0;
    static constexpr int32_t kCellHidden = 1;
    static constexpr int32_t kCellRevealed = 2;
    // Child tags and draw orders.
    static constexpr int kTagRevealedTile = 11;
    static constexpr int kTagBonusTile = 7;
    static constexpr int kTagWordCoin = 16;
    static constexpr int kZRevealedTile = 1;
    static constexpr int kZWordCoin = 1;
    static constexpr int kZFirework = 3;
    static constexpr int kZArrowFlare = -1;
    static constexpr int kFireworkCount = 8;
    static constexpr uint8_t kHiddenTileOpacity = 200;
    // Reason of the economy event fired when the word coins arrive.
    static constexpr int kWordCoinsReason = 7;

    TileRack();
    ~TileRack() override;
    static TileRack* create();

    bool init() override;
    void AnimateUIElements() override;
    virtual void PauseResumeEventLoop(bool paused);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // Set-up and per puzzle, by the game screen.
    void InitializeTileRack(float width, float height);
    bool CleanTileRack();
    void ResetLocalData();
    bool LoadTileRack(_GameData& puzzle, bool alreadyPlayed);
    void LoadAnimations();

    // Queries of the boosters.
    bool CanRevealMoreLetters() const;
    bool CanRevealMoreWords() const;

    // The letter circle.
    void OnMatchedWord(EventWordFoundInGameGrid* event);
    bool GetWordTilesPositions(int wordIndex, std::vector<engine::Vec2>& out);
    // The sprites are retained by the list; the receiver releases them with it.
    bool GetWordMoveTiles(int wordIndex, engine::Vector<engine::Sprite*>& out);
    bool GetBonusWordMoveTiles(std::string& word, engine::Vector<engine::Sprite*>& out);

    // The game screen.
    void GetWordShownTiles(int wordIndex, engine::Vector<engine::Sprite*>& out);
    void SetArrowSelect(bool select);
    void MoveWordCoinsToBasketAndCommit(int wordIndex);
    void ActionsForForcedReset();

    // Booster reveals.
    void RevealWordLetter();   // hint
    void RevealWordLetters();  // bomb
    void RevealWord();         // rocket

    // Shared steps.
    void EvaluateNewWordFound(bool fireReset);
    // False when the store did not take the write.
    bool CommitRevealedWordsAndLetters();
    // Writes the found words and cells, then says on the log that the word is stored (only once it is).
    void CommitFoundWord(int wordIndex);
    void LoadRevealedWordsAndLetters(_GameData& record);
    void LoadRevealLetter(int row, int column, std::string letter);

    // Timed callbacks.
    void OnCompleteBombAnimRevealWordLetters(engine::Node* tile);
    void OnShowArrowLetterAnim(engine::Node* tile);
    void OnCompleteArrowAnim(engine::Node* node);
    void OnShowWordCoins(float);
    void onPlayedWordCoinsMovedSound(engine::Node* node);

    // Not called by the game.
    int GetWordSize(int row) const;
    engine::Vec2 GetTilePos(int row, int column) const;
    engine::Sprite* GetLetterTile(std::string& letter);
    int GetNextParticleIndex();

    // Read access for the screen, the circle and tests.
    bool isPaused() const { return paused; }
    bool isArrowSelect() const { return arrowSelect; }
    int32_t getBoardWidth() const { return boardWidth; }
    int32_t getBoardHeight() const { return boardHeight; }
    int32_t getRevealedLetterCount() const { return revealedLetterCount; }
    int32_t getFoundWordCount() const { return foundWordCount; }
    int32_t getLetterCellCount() const { return letterCellCount; }
    int32_t getWordCount() const { return wordCount; }
    int getFireworkIndex() const { return fireworkIndex; }
    float getFireworkDuration() const { return fireworkDuration; }
    engine::ParticleSystemQuad* getFirework(int number) const;
    const std::string& getTilePicture() const { return tilePicture; }
    const std::string& getRevealedTilePicture() const { return revealedTilePicture; }
    const std::string& getBlankTilePicture() const { return blankTilePicture; }
    float getLetterFontSize() const { return letterFontSize; }
    const engine::Color3B& getBoardColor() const { return boardColor; }
    const engine::Color3B& getLineColor() const { return lineColor; }
    const _GameData& getPuzzle() const { return puzzle; }
    // Nullptr when the cell has none.
    engine::Sprite* getTile(int row, int column) const;
    engine::Sprite* getRevealedTile(int row, int column) const;
    engine::Vec2 getCellPosition(int row, int column) const;
    // kCellBlank for a cell outside the square.
    int32_t getCellState(int row, int column) const;
    bool isWordFound(int wordIndex) const;
    engine::Sprite* getArrowSprite() const { return arrowSprite; }
    engine::ParticleSystemQuad* getArrowFlare() const { return arrowFlare; }
    bool isWordCoinsActive() const { return wordCoinsActive; }
    int32_t getWordCoinsWordIndex() const { return wordCoinsWordIndex; }
    float getWordCoinScale() const { return wordCoinScale; }
    const std::vector<engine::Sprite*>& getWordCoins() const { return wordCoins; }
    float getMarginX() const { return marginX; }
    float getMarginY() const { return marginY; }
    float getMarginExtra() const { return marginExtra; }
    // The two saved texts as the next save would write them.
    std::string BuildFoundWordsText() const;
    std::string BuildRevealedCellsText() const;

private:
    using Grid = std::map<int32_t, std::map<int32_t, engine::Sprite*>>;

    int side() const;
    // The three picture names of a side and row count; false for a side without pictures.
    void ChoosePictures(int side, int rows, bool blackBoard);
    // A revealed tile of the picture, tinted, with its white letter (tag 11, draw order 1 when added).
    engine::Sprite* MakeRevealedTile(const std::string& letter);
    // Reveals a hidden cell: count, state, a placed revealed tile of the cell's letter.
    engine::Sprite* RevealCell(int row, int column, bool shown);
    // Makes, stores and places the revealed tile of a cell (its count and state are the caller's).
    engine::Sprite* PlaceRevealedTile(int row, int column, const std::string& letter, bool shown);
    // The cell's letter in the puzzle's grid; empty for a blank cell or one outside the grid.
    const std::string& letterAt(int row, int column) const;
    std::vector<std::pair<int, int>> HiddenCells() const;
    // Index of the first word of the list with this text; -1 when none.
    int WordIndexOf(const std::string& text) const;
    bool ValidWordIndex(int wordIndex) const;
    const std::vector<engine::Vec2>* CellsOfWord(int wordIndex) const;
    engine::ParticleSystemQuad* AddEffect(engine::Node* parent, const char* file);
    // 2, or 1 on the mid layout class, which keeps effects at their own size.
    float EffectScale() const;
    void PlaceWordCoins(bool alreadyPlayed);

    bool paused = false;
    engine::ParticleSystemQuad* fireworks[kFireworkCount + 1] = {};
    int fireworkIndex = 0;
    float fireworkDuration = 0.1f;
    int32_t boardWidth = 0;
    int32_t boardHeight = 0;
    int32_t revealedLetterCount = 0;
    int32_t foundWordCount = 0;
    int32_t letterCellCount = 0;
    int32_t wordCount = 0;
    std::string tilePicture;
    std::string revealedTilePicture;
    std::string blankTilePicture;
    std::string fontFile;
    float letterFontSize = 0;
    engine::Color3B boardColor{255, 255, 255};
    engine::Color3B lineColor{0, 0, 255};
    bool arrowSelect = false;
    _GameData puzzle;
    Grid tiles;
    std::map<int32_t, std::map<int32_t, engine::Vec2>> cellPositions;
    std::map<int32_t, std::map<int32_t, int32_t>> cellStates;
    Grid revealedTiles;
    std::map<int32_t, bool> foundWords;
    engine::Sprite* arrowSprite = nullptr;
    engine::ParticleSystemQuad* arrowFlare = nullptr;
    bool wordCoinsActive = false;
    int32_t wordCoinsWordIndex = -1;
    float wordCoinScale = 1.0f;
    std::vector<engine::Sprite*> wordCoins;
    float marginX = 0;
    float marginY = 0;
    float marginExtra = 0;
    // Advanced by every reset, so a walk that fires events can tell when a handler reloaded the board.
    uint64_t loadGeneration = 0;
};
