#pragma once
// The game screen (view 20): the crossword board, the letter circle and the letter strip, with the top bar
// (back, title, word book, settings), the two button columns (shuffle, bomb, rocket, bonus vault; hint, arrow,
// free coins), the coin balance, the arrow's blocker, the rocket's flight and the word-found banner. It reacts
// to the events the circle and the board fire while a puzzle is played, runs the four boosters and counts the
// word streak. One instance for the whole run, reused for every puzzle.
#include <string>
#include <vector>

#include "core/BaseView.h"

class GameController;
class GameModel;
class GameGrid;
class TileRack;
class LetterRack;
class EventRefreshGameGrid;
class EventGameGridComplete;
class EventBannerAdAvailable;
class EventArrowFoundLetter;
class EventResetGameIAPFlags;
class EventGameViewShowDict;
class EventWordFoundInTileRack;
class EventWordFoundInGameGrid;
class EventBonusWordFoundInGameGrid;
class EventBonusWordAlreadyFoundInGameGrid;
class EventWordAlreadyFoundInGameGrid;
class EventEconomyChanged;

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Menu;
class MenuItem;
class Node;
class ParticleSystemQuad;
class Ref;
class Sprite;
}  // namespace engine

// The board of the game screen once it is placed; the arrow blocker's touch test reads it.
extern TileRack* globptrtileRack;

class GameView : public BaseView {
public:
    // Child tags of the screen's nodes (tests and input scripts find them by these).
    enum Tag {
        kTagTopBar = 101,
        kTagTitle = 102,
        kTagBoard = 103,
        kTagCircle = 104,
        kTagStrip = 105,
        kTagLeftColumn = 106,
        kTagRightColumn = 107,
        kTagCoins = 108,
        kTagArrowBlocker = 109,
        kTagRocket = 110,
        kTagRocketBurst = 111,
        kTagBanner = 112,
        // Items of the top bar and the columns, on their menus.
        kTagBack = 121,
        kTagBook = 122,
        kTagSettings = 123,
        kTagShuffle = 124,
        kTagBomb = 125,
        kTagRocketButton = 126,
        kTagBonusVault = 127,
        kTagHint = 128,
        kTagArrow = 129,
        kTagEarnCoins = 130,
        // On a booster or vault picture: the count badge, its label on it.
        kTagCountBadge = 140,
        kTagCountLabel = 141,
        // On the coin plate and on the blocker.
        kTagCoinsLabel = 142,
        kTagCoinIcon = 143,
        kTagBlockerText = 144,
        kTagBannerLabel = 145,
    };

    GameView();
    ~GameView() override;

    bool init() override;
    void Initialize() override;
    void Cleanup() override;
    void LoadDataInUI() override;
    void UpdateDataInUI() override;
    void AnimateUIElements() override;
    void UnLoadUITasks() override;

    // Puzzle loading (the controller).
    bool CleanGameView();
    bool LoadGameView();
    // Booster counts and coins only: what a balance change may touch on any screen.
    void RefreshEconomyValues();

    // Event handlers.
    void OnRefreshGameGrid(EventRefreshGameGrid* event);
    void OnGameGridComplete(EventGameGridComplete* event);
    void OnBannerAdAvailable(EventBannerAdAvailable* event);
    void OnArrowFoundLetter(EventArrowFoundLetter* event);
    void OnResetIAPFlags(EventResetGameIAPFlags* event);
    void OnShowDictionary(EventGameViewShowDict* event);
    void OnWordRevealTileRack(EventWordFoundInTileRack* event);
    void OnMatchedGameGridWord(EventWordFoundInGameGrid* event);
    void OnMatchedBonusGameGridWord(EventBonusWordFoundInGameGrid* event);
    void OnAlreadyMatchedBonusGameGridWord(EventBonusWordAlreadyFoundInGameGrid* event);
    void OnAlreadyMatchedGameGridWord(EventWordAlreadyFoundInGameGrid* event);
    void OnEconomyChanged(EventEconomyChanged* event);

    // Buttons.
    void menuCallbackOnBack(engine::Ref* sender);
    void menuCallbackSettings(engine::Ref* sender);
    void menuCallbackUseBook(engine::Ref* sender);
    void menuCallbackBlank(engine::Ref* sender);
    void menuCallbackShuffle(engine::Ref* sender);
    void menuCallbackUseHint(engine::Ref* sender);
    void menuCallbackUseArrow(engine::Ref* sender);
    void menuCallbackUseBomb(engine::Ref* sender);
    void menuCallbackUseRocket(engine::Ref* sender);
    void menuCallbackBonusVault(engine::Ref* sender);
    void menuCallbackEarnCoins(engine::Ref* sender);

    // The rocket's flight.
    void PlayRocketAnimation();
    void onPeformRocketIAPAction();
    void OnTimerRocketRevealWord(float dt);

    // Word-found feedback.
    void ShowWordFoundAppreciation(float dt);
    void OnPlayLevelDoneMessage();
    void OnPlayLevelDone(float dt);
    void OnShowRatingPopup(float dt);

