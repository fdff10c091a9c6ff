/*
 * Builds the screen shared by the word games and drives a round as a chain of timed steps. A
 * derived class supplies the game area and the questions; a tap enters through chooseOption, is
 * judged in ProcessChoosenGuess, and then passes through scheduled callbacks that show the result,
 * move the progress bar, give or take hearts and ask for the next question. _busy blocks further
 * taps until that question begins. Heart changes come back as economy events, which refresh the
 * cached count that decides whether play goes on.
 */
#include "minigames/MiniGameView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/AudioManager.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomSlider.h"
#include "core/EventManager.h"
#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "data/DBRecords.h"
#include "data/EconomyManager.h"
#include "data/EventEconomyChanged.h"
#include "data/LocalDBManager.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "minigames/FreeHeartManager.h"
#include "minigames/MiniGameRandom.h"
#include "services/AdManager.h"
#include "services/FirebaseEventsManager.h"

namespace {

const char* const kEncouragements[] = {"Well Done!", "Congratulation!", "Marvelous!", "Splendid!", "Fabulous!"};
constexpr int kEncouragementCount = 5;
const engine::Color3B kBarColour(192, 124, 51);
const engine::Color3B kGreen(0, 255, 0);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color4B kBlack(0, 0, 0, 255);
const char* const kGameTitle = "Guess Word";

engine::Label* makeText(const std::string& text, float size, bool styled) {
    engine::Label* label = engine::Label::createWithTTF(text, FontManager::getGridFontName(), size);
    if (!label) return nullptr;
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    if (styled) {
        label->enableBold();
        label->enableOutline(kBlack, 2);
    }
    return label;
}

// A plain, silent menu item of the given size that shows nothing.
engine::MenuItemSprite* makeSpacer(float width, float height, const engine::MenuItem::ccMenuCallback& callback) {
    engine::Sprite* gap = engine::Sprite::create();
    if (!gap) return nullptr;
    gap->setTextureRect(engine::Rect(0, 0, width, height));
    gap->setOpacity(0);
    return engine::MenuItemSprite::create(gap, gap, callback);
}

// A new effect is stopped at once, so it shows no burst until resetSystem starts it. The result is
// null when the file can't be loaded, and the callers then do without the effect.
engine::ParticleSystemQuad* makeStoppedEffect(const char* file) {
    engine::ParticleSystemQuad* effect = engine::ParticleSystemQuad::create(file);
    if (effect) effect->stopSystem();
    return effect;
}

}  // namespace

MiniGameView::MiniGameView() { EventManager::RegisterForEvent(this, &MiniGameView::OnEconomyChanged); }

// The handler registered in the constructor must be removed here, or a later economy event would
// reach a destroyed view. The release balances the retain of _pulse in init.
MiniGameView::~MiniGameView() {
    EventManager::UnRegisterForEvent(this, &MiniGameView::OnEconomyChanged);
    if (_pulse) _pulse->release();
}

