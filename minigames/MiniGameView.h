#pragma once
// The screen that both mini-games share: a question with options, rounds of 2, 4 and then 8 right answers
// winning 1, 2 and then 3 hearts, a heart lost for every wrong answer, and the hand-over to the main menu and
// the hearts popup when the hearts run out. Each game adds its question source and options area.
//
// The steps of an answer are one-shot timers and actions on the view: leaving the screen does not cancel them,
// so they run to their end on the hidden screen (only the reward card's flight stops when the screen is left).
#include <string>
#include <vector>

#include "core/BaseView.h"

namespace engine {
class Action;
class Label;
class Menu;
class MenuItemSprite;
class ParticleSystemQuad;
class Sprite;
}  // namespace engine

class CustomSlider;
class EventEconomyChanged;

class MiniGameView : public BaseView {
public:
    MiniGameView();
    ~MiniGameView() override;

    bool init() override;
    void LoadDataInUI() override;
    void AnimateUIElements() override {}
    void UnLoadUITasks() override;

    void OnEconomyChanged(EventEconomyChanged* event);

    void menuCallbackOnBack(engine::Ref*);
    void menuCallbackSettings(engine::Ref*);
    void menuCallbackCoinShop(engine::Ref*);
    void menuCallbackBlank(engine::Ref*) {}
    void menuCallbackLeftNav(engine::Ref*) {}
    void menuCallbackRightNav(engine::Ref*);
    void menuCallbackOption1(engine::Ref*) { chooseOption(0); }
    void menuCallbackOption2(engine::Ref*) { chooseOption(1); }
    void menuCallbackOption3(engine::Ref*) { chooseOption(2); }
    void menuCallbackOption4(engine::Ref*) { chooseOption(3); }
    void menuCallbackOption5(engine::Ref*) { chooseOption(4); }

    void ProcessChoosenGuess(int position);
    void PerformStreakStorySetup();
    // The next question of the game's source.
    virtual void GetNextWordAndSetupPlay() = 0;
    void PlayCorrectGuessWordEffect();
    void ProcessNextGuessStep(float);
    void ShowErrorByBlinkingOption(float);
    // Tints the right option green with the already-found sound, or white again.
    virtual void ShowErrorByBlinkingOff() = 0;
    virtual void ShowErrorByBlinkingOn() = 0;
    void ProceedAfterShowError();
    void ReduceHeartCountAndShowEffect(float);
    void OnShowHeartBurst();
    void OnAfterShowHeartBurst();
    void GrantGuessStoryReward(float);
    void onRewardMoveToCard();
    void StartNextGuessStep(float);
    void WaitForVideoAdOnGuessLevel(float);
    // Hides the options area whatever its argument; nothing calls it.
    void ShowHideMenuOptions(bool) { hideOptionsArea(); }
    // A centred option label on an option button.
    engine::Label* AddLabelControl(engine::MenuItemSprite* button, float fontSize);

    // State read by tests and the options areas.
    int getCachedHearts() const { return _cachedHearts; }
    int getRoundNumber() const { return _roundNumber; }
    int getNeeded() const { return _needed; }
    int getReward() const { return _reward; }
    int getCorrectCount() const { return _correctCount; }
    int getAnswerPosition() const { return _answerPosition; }
    const std::string& getAnswer() const { return _answer; }
    const std::vector<std::string>& getOptions() const { return _options; }
    int getAnswers() const { return _answers; }
    bool isBusy() const { return _busy; }
    CustomSlider* getProgressBar() const { return _progressBar; }
    engine::Label* getEncouragementLabel() const { return _encouragement; }
    engine::Label* getAnswerLabel() const { return _answerLabel; }
    engine::Label* getTitleLabel() const { return _title; }
    engine::Label* getHeartCountLabel() const { return _heartCount; }
    engine::Label* getRewardLabel() const { return _rewardLabel; }
    engine::Sprite* getRewardCard() const { return _rewardCard; }
    engine::Sprite* getLogo() const { return _logo; }
    engine::Menu* getTopBar() const { return _topBar; }
    engine::Menu* getHeartBox() const { return _heartBox; }
    // The option buttons now shown, in order.
    virtual std::vector<engine::MenuItemSprite*> getShownOptions() const = 0;

protected:
    virtual const char* titleText() const = 0;
    // The answer label's font size for the height b of "Back.png".
    virtual float answerLabelSize(float backHeight) const = 0;
    // Builds the game area and the options menus (sizes from the shared layout).
    virtual bool buildGameArea() = 0;
    virtual void reInitQuestionSource() = 0;
    virtual void hideOptionsArea() = 0;

    // Shared end of a question's set-up: busy and last correct cleared, the reward card at home and shown.
    void beginQuestion();
    void endQuestionSetup();
    // Writes the options on labels and finds the answer's position (the first byte-equal option).
    void placeAnswer();
    // Tints an option button.
    static void tint(engine::MenuItemSprite* button, bool white);
    engine::MenuItemSprite* makeOptionButton(const char* picture, int position);
    // Stacks a menu's option buttons (height p each, padding 0.1 p) at its preferred centre height, kept
    // between `top` and `bottom`: moved when it would cross one, with less padding when the room is short.
    static void fitMenu(engine::Menu* menu, int count, float p, float top, float bottom);
    // The least height a stack of option buttons can take.
    static float leastMenuHeight(int count, float p) { return count * p; }
    // The top edge of the heart box, and the gap kept between stacked elements.
    float heartBoxTop() const { return _heartBoxPlace.y + _heartBoxHeight / 2; }
    float gap() const { return 0.05f * _back; }

    // Layout values of the screen (design size W x H, "Back.png" height b, and the layout class's insets).
    float _width = 0, _height = 0, _back = 0;
    float _sideInset = 0, _topInset = 0, _extraDrop = 0, _spacerFactor = 1, _barLift = 0;
    engine::Vec2 _heartBoxPlace;
    engine::Vec2 _barPlace;
    float _barHeight = 0;
    float _heartBoxHeight = 0;

    int _cachedHearts = 0;
    int _roundNumber = 0;
    int _needed = 0;
    int _reward = 0;
    float _step = 0;
    int _correctCount = 0;
    bool _lastCorrect = false;
    int _answerPosition = -1;
    std::string _answer;
    std::vector<std::string> _options;
    int _encouragementIndex = 0;
    int _answers = 0;
    int _featherIndex = 1;
    bool _busy = false;

private:
    void chooseOption(int position);
    void refreshHearts();

    engine::Sprite* _logo = nullptr;
    engine::Menu* _topBar = nullptr;
    engine::Menu* _heartBox = nullptr;
    engine::Label* _heartCount = nullptr;
    engine::Sprite* _heartIcon = nullptr;
    engine::ParticleSystemQuad* _heartBurst = nullptr;
    engine::Label* _title = nullptr;
    CustomSlider* _progressBar = nullptr;
    engine::Sprite* _rewardCard = nullptr;
    engine::ParticleSystemQuad* _shine = nullptr;
    engine::Label* _rewardLabel = nullptr;
    engine::Label* _encouragement = nullptr;
    engine::ParticleSystemQuad* _petals = nullptr;
    engine::Label* _answerLabel = nullptr;
    engine::Vec2 _cardHome;
    engine::Action* _pulse = nullptr;  // retained; each opening runs a copy
};