    // Operations nothing in the game reaches.
    void ResetIAPProcessingFlags(bool on);
    void OnGameLevelCompleteFound();
    void OnGameWordFound(int wordIndex);
    void MoveWordCoinsToBasket(int wordIndex);
    // A row of three pictures with a tenth of a picture between them, added to the screen at (x, y).
    engine::Menu* CreateRowForGameBoard(float x, float y, const std::string& picture);
    void menuCallbackWatchVideo(engine::Ref* sender);
    void menuCallbackShowTutorial(engine::Ref* sender);
    void menuCallbackLeftNav(engine::Ref* sender);
    void menuCallbackRightNav(engine::Ref* sender);
    // Lays the current puzzle out afresh on the circle and the board, keeping the word book.
    void menuCallbackResetGrid(engine::Ref* sender);
    void menuCallbackUseWheel(engine::Ref* sender);
    void OnShowATTForiOS();
    // Remembers that the player was asked, then asks for notifications (popup 26).
    void OnShowNotificationEnablePopup();

    // Sharing the board as a picture: the share button captures the screen 0.5 s after its tap into the first
    // free "GameGrid%d.png" of the writable directory and hands the file on as the latest board snapshot.
    // The screen builds no share button of its own; a layout that wants one attaches it here.
    void AttachShareButton(engine::MenuItem* button) { shareButton = button; }
    void menuCallbackShare(engine::Ref* sender);
    void onTakeScreenshot(float dt);
    void afterScreenShotCaptured(bool ok, const std::string& path);
    const std::string& GetScreenshotPath() const { return screenshotPath; }

    // State.
    GameController* getController() const { return controller; }
    GameModel* getModel() const { return model; }
    GameGrid* getGameGrid() const { return gameGrid; }
    TileRack* getTileRack() const { return tileRack; }
    LetterRack* getLetterRack() const { return letterRack; }
    bool IsPlaying() const { return isPlaying; }
    // Any of the four booster flags.
    bool IsBoosterBusy() const { return hintBusy || arrowBusy || bombBusy || rocketBusy; }
    bool IsHintBusy() const { return hintBusy; }
    bool IsArrowBusy() const { return arrowBusy; }
    bool IsBombBusy() const { return bombBusy; }
    bool IsRocketBusy() const { return rocketBusy; }
    int GetWordStreak() const { return wordStreak; }
    const std::vector<std::string>& GetAppreciationWords() const { return appreciationWords; }
    engine::Sprite* getArrowBlocker() const { return arrowBlocker; }
    engine::EventListenerTouchOneByOne* getBlockerListener() const { return blockerListener; }
    engine::Sprite* getRocketSprite() const { return rocketSprite; }
    engine::Sprite* getAppreciationBanner() const { return appreciationBanner; }
    engine::Label* getAppreciationLabel() const { return appreciationLabel; }
    engine::Sprite* getBookButtonImage() const { return bookButtonImage; }
    engine::Sprite* getBonusVaultImage() const { return bonusVaultImage; }
    engine::Label* getTitleLabel() const { return titleLabel; }
    engine::Label* getCoinsLabel() const { return coinsLabel; }
    engine::Label* getHintCountLabel() const { return hintCountLabel; }
    engine::Label* getArrowCountLabel() const { return arrowCountLabel; }
    engine::Label* getBombCountLabel() const { return bombCountLabel; }
    engine::Label* getRocketCountLabel() const { return rocketCountLabel; }
    engine::Label* getBonusCountLabel() const { return bonusCountLabel; }

private:
    // Sets the four booster flags together and tells the back key.
    void SetBoosterFlags(bool on);
    // The back key stays on the screen while a booster runs or the solved puzzle waits for its result.
    void PublishBusyState();
    void ArmWordFoundAppreciation();
    void FitCoinsLabel();
    // Puzzle id and daily flag of the boosters' payments and analytics.
    void BoosterPuzzle(int& puzzleId, int& daily);
    // The steps every booster shares: the busy and playing tests, the payment and the broken streak; false when
    // the booster does not run.
    bool StartBooster(int kind);

    GameController* controller = nullptr;
    GameModel* model = nullptr;
    GameGrid* gameGrid = nullptr;
    TileRack* tileRack = nullptr;
    LetterRack* letterRack = nullptr;
    engine::Node* pulseNode = nullptr;
    engine::Node* refreshButton = nullptr;
    engine::Sprite* arrowBlocker = nullptr;
    engine::EventListenerTouchOneByOne* blockerListener = nullptr;
    engine::Sprite* rocketSprite = nullptr;
    engine::ParticleSystemQuad* rocketTrail = nullptr;
    engine::ParticleSystemQuad* rocketBurst = nullptr;
    engine::MenuItem* shareButton = nullptr;
    engine::Sprite* bookButtonImage = nullptr;
    engine::Label* hintCountLabel = nullptr;
    engine::Label* rocketCountLabel = nullptr;
    engine::Label* bombCountLabel = nullptr;
    engine::Label* arrowCountLabel = nullptr;
    engine::Label* bonusCountLabel = nullptr;
    engine::Label* coinsLabel = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Sprite* appreciationBanner = nullptr;
    engine::Label* appreciationLabel = nullptr;
    std::string screenshotPath;
    bool hintBusy = false;
    bool arrowBusy = false;
    bool bombBusy = false;
    bool rocketBusy = false;
    bool isPlaying = true;
    int wordStreak = 0;
    std::vector<std::string> appreciationWords;
    engine::Sprite* bonusVaultImage = nullptr;
};