bool MiniGameView::init() {
    if (!BaseView::init()) return false;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    engine::Size window = engine::Director::getInstance()->getWinSize();
    _width = window.width;
    _height = window.height;
    // At most one branch runs, and the values it does not set keep their defaults. These values
    // must be set before the layout below, which uses them throughout.
    if (settings->IsSSDRes()) {
        _sideInset = 0.08f * _width;
        _topInset = 0.05f * _height;
        _spacerFactor = 0.9f;
    } else if (settings->IsSDRes()) {
        _sideInset = 0.08f * _width;
        _topInset = 0.01f * _height;
        _extraDrop = 0.04f * _height;
        _spacerFactor = 0.9f;
    } else if (settings->IsHDRes()) {
        _barLift = 0.07f * _height;
    }
    const float W = _width, H = _height, ty = _topInset, dy = _extraDrop;

    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 125), W, H)) addChild(dim);

    _logo = engine::Sprite::createWithSpriteFrameName("AppLogo_Small.png");
    engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("Back.png");
    engine::Sprite* gear = engine::Sprite::createWithSpriteFrameName("Settings.png");
    if (!_logo || !back || !gear) return false;
    // The heights of the back button and the logo are the units of the layout: most sizes and
    // offsets below are fractions of them, so the screen scales with its pictures.
    _back = back->getContentSize().height;
    const float b = _back, L = _logo->getContentSize().height;
    float logoY = H - 0.28f * L;
    if (settings->IsMidRes())
        logoY = H - L / 3;
    else if (settings->IsSSDRes() || settings->IsSDRes())
        logoY = H - L / 3 - 1.5f * ty - 0.5f * dy;
    _logo->setPosition(engine::Vec2(W / 2, logoY));
    addChild(_logo);

    auto* backButton = CustomMenuItemSprite::create(back, back, back, [this](engine::Ref* s) { menuCallbackOnBack(s); }, true);
    auto* gearButton =
        CustomMenuItemSprite::create(gear, gear, gear, [this](engine::Ref* s) { menuCallbackSettings(s); }, true);
    auto blank = [this](engine::Ref* s) { menuCallbackBlank(s); };
    engine::MenuItemSprite* leftGap = makeSpacer(0, b, blank);
    // This invisible item pushes the two buttons towards the screen's edges. With W = 1000, b =
    // 100 and a factor of 0.9 it is (1000 - 250) * 0.9 = 675 wide.
    engine::MenuItemSprite* middleGap = makeSpacer((W - 2.5f * b) * _spacerFactor, b, blank);
    if (!backButton || !gearButton || !leftGap || !middleGap) return false;
    _topBar = engine::Menu::create(leftGap, backButton, middleGap, gearButton);
    _topBar->alignItemsHorizontallyWithPadding(5);
    _topBar->setPosition(engine::Vec2(W / 2, H - 0.8f * b - ty));
    addChild(_topBar);

    engine::Sprite* box = engine::Sprite::createWithSpriteFrameName("RoundButtonNoBorder.png");
    engine::Sprite* cart = engine::Sprite::createWithSpriteFrameName("Cart.png");
    _heartIcon = engine::Sprite::createWithSpriteFrameName("Heart.png");
    if (!box || !cart || !_heartIcon) return false;
    const engine::Size boxSize = box->getContentSize();
    const float cartWidth = cart->getContentSize().width;
    auto shop = [this](engine::Ref* s) { menuCallbackCoinShop(s); };
    auto* boxButton = CustomMenuItemSprite::create(box, box, box, shop, true);
    auto* cartButton = CustomMenuItemSprite::create(cart, cart, cart, shop, true);
    if (!boxButton || !cartButton) return false;
    _heartCount = makeText("100", 0.6f * boxSize.height, false);
    if (_heartCount) {
        _heartCount->setPosition(engine::Vec2(0.4f * boxSize.width, boxSize.height / 2));
        boxButton->addChild(_heartCount, 1);
    }
    // With the anchor at the middle of its right edge, the heart ends flush with the box. The
    // burst below is therefore moved left by half the heart's width to sit on the heart's centre.
    _heartIcon->setAnchorPoint(engine::Vec2(1, 0.5f));
    _heartIcon->setPosition(engine::Vec2(boxSize.width, boxSize.height / 2));
    boxButton->addChild(_heartIcon, 1);
    if ((_heartBurst = makeStoppedEffect("particles/smallheartburst.plist"))) {
        _heartBurst->setPosition(
            engine::Vec2(boxSize.width - _heartIcon->getContentSize().width / 2, boxSize.height / 2));
        boxButton->addChild(_heartBurst, 2);
    }
    _heartBox = engine::Menu::create(boxButton, cartButton);
    _heartBox->alignItemsHorizontally();
    // The place is kept in a member because GrantGuessStoryReward uses it as the target of the
    // reward card's flight.
    _heartBoxPlace = engine::Vec2(W - (0.7f * cartWidth + 0.5f * boxSize.width) - 0.5f * _sideInset, 2.4f * b - dy);
    _heartBox->setPosition(_heartBoxPlace);
    _heartBoxHeight = boxSize.height;
    addChild(_heartBox);

    _title = makeText(titleText(), b, true);
    if (!_title) return false;
    const float t = _title->getContentSize().height;
    // The title goes below the logo where the logo's height would reach into it.
    const float gap = 0.05f * b;
    // With H = 1000, b = 100, L = 300, t = 120, no insets and the logo centred at 916, the logo
    // ends at 766. The title then goes to min(800, 766 - 5 - 60) = 701, below the place it would
    // have without the logo.
    const float logoBottom = logoY - L / 2;
    const float titleY = std::min(H - 2 * b - ty - dy, logoBottom - gap - t / 2);
    _title->setPosition(engine::Vec2(W / 2, titleY));
    addChild(_title);

    _progressBar = CustomSlider::create();
    if (!_progressBar) return false;
    using Res = engine::ui::Widget::TextureResType;
    _progressBar->loadBarTexture("SublevelCompleteOuter.png", Res::PLIST);
    _progressBar->loadProgressBarTexture("SublevelCompleteInner.png", Res::PLIST);
    _progressBar->loadSlidBallTextures("", "", "", Res::PLIST);
    _progressBar->setMaxPercent(100);
    // The slider serves as a display only, so the player must not be able to drag it.
    _progressBar->setTouchEnabled(false);
    _progressBar->SetInnerColor(kBarColour);
    const engine::Size bar = _progressBar->getContentSize();
    _barHeight = bar.height;
    _rewardCard = engine::Sprite::createWithSpriteFrameName("GuessReward.png");
    if (!_rewardCard) return false;
    const engine::Size card = _rewardCard->getContentSize();
    // The bar, with the reward card standing above it, stays clear of the title.
    const float cardAboveBar = 0.25f * bar.height + card.height / 2;
    _barPlace = engine::Vec2(W / 2, std::min(H - L - 1.1f * t - 2.5f * ty + _barLift - 2 * dy,
                                             titleY - t / 2 - gap - cardAboveBar));
    _progressBar->setPosition(_barPlace);
    addChild(_progressBar);
    _cardHome = engine::Vec2(bar.width - 0.25f * card.width, 0.75f * bar.height);
    _rewardCard->setPosition(_cardHome);
    _progressBar->addChild(_rewardCard, 2);
    if ((_shine = makeStoppedEffect("particles/Shine.plist"))) {
        _shine->setPosition(engine::Vec2(card.width / 2, card.height / 2));
        _rewardCard->addChild(_shine, 0);
    }
    if ((_rewardLabel = makeText("+1000", 0.5f * b, true))) {
        _rewardLabel->setPosition(engine::Vec2(card.width / 2, card.height / 2));
        _rewardCard->addChild(_rewardLabel, 1);
    }
    _pulse = engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.3f, 0.8f), engine::ScaleTo::create(0.3f, 1.0f)}));
    // Retained because no node runs this action itself: it is a template that LoadDataInUI clones
    // for the card, and it would otherwise be freed by the autorelease pool.
    if (_pulse) _pulse->retain();

    // Called only now because the game area is laid out against the bar's place and the heart box,
    // which must be set by this point. A false result makes the whole init fail.
    if (!buildGameArea()) return false;

    _encouragement = makeText(kEncouragements[1], 1.2f * b, true);
    _answerLabel = makeText("Word : ", answerLabelSize(b), true);
    if (!_encouragement || !_answerLabel) return false;
    const float e = _encouragement->getContentSize().height;
    _encouragement->setPosition(engine::Vec2(W / 2, H / 2 - ty));
    _encouragement->setVisible(false);
    addChild(_encouragement, 2);
    if ((_petals = makeStoppedEffect("particles/PetalBurst.plist"))) {
        _petals->setPosition(_encouragement->getPosition());
        addChild(_petals, 3);
    }
    _answerLabel->setPosition(engine::Vec2(W / 2, H / 2 - e - ty));
    _answerLabel->setVisible(false);
    addChild(_answerLabel, 2);

    setVisible(false);
    return true;
}

