#pragma once
// The letter circle: the puzzle's letters on tiles around a circle. A swipe picks tiles (the line follows the
// finger, the strip shows the letters); its end is matched as a puzzle word, a word found again, a bonus word or a
// wrong word. It also shuffles, shows the tutorial hand on the first puzzle and feeds the word book.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/BaseView.h"
#include "data/GameData.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"

class TileRack;
class LineContainer;
class EventShuffleBoardLetters;
class EventWordFoundInTileRack;

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Node;
class Sprite;
class Touch;
}  // namespace engine

// The record each tile carries as its user data.
struct _GridTileData {
    bool picked = false;
    std::string letter;
    int32_t pickOrder = 0;
    int32_t letterIndex = 0;
    engine::Color3B letterColor;
};

// Shuffle tables: row r, entry i is the 1-based slot the tile of letter index i moves to on shuffle r + 1 of a
// cycle; the last row of each is the identity.
extern const int32_t SHUFFLE_VECTOR_LEN3[3][3];
extern const int32_t SHUFFLE_VECTOR_LEN4[4][4];
extern const int32_t SHUFFLE_VECTOR_LEN5[5][5];
extern const int32_t SHUFFLE_VECTOR_LEN6[6][6];
extern const int32_t SHUFFLE_VECTOR_LEN7[7][7];
extern const int32_t SHUFFLE_VECTOR_LEN8[8][8];

class GameGrid : public BaseView {
public:
    // Child tags.
    static constexpr int kTagBackground = 1;
    static constexpr int kTagTileMask = 1;    // on a tile
    static constexpr int kTagTileLabel = 10;  // on a tile

    static GameGrid* create();
    GameGrid();
    ~GameGrid() override;

    bool init() override;
    void AnimateUIElements() override;
    virtual void PauseResumeEventLoop(bool paused);

    // --- life cycle (the game screen) ---
    void InitializeGameGrid(float width, float height, TileRack* board);
    bool CleanGameGrid(bool keepBook);
    bool LoadGameGrid(_GameData& puzzle, bool keepBook);
    void LayoutGridData(_GameData& puzzle);
    // The layout followed by the word-book fill of a replayed puzzle.
    void CreateGrid(_GameData& puzzle);
    void SetupFTUEAnimations();
    void PlayFTUEAnimations();
    // Positions of the tiles spelling the first unfound word, when it has exactly count letters.
    bool GetFTUEWordsLocations(engine::Vec2* points, int count);

    // --- touch ---
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void ExecuteTouchCancelled();
    void ResetTileFrame(bool unused);
    // Forgets the swipe's picks (the tiles keep their look) and drops the line's segments.
    void ResetData();
    // Gives every picked tile its unpicked look and record; the list of picked tiles stays.
    void ResetTileNormalGrid();
    // A flag of the word book's feed that the circle keeps for its holder; the circle itself never reads it.
    void SetMoreWordsInBook() { _moreWordsInBook = true; }
    void ResetMoreWordsInBook() { _moreWordsInBook = false; }
    bool AreMoreWordsInBook() const { return _moreWordsInBook; }

    // --- events ---
    void OnShuffleBoardLetters(EventShuffleBoardLetters* event);
    void OnScheduleShuffleBoard(float dt);
    void OnWordRevealTileRack(EventWordFoundInTileRack* event);

    // --- matching ---
    bool WordMatchedInGridSelection(const engine::Vector<engine::Sprite*>& pickedTiles, int32_t& wordIndex,
                                    bool& alreadyFound, bool& isBonus, bool& bonusAlreadyFound, std::string& word);
    void AnimateWordTilesToTileRack(int32_t wordIndex);
    void onPlayMovedTiles(engine::Node* node);
    void AnimateBonusWordTilesToBonusVault(const std::string& word);
    void onPlayedAnimationBonusWordFound(engine::Node* node);
    // Writes the bonus words found so far; the newly found one is named on the log once it is stored.
    void CommitRevealedBonusWords(const std::string& newWord);
    void CheckForAdjacentWords(float dt);
    void MovetoNextGameSubLevel(float dt);
    void LoadRevealedWords(_GameData& puzzle);
    void ProcessBookViewList(_GameData& puzzle);
    void AddFoundWordToDictionary(const std::string& word);
    int32_t GetRevealedBonusWordsCount() const;
    std::map<std::string, bool> GetRevealedBonusWords() const;

    // --- state the game screen reads ---
    // The last word is found: touches are refused and the completion event is pending or fired.
    bool IsGameGridComplete() const { return _complete; }
    // The completion timer runs: the solved puzzle waits for its result.
    bool IsWaitingForResult() const;
    bool IsPaused() const { return _paused; }
    bool IsSwiping() const { return _currentTouch != nullptr; }
    int32_t GetBonusTilesInFlight() const { return _bonusTilesInFlight; }
    int32_t GetShuffleStep() const { return _shuffleStep; }
    int32_t getFoundCount() const { return _foundCount; }
    int32_t getLetterCount() const { return _letterCount; }
    const std::map<std::string, bool>& getFoundWords() const { return _foundWords; }
    const engine::Vector<engine::Sprite*>& getTiles() const { return _tiles; }
    const engine::Vector<engine::Sprite*>& getPickedTiles() const { return _pickedTiles; }
    const std::map<int32_t, engine::Vec2>& getHomeSlots() const { return _homeSlots; }
    engine::Sprite* getTileForLetterIndex(int32_t index) const;
    engine::Sprite* getHand() const { return _hand; }
    bool IsHandActive() const { return _handActive; }
    LineContainer* getLine() const { return _line; }
    const _GameData& getPuzzle() const { return _puzzle; }

private:
    void PickTile(engine::Sprite* tile);
    void UnpickTile(engine::Sprite* tile);
    void CompletePuzzle();
    void EndSwipe(bool wrongWord);
    void DropBonusFlights();
    void ReleaseCurrentTouch();
    bool TouchHitsTile(engine::Touch* touch, engine::Sprite* tile) const;
    const int32_t* ShuffleRow(int32_t row) const;

    TileRack* _board = nullptr;
    std::map<int32_t, engine::Vec2> _homeSlots;
    std::map<int32_t, engine::Sprite*> _tilesByLetter;
    std::map<std::string, bool> _foundWords;
    int32_t _shuffleStep = 0;
    int32_t _letterCount = 0;
    const int32_t* _shuffleTable = nullptr;  // n rows of n entries
    int32_t _foundCount = 0;
    int32_t _pickedCount = 0;
    int32_t _lastOrder = 0;
    bool _paused = false;
    float _height = 0;
    float _width = 0;
    engine::Touch* _currentTouch = nullptr;
    _GameData _puzzle;
    engine::Vector<engine::Sprite*> _tiles;
    engine::Vector<engine::Sprite*> _pickedTiles;
    engine::Sprite* _hand = nullptr;
    engine::Sprite* _circleBackground = nullptr;
    LineContainer* _line = nullptr;
    engine::Color3B _tileColor{255, 255, 255};
    engine::Color3B _pickedColor{0, 0, 255};
    engine::Color3B _letterColor{255, 255, 255};
    bool _bookAnnounced = false;
    bool _complete = false;
    bool _handActive = false;
    bool _moreWordsInBook = false;
    int32_t _bonusTilesInFlight = 0;
    // The tiles of every bonus flight, keyed by its last tile (the one whose landing ends the flight).
    std::map<engine::Node*, engine::Vector<engine::Sprite*>> _bonusFlights;
    engine::Vec2 _vaultOffset;
    engine::EventListenerTouchOneByOne* _listener = nullptr;
};
