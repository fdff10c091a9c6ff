#pragma once
// The result screen (view 24), shown after every solved puzzle. Three presentations, each one timed sequence on
// the score panel: a newly solved childlevel (the points count up, the progress in the sublevel moves one step,
// a rating word), a replayed childlevel ("Already Done") and the daily puzzle. Its last steps credit the
// bonus-word coins, open the reward box of a finished sublevel, feed the quests, play an interstitial on its
// cadence and lead on to the next puzzle, the sublevel page or the badges screen.
#include <string>
#include <vector>

#include "core/BaseView.h"
#include "engine/base/Types.h"

namespace engine {
class Label;
class Node;
class ParticleSystemQuad;
class Sprite;
}  // namespace engine

class CustomSlider;
class GameLevelSubCompletedController;
class GameLevelSubCompletedModel;

class GameLevelSubCompletedView : public BaseView {
public:
    GameLevelSubCompletedView();
    ~GameLevelSubCompletedView() override;

    bool init() override;
    void LoadDataInUI() override;
    void AnimateUIElements() override;
    // The pop-in's sound as an element starts to grow.
    void PlayPopupSound(engine::Node* node);
    void UnLoadUITasks() override;
    // Nothing leaves this screen but its own exits (Back does nothing here), and the steps of an exit that
    // were armed before the switch (the wait for an interstitial, the move on) must still run after it.
    bool KeepsTasksWhenLeft() const override { return true; }

    bool CleanGameLevelSubCompletedView() { return true; }
    bool LoadGameLevelSubCompletedView();
    bool LoadGameLevelSubAlreadyCompletedView();
    bool LoadDailyPuzzleCompletedView();
    void LoadCurrSublevelImageData(int childlevel, bool unused, bool alreadyDone);
    void LoadCurrDailyPuzzleImageData(bool alreadyDone);
    // The next rating word for the stars (the words rotate from one result to the next).
    std::string GetJobCompleteMessage(int stars);

    // Steps of the presentation sequences.
    void onIncrementPointWonUI(engine::Node* sender);
    void IncrementScorePointsInFractions(float);
    void onIncrementProgressUI(engine::Node* sender);
    void onStartParticleEffect(engine::Node* sender);
    void onCompleteParticleEffect(engine::Node* sender);

    // Bonus-word coins.
    void AnimateBonusCoinMove(float);
    void OnIncrementBonusWordsCoins(engine::Node* sender);

    // The reward box of a finished sublevel.
    void onStartRewardBoxAnimation(engine::Node* sender);
    void ShowAndAnimate(engine::Sprite* bottom, engine::Sprite* lid);
    void onStartBoxTopMovement(engine::Node* sender);
    void onStartRewardAnimation(engine::Node* sender);
    void OnPlayShowReward(engine::Node* sender);
    void onMoveRewardInForegroundAnimation(engine::Node* sender);
    void onMoveCoinDownAndShowReward(engine::Node* sender);
    void onMoveRewardToBasket(engine::Node* sender);
    void onPlayRewardDrop(engine::Node* sender);
    void onCleanupAndCloseAnimationReward(engine::Node* sender);
    void GrantRewardInDB();
    void ShowRewards(bool show);
    void ResetRewardAnimBoxes();

    // Quest credit.
    void onMarkLevelSublevelComplete(engine::Node* sender);
    void onMarkDailyPuzzleComplete(engine::Node* sender);

    // The way out.
    void onLevelSublevelAnimationDone(engine::Node* sender);
    void onCompletedLevelSublevelAnimationDone(engine::Node* sender);
    void onMovetoBadgeScreen(engine::Node* sender);
    void WaitForVideoAdOnLevelSublevel(float);
    void WaitForVideoAdOnDailyChallenge(float);
    void MovetoNextGameSubLevel(float);
    void MovetoNextAlreadyCompleteGameSubLevel(float);
    void MovetoGameLaunchMenu(float);
    void SwitchToSublevelForPlaceOpen();

    // Kept for the screen's buttons, which the game does not show.
    void PrecomputeMainAnimationWaitTime();
    void ScaleDownAnimationElements();
    void menuCallbackBlank(engine::Ref*) {}
    void menuCallbackRightNav(engine::Ref*) {}
    void menuCallbackLeftNav(engine::Ref*);
    void onCompletedDailyPuzzleAnimationDone(engine::Node* sender);