void MiniGameView::refreshHearts() {
    if (!_heartCount) return;
    _UserDetails details{};
    // When the record can't be read, the label and _cachedHearts both keep their last values, so
    // they still agree with each other.
    if (!LocalDBManager::getInstance()->getUserDetails(details)) return;
    _heartCount->setString(std::to_string(details.Wheels));
    _cachedHearts = details.Wheels;
}

void MiniGameView::LoadDataInUI() {
    BaseView::LoadDataInUI();
    if (_background) {
        std::string picture = GlobalSettingManager::getInstance()->GetBackgroundImageForView();
        if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picture))
            _background->setTexture(texture);
    }
    LoadBackgroundParticles(0);
    StartBackgroundParticles();
    refreshHearts();
    // The question source is put in a new order before GetNextWordAndSetupPlay below draws the
    // first question from it.
    reInitQuestionSource();
    _correctCount = 0;
    _encouragementIndex = 0;
    // Zero, because PerformStreakStorySetup adds one before it chooses the goal, which makes a
    // fresh visit start in round 1.
    _roundNumber = 0;
    _needed = 0;
    _lastCorrect = false;
    _busy = false;
    PerformStreakStorySetup();
    GetNextWordAndSetupPlay();
    // UnLoadUITasks stops every action on the card, the pulse included, so each load has to start
    // a new clone.
    if (_pulse && _rewardCard) _rewardCard->runAction(_pulse->clone());
    AudioManager::getInstance()->PlayPuzzleTheme(0);
}

