#include "play/GameGrid.h"

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "play/LineContainer.h"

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

GameGrid* GameGrid::create() { return engine::createAndInit<GameGrid>(); }
GameGrid::GameGrid() = default;
GameGrid::~GameGrid() = default;
bool GameGrid::init() { return BaseView::init(); }
void GameGrid::AnimateUIElements() {}
void GameGrid::PauseResumeEventLoop(bool paused) { _paused = paused; }
void GameGrid::InitializeGameGrid(float width, float height, TileRack* board) {
    _width = width;
    _height = height;
    _board = board;
}
bool GameGrid::CleanGameGrid(bool) { return true; }
bool GameGrid::LoadGameGrid(_GameData& puzzle, bool) {
    _puzzle = puzzle;
    return true;
}
void GameGrid::LayoutGridData(_GameData&) {}
void GameGrid::SetupFTUEAnimations() {}
void GameGrid::PlayFTUEAnimations() {}
bool GameGrid::GetFTUEWordsLocations(engine::Vec2*, int) { return false; }
bool GameGrid::onTouchBegan(engine::Touch*, engine::Event*) { return false; }
void GameGrid::onTouchMoved(engine::Touch*, engine::Event*) {}
void GameGrid::onTouchEnded(engine::Touch*, engine::Event*) {}
void GameGrid::onTouchCancelled(engine::Touch*, engine::Event*) {}
void GameGrid::ExecuteTouchCancelled() {}
void GameGrid::ResetTileFrame(bool) {}
void GameGrid::OnShuffleBoardLetters(EventShuffleBoardLetters*) {}
void GameGrid::OnScheduleShuffleBoard(float) {}
void GameGrid::OnWordRevealTileRack(EventWordFoundInTileRack*) {}
bool GameGrid::WordMatchedInGridSelection(const engine::Vector<engine::Sprite*>&, int32_t&, bool&, bool&, bool&,
                                          std::string&) {
    return false;
}
void GameGrid::AnimateWordTilesToTileRack(int32_t) {}
void GameGrid::onPlayMovedTiles(engine::Node*) {}
void GameGrid::AnimateBonusWordTilesToBonusVault(const std::string&) {}
void GameGrid::onPlayedAnimationBonusWordFound(engine::Node*) {}
void GameGrid::CommitRevealedBonusWords() {}
void GameGrid::CheckForAdjacentWords(float) {}
void GameGrid::MovetoNextGameSubLevel(float) {}
void GameGrid::LoadRevealedWords(_GameData&) {}
void GameGrid::ProcessBookViewList(_GameData&) {}
void GameGrid::AddFoundWordToDictionary(const std::string&) {}
int32_t GameGrid::GetRevealedBonusWordsCount() const { return static_cast<int32_t>(_puzzle.foundBonusWords.size()); }
std::map<std::string, bool> GameGrid::GetRevealedBonusWords() const { return _puzzle.foundBonusWords; }
bool GameGrid::IsWaitingForResult() const { return false; }
engine::Sprite* GameGrid::getTileForLetterIndex(int32_t) const { return nullptr; }
void GameGrid::PickTile(engine::Sprite*) {}
void GameGrid::UnpickTile(engine::Sprite*) {}
void GameGrid::CompletePuzzle() {}
void GameGrid::EndSwipe(bool) {}
bool GameGrid::TouchHitsTile(engine::Touch*, engine::Sprite*) const { return false; }
const int32_t* GameGrid::ShuffleRow(int32_t) const { return nullptr; }