    GameLevelSubCompletedController* getController() const { return controller; }
    GameLevelSubCompletedModel* getModel() const { return model; }
    engine::Sprite* getScorePanel() const { return scorePanel; }
    engine::Label* getRatingLabel() const { return ratingLabel; }
    engine::Label* getScoreLabel() const { return scoreLabel; }
    engine::Label* getTitleLabel() const { return titleLabel; }
    engine::Label* getProgressLabel() const { return progressLabel; }
    engine::Label* getCoinLabel() const { return coinLabel; }
    engine::Label* getRewardAmountLabel() const { return rewardAmountLabel; }
    CustomSlider* getProgressBar() const { return progressBar; }
    engine::Sprite* getRewardIcon() const { return rewardIcon; }
    engine::Sprite* getBoxBottom() const { return boxBottom; }
    engine::Sprite* getBoxLid() const { return boxLid; }
    engine::Sprite* getRewardPicture() const { return rewardPicture; }
    engine::Node* getCoinCounter() const { return coinCounter; }
    engine::ParticleSystemQuad* getPetalBurst() const { return petalBurst; }
    const std::vector<engine::Node*>& getPopInElements() const { return popInElements; }
    engine::Vec2 getCoinCounterPoint() const { return coinCounterPoint; }
    engine::Vec2 getBonusCoinStart() const { return bonusCoinStart; }
    int getExitMode() const { return exitMode; }
    int getRewardCoins() const { return rewardCoins; }
    int getBonusWordCount() const { return bonusWordCount; }
    int getCoinsAtLoad() const { return coinsAtLoad; }
    int getFeatherIndex() const { return featherIndex; }

    // Tag of the reward coins dropped into the coin counter.
    static constexpr int kDroppedRewardTag = 6;

private:
    // Builds one label in the screen's text style.
    engine::Label* makeLabel(const std::string& text, const std::string& font, float size, bool bold, bool outline);
    // Shows the balance on the coin counter; true (with the balance) when it could be read.
    bool readCoins(int& coins);
    // Points of the player after this puzzle, and the count-up values derived from them.
    void prepareCountUp();
    void setProgress(int done, int total);
    // The panel's sequence of a result already solved before: no count-up, the burst after `wait`, then the way on.
    void runAlreadyDoneSequence(float wait);

    GameLevelSubCompletedController* controller = nullptr;
    GameLevelSubCompletedModel* model = nullptr;
    engine::Sprite* scorePanel = nullptr;
    engine::Sprite* scorePanelSpinner = nullptr;
    engine::Label* ratingLabel = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::ParticleSystemQuad* petalBurst = nullptr;
    std::vector<std::string> ratingWords1;
    int ratingWordIndex1 = 0;
    std::vector<std::string> ratingWords2;
    int ratingWordIndex2 = 0;
    std::vector<std::string> ratingWords3;
    int ratingWordIndex3 = 0;
    int totalPoints = 0;
    int startPoints = 0;
    int addedPoints = 0;
    int shownPoints = 0;
    int countUpSteps = 0;
    int countUpIncrement = 0;
    float countUpInterval = 0.1f;
    int bonusWordCount = 0;
    int bonusCoinsLaunched = 0;
    int bonusCoinsLanded = 0;
    CustomSlider* progressBar = nullptr;
    engine::Label* progressLabel = nullptr;
    int childlevelsInSublevel = 0;
    int childlevelPosition = 0;
    int rewardCoins = 0;
    engine::Sprite* rewardIcon = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Node* coinCounter = nullptr;

    // The reward box.
    engine::Sprite* boxBottom = nullptr;
    engine::Sprite* boxLid = nullptr;
    engine::Sprite* rewardPicture = nullptr;
    engine::Sprite* rewardCoinPicture = nullptr;  // what rewardPicture is during a level result
    engine::Label* rewardAmountLabel = nullptr;
    engine::Sprite* animatingLid = nullptr;
    engine::Sprite* animatingBottom = nullptr;
    engine::Vec2 boxHome;
    engine::Vec2 rewardHome;
    engine::Vec2 rewardRisePoint;
    engine::Vec2 rewardShowPoint;
    engine::Vec2 coinCounterPoint;
    engine::Vec2 bonusCoinStart;
    int droppedRewardCoins = 0;

    int coinsAtLoad = 0;
    std::vector<engine::Node*> popInElements;
    float popInTotal = 0;
    int exitMode = 1;
    int featherIndex = 1;
};