void MiniGameView::UnLoadUITasks() {
    // A reward card still in flight stops here, and that round's hearts are not credited.
    if (_rewardCard) _rewardCard->stopAllActions();
}

void MiniGameView::OnEconomyChanged(EventEconomyChanged*) { refreshHearts(); }

void MiniGameView::menuCallbackOnBack(engine::Ref*) { ViewManager::GetInstance()->switchView(VIEW_LAUNCH); }

void MiniGameView::menuCallbackSettings(engine::Ref*) { ViewManager::GetInstance()->showPopupView(POPUP_SETTINGS); }

void MiniGameView::menuCallbackCoinShop(engine::Ref*) { ViewManager::GetInstance()->showPopupView(POPUP_BUY_HEARTS); }

void MiniGameView::menuCallbackRightNav(engine::Ref*) { ViewManager::GetInstance()->switchView(VIEW_SUBLEVEL); }

void MiniGameView::chooseOption(int position) {
    // Taps are ignored from the first choice until beginQuestion clears the flag. Without this, a
    // second tap during the result steps would be counted and would schedule the steps again.
    if (_busy) return;
    ProcessChoosenGuess(position);
    _busy = true;
}

// Starts the next round and resets its progress. Round 1 asks for 2 right answers and pays 1
// heart, round 2 asks for 4 and pays 2, and every later round asks for 8 and pays 3.
void MiniGameView::PerformStreakStorySetup() {
    ++_roundNumber;
    _correctCount = 0;
    if (_roundNumber == 1) {
        _needed = 2;
        _reward = 1;
    } else if (_roundNumber == 2) {
        _needed = 4;
        _reward = 2;
    } else {
        _needed = 8;
        _reward = 3;
    }
    // The bar's share of one right answer, in percent: 50 in round 1, 25 in round 2 and 12.5 from
    // then on.
    _step = 100.0f / static_cast<float>(_needed);
    if (_progressBar) {
        _progressBar->setPercent(0);
        _progressBar->SetInnerColor(kBarColour);
    }
    if (_rewardLabel) {
        char text[16];
        std::snprintf(text, sizeof text, "+%d", _reward);
        _rewardLabel->setString(text);
    }
    if (_shine) _shine->resetSystem();
}

// A derived class calls this before it fills in a question. It unlocks the buttons and drops the
// old options, so that a position left from the last question can't count as right.
void MiniGameView::beginQuestion() {
    _busy = false;
    _lastCorrect = false;
    _options.clear();
    _answerPosition = -1;
}

void MiniGameView::endQuestionSetup() {
    if (_rewardCard) {
        // After a reward the card is hidden and lies at the heart box, so each new question puts
        // it back on the bar.
        _rewardCard->setPosition(_cardHome);
        _rewardCard->setVisible(true);
    }
}

// Shuffles the options and then looks for the answer, as its index is known only afterwards. Of
// two equal options the first is taken, and -1 remains when the answer is not among them.
void MiniGameView::placeAnswer() {
    minigame::uniformShuffle(_options, minigame::optionsGenerator());
    _answerPosition = -1;
    for (std::size_t i = 0; i < _options.size(); ++i)
        if (_options[i] == _answer) {
            _answerPosition = static_cast<int>(i);
            break;
        }
}

// Judges a choice and starts one of two chains. A right one raises the count and leads to
// ProcessNextGuessStep after half a second; a wrong one lowers it and goes through the blinking
// and the loss of a heart before reaching the same step.
void MiniGameView::ProcessChoosenGuess(int position) {
    ++_answers;
    // An option byte-equal to the answer is right too (a swap of two equal letters copies the word).
    const bool right = position == _answerPosition ||
                       (position >= 0 && position < static_cast<int>(_options.size()) && _options[position] == _answer);
    if (right) {
        hideOptionsArea();
        _lastCorrect = true;
        ++_correctCount;
        if (_encouragement) {
            _encouragement->setString(kEncouragements[_encouragementIndex]);
            // The label is shared with "Incorrect!", which gives it a red outline, so the black
            // one has to be set again.
            _encouragement->enableOutline(kBlack, 2);
            _encouragement->setVisible(true);
        }
        _encouragementIndex = (_encouragementIndex + 1) % kEncouragementCount;
        if (_progressBar) _progressBar->SetInnerColor(kGreen);
        PlayCorrectGuessWordEffect();
        scheduleOnce(engine::schedule_selector(&MiniGameView::ProcessNextGuessStep), 0.5f);
        return;
    }
    _lastCorrect = false;
    if (_encouragementIndex > 0) --_encouragementIndex;
    // A mistake costs one right answer but never takes the count below 0. With 3 of 4 reached in
    // round 2, the bar falls from 75 to 50.
    if (_correctCount > 0) --_correctCount;
    scheduleOnce(engine::schedule_selector(&MiniGameView::ShowErrorByBlinkingOption), 0.1f);
}

void MiniGameView::PlayCorrectGuessWordEffect() {
    if (_petals) {
        char file[40];
        std::snprintf(file, sizeof file, "particles/Feather%d.png", _featherIndex);
        if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file)) _petals->setTexture(texture);
        _petals->resetSystem();
    }
    AudioManager::getInstance()->PlayLevelCompleteFirework();
    // The feather pictures are used in turn, one for each right answer, and after number 9 the
    // turn goes back to 1.
    _featherIndex = _featherIndex >= 9 ? 1 : _featherIndex + 1;
}

void MiniGameView::ShowErrorByBlinkingOption(float) {
    engine::Vector<engine::FiniteTimeAction*> steps;
    for (int n = 0; n < 3; ++n) {
        steps.pushBack(engine::CallFunc::create([this] { ShowErrorByBlinkingOff(); }));
        steps.pushBack(engine::DelayTime::create(0.3f));
        steps.pushBack(engine::CallFunc::create([this] { ShowErrorByBlinkingOn(); }));
        steps.pushBack(engine::DelayTime::create(0.3f));
    }
    steps.pushBack(engine::CallFunc::create([this] { ProceedAfterShowError(); }));
    runAction(engine::Sequence::create(steps));
}

void MiniGameView::ProceedAfterShowError() {
    // The options stay visible while they blink and are hidden only here, before the result text
    // appears.
    hideOptionsArea();
    if (_encouragement) {
        _encouragement->setString("Incorrect!");
        _encouragement->enableOutline(engine::Color4B(255, 0, 0, 255), 2);
        _encouragement->setVisible(true);
    }
    if (_progressBar) _progressBar->SetInnerColor(kRed);
    scheduleOnce(engine::schedule_selector(&MiniGameView::ReduceHeartCountAndShowEffect), 0.5f);
}

void MiniGameView::ReduceHeartCountAndShowEffect(float) {
    // The heart is taken only while one is stored: two games interleaved on hidden screens must not take the
    // balance below 0.
    _UserDetails details{};
    if (LocalDBManager::getInstance()->getUserDetails(details) && details.Wheels > 0) {
        // Taking the heart goes together with the event: OnEconomyChanged then reloads the count,
        // and StartNextGuessStep tests that count to decide whether the game may continue.
        EconomyManager::getInstance()->IncrementWheels(-1, true);
        EventEconomyChanged event(ECONOMY_CHANGED_HEARTS, kGameTitle, "Lost 1 heart");
        EventManager::FireEvent(event);
    }
    if (!_heartIcon) {
        OnAfterShowHeartBurst();
        return;
    }
    // The heart grows to double size, bursts and shrinks back. The last callback carries the chain
    // on, so the next step waits for the animation, which runs even when there was no heart to
    // take.
    _heartIcon->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.3f, 2.0f), engine::CallFunc::create([this] { OnShowHeartBurst(); }),
         engine::ScaleTo::create(0.1f, 1.0f), engine::CallFunc::create([this] { OnAfterShowHeartBurst(); })}));
}

void MiniGameView::OnShowHeartBurst() {
    if (_heartBurst) _heartBurst->resetSystem();
    AudioManager::getInstance()->PlayGlassBreak();
}

void MiniGameView::OnAfterShowHeartBurst() {
    // Both this path and the one without a heart icon meet here, and the wrong answer rejoins the
    // steps of a right one.
    scheduleOnce(engine::schedule_selector(&MiniGameView::ProcessNextGuessStep), 0.5f);
}

void MiniGameView::ProcessNextGuessStep(float) {
    // The cast drops the fraction: 3 right answers of 8 give 37.5, shown as 37. The full count
    // still gives exactly 100 in every round.
    if (_progressBar) _progressBar->setPercent(static_cast<int>(_step * static_cast<float>(_correctCount)));
    AudioManager* audio = AudioManager::getInstance();
    audio->PlayIncrementProgress();
    if (_lastCorrect) {
        audio->PlayCorrectWord();
        // Equality is enough, because the count rises by one at a time and PerformStreakStorySetup
        // sets it to 0 once the goal is met.
        if (_correctCount == _needed)
            scheduleOnce(engine::schedule_selector(&MiniGameView::GrantGuessStoryReward), 1.0f);
        else
            scheduleOnce(engine::schedule_selector(&MiniGameView::StartNextGuessStep), 1.0f);
        return;
    }
    audio->PlayWrongWord();
    if (_answerLabel) {
        _answerLabel->setString("Word : " + _answer);
        _answerLabel->setVisible(true);
    }
    // Twice the delay of a right answer, which leaves time to read the word just revealed.
    scheduleOnce(engine::schedule_selector(&MiniGameView::StartNextGuessStep), 2.0f);
}

void MiniGameView::GrantGuessStoryReward(float) {
    AudioManager::getInstance()->PlayShowLevelDoneReward();
    // Without one of these nodes there is nothing to animate, so the hearts are credited at once
    // and the round still advances.
    if (!_rewardCard || !_heartBox || !_progressBar) {
        onRewardMoveToCard();
        return;
    }
    // The card is a child of the progress bar and MoveTo works in the parent's coordinates, so the
    // heart box's place is converted from this view to the world and then to the bar.
    engine::Vec2 target = _progressBar->convertToNodeSpace(convertToWorldSpace(_heartBoxPlace));
    target.x -= 0.5f * _extraDrop;
    _rewardCard->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.5f, target), engine::CallFunc::create([this] { onRewardMoveToCard(); })}));
}

void MiniGameView::onRewardMoveToCard() {
    if (_rewardCard) _rewardCard->setVisible(false);
    // _reward must be used before PerformStreakStorySetup below replaces it with the next round's
    // amount; the other way round, round 1 would pay 2 hearts instead of 1.
    const bool credited = EconomyManager::getInstance()->IncrementWheels(_reward, true);
    const std::string message = std::to_string(_reward) + " Hearts have been credited";
    // Only hearts that were stored are announced.
    if (credited) {
        EventEconomyChanged event(ECONOMY_CHANGED_HEARTS, kGameTitle, message);
        EventManager::FireEvent(event);
        FirebaseEventsManager::LogEarnedIAP("GuessWordCompleted", "Hearts", _reward, 0);
        GlobalSettingManager::getInstance()->ShowToastMessage(kGameTitle, message);
    }
    AudioManager::getInstance()->PlayDropCoins();
    // The next round begins whether or not the hearts could be stored.
    PerformStreakStorySetup();
    scheduleOnce(engine::schedule_selector(&MiniGameView::StartNextGuessStep), 1.0f);
}

// Clears the last result from the screen and chooses how to go on: an interstitial before the next
// question, the next question at once, or the way out when no heart is left.
void MiniGameView::StartNextGuessStep(float) {
    if (_progressBar) _progressBar->SetInnerColor(kBarColour);
    if (_answerLabel) _answerLabel->setVisible(false);
    if (_encouragement) _encouragement->setVisible(false);
    // Hearts of 0 or less count as none.
    if (_cachedHearts > 0) {
        AdManager* ads = AdManager::getInstance();
        // _answers counts right and wrong choices alike, and a new load of the view does not reset
        // it. An ad is due after the 3rd, 6th and 9th answer and so on; if none is available, play
        // simply continues.
        if (_answers % 3 == 0 && ads->IsAdInterAvailable()) {
            ads->PlayAd(AD_TYPE_INTERSTITIAL, false);
            // The next question is set up one second later by a timer, not by a signal from the
            // ad.
            scheduleOnce(engine::schedule_selector(&MiniGameView::WaitForVideoAdOnGuessLevel), 1.0f);
        } else {
            GetNextWordAndSetupPlay();
        }
        return;
    }
    // Without hearts no question is set up: the free-heart timer is started, the launch view
    // replaces this one, and the popup for buying hearts is then requested.
    FreeHeartManager::getInstance()->StartHeartForTimerClocking();
    ViewManager::GetInstance()->switchView(VIEW_LAUNCH);
    ViewManager::GetInstance()->showPopupView(POPUP_BUY_HEARTS);
}

void MiniGameView::WaitForVideoAdOnGuessLevel(float) { GetNextWordAndSetupPlay(); }

// Puts a centred label on an option button. The text is a placeholder that each question
// overwrites through setString.
engine::Label* MiniGameView::AddLabelControl(engine::MenuItemSprite* button, float fontSize) {
    engine::Label* label = makeText("Option1", fontSize, true);
    if (!label || !button) return label;
    // White on the white or green button reads only by its outline: a 2-point one was a hairline on the larger
    // classes, so it grows with the text.
    label->enableOutline(kBlack, std::max(2, static_cast<int>(std::lround(0.06f * fontSize))));
    const engine::Size size = button->getContentSize();
    label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    button->addChild(label, 1);
    return label;
}

// Fits count buttons of height p between bottom and top, first by narrowing the gaps and then by
// moving the menu. Five buttons of 100 with gaps of 10 need 540; in a room of 520 the gaps shrink
// to (520 - 500) / 4 = 5.
void MiniGameView::fitMenu(engine::Menu* menu, int count, float p, float top, float bottom) {
    float padding = 0.1f * p;
    const float room = top - bottom;
    if (count > 1 && count * p + (count - 1) * padding > room)
        padding = std::max(0.0f, (room - count * p) / static_cast<float>(count - 1));
    menu->alignItemsVerticallyWithPadding(padding);
    const float height = count * p + (count - 1) * padding;
    float centre = menu->getPositionY();
    // The centre moves only as far as needed to keep both ends inside. When the buttons are too
    // tall even without gaps, no centre would fit and the menu stays where it was.
    if (height <= room) centre = std::max(bottom + height / 2, std::min(centre, top - height / 2));
    menu->setPositionY(centre);
}

engine::MenuItemSprite* MiniGameView::makeOptionButton(const char* picture, int position) {
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(picture);
    if (!normal) return nullptr;
    // The callback captures the position, which must equal the option's index in _options, since
    // ProcessChoosenGuess compares it with _answerPosition.
    return CustomMenuItemSprite::create(normal, normal, normal,
                                        [this, position](engine::Ref*) { chooseOption(position); }, true);
}

void MiniGameView::tint(engine::MenuItemSprite* button, bool white) {
    if (!button) return;
    const engine::Color3B colour = white ? kWhite : kGreen;
    button->setColor(colour);
    if (engine::Node* image = button->getNormalImage()) image->setColor(colour);
}
