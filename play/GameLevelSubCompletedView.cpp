/*
 * Shows the result of a finished puzzle and then leaves for the next screen. The nodes are built
 * once in init, hidden and at scale zero; a loader called by the controller fills in texts and
 * starts a timeline on the score panel. That timeline drives the rest through callbacks: points
 * count up, bonus coins fly, the progress bar advances, petals burst and a reward box may open.
 * Its last steps choose the exit, sometimes after an advertisement. The steps share counters and
 * coin values set by the loader, so a loader has to run before them.
 */
#include "play/GameLevelSubCompletedView.h"

#include <algorithm>
#include <cstdio>

#include "core/AudioManager.h"
#include "core/CustomSlider.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/ViewManager.h"
#include "data/EconomyManager.h"
#include "data/EventEconomyChanged.h"
#include "data/LocalDBManager.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "play/GameLevelSubCompletedController.h"
#include "play/GameLevelSubCompletedModel.h"
#include "rewards/QuestManager.h"
#include "services/AdManager.h"
#include "services/FirebaseEventsManager.h"

namespace {

const engine::Color4B kWhite(255, 255, 255, 255);
const engine::Color4B kBlack(0, 0, 0, 255);
// Also the delay between two neighbours' starts. One pop lasts 0.6 s, so each element starts while
// the one before it is halfway through.
constexpr float kPopInStep = 0.3f;  // seconds per pop-in element
// At 0.1 s a step the points take half a second to reach the total.
constexpr int kCountUpSteps = 5;
constexpr int kMaxDroppedRewardCoins = 3;
// Used when the model or the score panel is missing: without the panel's timeline nothing else
// would lead off the screen.
constexpr float kFallbackDelay = 5.0f;
constexpr int kFeatherTextures = 9;

using engine::CallFunc;
using engine::CallFuncN;
using engine::DelayTime;
using engine::FiniteTimeAction;
using engine::MoveTo;
using engine::RotateBy;
using engine::ScaleTo;
using engine::Sequence;
using engine::Spawn;

// A missing picture counts as 0 by 0, so the layout below can go on calculating without a check at
// every use.
engine::Size sizeOf(const engine::Node* node) { return node ? node->getContentSize() : engine::Size(0, 0); }

// "Progress  k/n" (two blanks, as the screen has always written it).
std::string progressText(int done, int total) {
    // Two ints of at most 11 characters each give 10 + 11 + 1 + 11 = 33 characters, so 48 bytes
    // hold the longest text and its terminator.
    char text[48];
    std::snprintf(text, sizeof text, "Progress  %d/%d", done, total);
    return text;
}

// The bar's share in percent, truncated; nothing to divide by shows an empty bar.
int percentOf(int done, int total) {
    if (total <= 0) return 0;
    // The cast comes before the division, as an integer division would give 0 for every unfinished
    // sublevel. 3 of 7 gives 42.86 and shows 42.
    return static_cast<int>(static_cast<float>(done) / static_cast<float>(total) * 100.0f);
}

// A text whose one integer placeholder is replaced by the number; the text is never used as a format.
std::string withNumber(const std::string& text, int number) {
    std::string result = text;
    // Only the first placeholder is replaced: "Level %d" with 12 becomes "Level 12". A translation
    // without one comes back unchanged.
    std::size_t at = result.find("%d");
    if (at != std::string::npos) result.replace(at, 2, std::to_string(number));
    return result;
}

}  // namespace

// The model has to exist first, because the controller is handed its pointer. The controller
// registers for the completion events right here, before init has built any node.
GameLevelSubCompletedView::GameLevelSubCompletedView() {
    model = new GameLevelSubCompletedModel();
    controller = new GameLevelSubCompletedController(this, model);
}

GameLevelSubCompletedView::~GameLevelSubCompletedView() {
    // Gives back the references that init took with retain. The controller goes before the model,
    // since it still points to it and unregisters its handlers while being deleted.
    for (engine::Node* element : popInElements) element->release();
    delete controller;
    delete model;
}

// Gives a white label, or null when the engine cannot create one; callers check the result before
// placing it.
engine::Label* GameLevelSubCompletedView::makeLabel(const std::string& text, const std::string& font, float size,
                                                     bool bold, bool outline) {
    engine::Label* label = engine::Label::createWithTTF(text, font, size);
    if (!label) return nullptr;
    label->setTextColor(kWhite);
    if (bold) label->enableBold();
    if (outline) label->enableOutline(kBlack, 2);
    return label;
}

// Builds the screen from proportions of the window and of the pictures' own sizes, so the order
// matters: the panel, the bar and the box are placed from sizes measured just before. Texts set
// here are placeholders for the loaders to replace. A picture that cannot be created is left out
// and the rest is still built.
bool GameLevelSubCompletedView::init() {
    if (!BaseView::init()) return false;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float W = window.width, H = window.height;
    const bool ssd = settings->IsSSDRes(), sd = settings->IsSDRes(), mid = settings->IsMidRes();
    const std::string gridFont = FontManager::getGridFontName();
    const std::string gameFont = FontManager::getFontName();

    engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("AppLogo.png");
    const float logoH = sizeOf(logo).height;
    // Margins that are not zero only on the smaller resolution classes. On an SD window 480 high,
    // mY is 4.8 and e is 19.2; when neither SSD nor SD applies, mY, mX and e are all 0.
    const float mY = ssd ? 0.05f * H : (sd ? 0.01f * H : 0.0f);
    const float mX = (ssd || sd) ? 0.08f * W : 0.0f;
    const float e = sd ? 0.04f * H : 0.0f;
    const float e2 = (mid || ssd) ? 0.25f * logoH : (sd ? 3.0f * logoH : 0.0f);

    if (logo) {
        logo->setPosition(engine::Vec2(W / 2, H - 0.75f * logoH - 1.5f * mY - e));
        addChild(logo);
    }

    titleLabel = makeLabel(LanguageManager::getInstance()->getLangString("level_complete"), gridFont,
                           (ssd || sd) ? 0.3f * logoH : 0.15f * logoH, true, true);
    if (titleLabel) {
        titleLabel->setPosition(engine::Vec2(W / 2, H - logoH - 2 * mY - 2 * e));
        addChild(titleLabel);
        // The logo's drawing ends about 0.3 of its height below its centre (the rest of the picture is clear).
        // Where the title would sit on that lower edge, the logo goes up just enough, while its drawing (which
        // starts 0.25 of its height below the picture's top) stays in the window.
        if (logo) {
            const float titleTop = titleLabel->getPositionY() + titleLabel->getContentSize().height / 2;
            // Example with H = 1000, a logo 200 high, no margins and a title 30 high: the logo
            // stands at 850 and the title's top at 815. The first term is 815 + 60 - 850 = 25, the
            // second 1000 - 50 - 850 = 100, so the logo rises by 25 to 875.
            const float lift = std::min(titleTop + 0.3f * logoH - logo->getPositionY(),
                                        H - 0.25f * logoH - logo->getPositionY());
            if (lift > 0) logo->setPositionY(logo->getPositionY() + lift);
        }
    }

    scorePanel = engine::Sprite::createWithSpriteFrameName("KnowledgeIndicatorBase.png");
    const engine::Size panel = sizeOf(scorePanel);
    if (scorePanel) {
        scorePanel->setPosition(engine::Vec2(W / 2, H - 1.75f * logoH - e2 - 4.3f * mY));
        addChild(scorePanel);
        // The same picture again, turning on top of the panel, one full turn in four seconds. It
        // is a child with its own action, so stopping the panel's actions in a loader does not
        // stop it, and the labels at a higher order stay upright above it.
        scorePanelSpinner = engine::Sprite::createWithSpriteFrameName("KnowledgeIndicatorBase.png");
        if (scorePanelSpinner) {
            scorePanelSpinner->setPosition(engine::Vec2(panel.width / 2, panel.height / 2));
            scorePanel->addChild(scorePanelSpinner, 1);
            scorePanelSpinner->runAction(engine::RepeatForever::create(RotateBy::create(1.0f, -90.0f)));
        }
        // The number gives the label a height, from which the caption below takes its place; the
        // loaders write the real score.
        scoreLabel = makeLabel("1000", gridFont, 0.15f * panel.height, false, true);
        if (scoreLabel) {
            scoreLabel->setPosition(engine::Vec2(panel.width / 2, panel.height / 2));
            scorePanel->addChild(scoreLabel, 2);
        }
        if (engine::Label* caption = makeLabel("WISDOM", gridFont, 0.08f * panel.height, true, true)) {
            caption->setPosition(engine::Vec2(panel.width / 2, panel.height / 2 - sizeOf(scoreLabel).height));
            scorePanel->addChild(caption, 2);
        }
    }

    progressLabel = makeLabel(progressText(1, 10), gridFont, 0.06f * W, true, true);
    if (progressLabel) {
        progressLabel->setPosition(engine::Vec2(
            W / 2, H - logoH - 1.2f * panel.height + 0.25f * sizeOf(progressLabel).height - 2 * mY - 3 * e));
        addChild(progressLabel);
    }

    progressBar = CustomSlider::createProgressBar();
    float barY = H - logoH - 1.3f * panel.height - 2 * mY - 3 * e;
    engine::Size bar(0, 0);
    if (progressBar) {
        progressBar->setPosition(engine::Vec2(W / 2, barY));
        addChild(progressBar);
        bar = progressBar->getContentSize();
        rewardIcon = engine::Sprite::createWithSpriteFrameName("BlueRewardBox.png");
        // The icon is a child of the bar, so its position is in the bar's coordinates and it
        // disappears together with the bar.
        if (rewardIcon) {
            rewardIcon->setPosition(engine::Vec2(bar.width - 0.25f * sizeOf(rewardIcon).width, 0.75f * bar.height));
            rewardIcon->setVisible(false);
            progressBar->addChild(rewardIcon);
        }
    }

    std::string levelName, levelImage;
    // The level's name is only the label's first text; the loaders replace it with the rating or a
    // fixed word.
    model->getLevelNameImageData(levelName, levelImage);
    ratingLabel = makeLabel(levelName, gameFont, 0.08f * W, true, true);
    if (ratingLabel) {
        ratingLabel->setPosition(engine::Vec2(W / 2, (mid || ssd) ? 0.2f * H : 0.15f * H));
        addChild(ratingLabel);
        petalBurst = engine::ParticleSystemQuad::create("particles/PetalBurst.plist");
        if (petalBurst) {
            const engine::Size label = ratingLabel->getContentSize();
            petalBurst->setPosition(engine::Vec2(label.width / 2, label.height / 2));
            // Keeps the burst silent until onCompleteParticleEffect restarts it with resetSystem.
            petalBurst->stopSystem();
            ratingLabel->addChild(petalBurst);
        }
    }

    // The coin counter near the lower right corner; flying coins land on its centre.
    engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("Back.png");
    // The back button's picture is only measured here and not added to this view.
    const float backH = sizeOf(back).height;
    if (engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("RoundButtonNoBorder.png")) {
        const engine::Size b = badge->getContentSize();
        // Its point stands at 2.4 back-button heights, but never on the rating word's line, which a long word
        // fills almost from edge to edge (on HD both would share one height).
        float y = 2.4f * backH - e;
        // Example: with the rating label's lower edge at 120 and a badge 50 high, y is at most 120
        // - 30 = 90. The badge's upper edge is then at 115, which leaves a gap of a tenth of its
        // height.
        if (ratingLabel) {
            const float ratingBottom = ratingLabel->getPosition().y - 0.5f * ratingLabel->getContentSize().height;
            y = std::min(y, ratingBottom - 0.6f * b.height);
        }
        coinCounterPoint = engine::Vec2(W - 0.5f * mX - 0.03f * W - 0.5f * b.width, y);
        badge->setPosition(coinCounterPoint);
        addChild(badge, 1);
        coinCounter = badge;
        coinLabel = makeLabel("0", gridFont, 0.6f * b.height, false, false);
        if (coinLabel) {
            coinLabel->setPosition(engine::Vec2(0.4f * b.width, 0.5f * b.height));
            badge->addChild(coinLabel);
        }
        if (engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("Coin.png")) {
            // Anchored at the middle of its right side, the coin ends flush with the badge's right
            // edge whatever its width.
            coin->setAnchorPoint(engine::Vec2(1, 0.5f));
            coin->setPosition(engine::Vec2(b.width, 0.5f * b.height));
            badge->addChild(coin);
        }
    }

    // Bonus coins leave from where the game screen's vault stands; the vault itself is not shown here.
    engine::Sprite* vault = engine::Sprite::createWithSpriteFrameName("BonusVault.png");
    const engine::Size vaultSize = sizeOf(vault);
    if (vault) {
        vault->setVisible(false);
        addChild(vault);
    }
    // The casts cut the start point to whole units, so 123.7 becomes 123.
    bonusCoinStart = engine::Vec2(static_cast<float>(static_cast<int>(0.5f * mX + 0.8f * vaultSize.width)),
                                  static_cast<float>(static_cast<int>(0.5f * mY + 2.4f * backH + 0.25f * vaultSize.height)));

    // The reward box rests under the reward icon at the bar's right end and opens in the middle.
    boxBottom = engine::Sprite::createWithSpriteFrameName("BlueBoxBottom.png");
    const engine::Size bottom = sizeOf(boxBottom);
    const float boxX = W / 2 + bar.width / 2 - sizeOf(rewardIcon).width / 2;
    boxHome = engine::Vec2(boxX, barY);
    // The three points of the reward's path: it waits behind the box, rises above it and then
    // comes forward at the height of the bar. They are fixed once here because the animation steps
    // only refer to them.
    rewardHome = engine::Vec2(W / 2, barY - 0.5f * bottom.height);
    rewardRisePoint = engine::Vec2(W / 2, barY + bottom.height);
    rewardShowPoint = engine::Vec2(W / 2, barY);
    if (boxBottom) {
        boxBottom->setPosition(engine::Vec2(boxX, barY - 0.5f * bottom.height));
        boxBottom->setScale(0.7f);
        boxBottom->setVisible(false);
        addChild(boxBottom, 1);
        boxLid = engine::Sprite::createWithSpriteFrameName("BlueBoxTop.png");
        if (boxLid) {
            // With the anchor in the lower left corner the lid swings open about that corner
            // instead of turning about its middle.
            boxLid->setAnchorPoint(engine::Vec2(0, 0));
            boxLid->setPosition(engine::Vec2(-0.1f * bottom.width, 0.8f * bottom.height));
            boxBottom->addChild(boxLid);
        }
    }
    rewardCoinPicture = engine::Sprite::createWithSpriteFrameName("RewardCoin.png");
    if (rewardCoinPicture) {
        rewardCoinPicture->setPosition(rewardHome);
        rewardCoinPicture->setCascadeOpacityEnabled(true);
        rewardCoinPicture->setVisible(false);
        // Order 0 puts the coin behind the box at order 1, so it seems to rise out of the box.
        addChild(rewardCoinPicture, 0);
    }
    // The animation steps work on this pointer and not on the coin itself; the daily puzzle sets
    // it to null, the normal loader sets it back.
    rewardPicture = rewardCoinPicture;
    rewardAmountLabel = makeLabel("+300", gridFont, 0.06f * W, true, true);
    if (rewardAmountLabel) {
        rewardAmountLabel->setPosition(engine::Vec2(W / 2, barY - 1.5f * rewardAmountLabel->getContentSize().height));
        rewardAmountLabel->setVisible(false);
        addChild(rewardAmountLabel, 2);
    }

    ratingWords1 = {"Good Job!", "Well Done!", "Congratulation!"};
    ratingWords2 = {"Awesome!", "Great Going!", "Wonderful!", "Champion!"};
    ratingWords3 = {"Marvelous!", "Splendid!", "Fabulous!", "Fantastic!", "Spectacular!", "Brilliant!", "Terrific!"};

    // The order of this list is the order of the pop-in. Missing nodes are skipped, so they cost
    // no waiting time. The retain keeps each pointer valid for the destructor and for later
    // scaling, even if the node has left the view by then.
    for (engine::Node* element : {static_cast<engine::Node*>(logo), static_cast<engine::Node*>(titleLabel),
                                  static_cast<engine::Node*>(scorePanel), static_cast<engine::Node*>(progressLabel),
                                  static_cast<engine::Node*>(progressBar), static_cast<engine::Node*>(ratingLabel)}) {
        if (!element) continue;
        element->retain();
        popInElements.push_back(element);
    }
    // Has to follow the list above, because both the waiting time and the scaling to zero go over
    // it.
    PrecomputeMainAnimationWaitTime();
    setVisible(false);
    return true;
}

// With all six elements the total is 6 * 0.3 = 1.8 s, the time the score panel's timeline waits
// before its first move. The panel is third in the list and has finished its own pop after 1.2 s,
// so the two do not meet.
void GameLevelSubCompletedView::PrecomputeMainAnimationWaitTime() {
    popInTotal = kPopInStep * static_cast<float>(popInElements.size());
    ScaleDownAnimationElements();
}

void GameLevelSubCompletedView::ScaleDownAnimationElements() {
    for (engine::Node* element : popInElements) element->setScale(0);
}

// On failure the caller's value and the label both stay as they were; callers rely on this to keep
// an earlier count.
bool GameLevelSubCompletedView::readCoins(int& coins) {
    _UserDetails details{};
    if (!LocalDBManager::getInstance()->getUserDetails(details)) return false;
    coins = details.Coins;
    if (coinLabel) coinLabel->setString(std::to_string(coins));
    return true;
}

void GameLevelSubCompletedView::LoadDataInUI() {
    int sublevel = 1;
    ShowSublevelBackground(model ? model->getCurrentSublevelBGImage(sublevel) : "BG2.jpg", sublevel);
    int coins = 0;
    readCoins(coins);
}

void GameLevelSubCompletedView::PlayPopupSound(engine::Node*) { AudioManager::getInstance()->PlayPopupItem(); }

// Starts every pop at once with a growing delay: 0, 0.3, 0.6 s and so on. With six elements the
// last starts at 1.5 s and rests at 2.1 s. The elements must be at scale zero beforehand, which
// init and UnLoadUITasks take care of.
void GameLevelSubCompletedView::AnimateUIElements() {
    float delay = 0;
    for (engine::Node* element : popInElements) {
        element->runAction(Sequence::create({DelayTime::create(delay),
                                             CallFuncN::create([this](engine::Node* node) { PlayPopupSound(node); }),
                                             ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f)}));
        delay += kPopInStep;
    }
}

void GameLevelSubCompletedView::UnLoadUITasks() { ScaleDownAnimationElements(); }

// Sets the values the count-up works with. The stored total is taken as already containing the
// points won, so the display starts below it: a total of 1250 with 52 won starts at 1198 and
// climbs by 52 / 5 = 10. The bonus word count taken here also sets the number of flying coins and
// the length of the timeline.
void GameLevelSubCompletedView::prepareCountUp() {
    int points = 0;
    EconomyManager::getInstance()->GetPoints(points);
    totalPoints = points;
    int stars = 0;
    addedPoints = model ? model->GetPointStarsWon(stars) : 0;
    countUpIncrement = addedPoints / kCountUpSteps;
    countUpSteps = 0;
    startPoints = shownPoints = totalPoints - addedPoints;
    countUpInterval = 0.1f;
    bonusWordCount = GlobalSettingManager::getInstance()->GetCurrGameBonusWords();
}

void GameLevelSubCompletedView::setProgress(int done, int total) {
    if (progressLabel) progressLabel->setString(progressText(done, total));
    if (progressBar) progressBar->setPercent(percentOf(done, total));
}

// Presentation of a newly completed childlevel. Everything the later callbacks read, from
// coinsAtLoad to rewardCoins and exitMode, is set before the timeline starts.
bool GameLevelSubCompletedView::LoadGameLevelSubCompletedView() {
    int coins = 0;
    // The flying bonus coins count up from this value, so it is replaced only by a successful
    // read.
    if (readCoins(coins)) coinsAtLoad = coins;
    if (progressLabel) progressLabel->setVisible(true);
    if (progressBar) progressBar->setVisible(true);
    rewardCoins = 0;
    rewardPicture = rewardCoinPicture;
    prepareCountUp();
    if (scoreLabel) scoreLabel->setString(std::to_string(startPoints));

    LocalDBManager* store = LocalDBManager::getInstance();
    const int childlevel = model ? model->GetCurrSublevel() : 0;
    int sublevel = 0, last = 0, previous = 0;
    store->getSublevelFromChildlevel(childlevel, sublevel);
    store->getChildlevelsForSublevel(sublevel, last);
    // The stored number is used as the last childlevel of a sublevel, counted through from the
    // start, so the previous sublevel's number is subtracted. If sublevel 2 ends at 15 and
    // sublevel 3 at 24, sublevel 3 has 9 childlevels and childlevel 17 is its second. The first
    // sublevel has none before it and subtracts 0.
    if (sublevel >= 2) store->getChildlevelsForSublevel(sublevel - 1, previous);
    childlevelsInSublevel = last - previous;
    childlevelPosition = childlevel - previous;
    // Shows the state before this puzzle, 1 of 9 in that example; onIncrementProgressUI moves it
    // to 2 of 9 in the middle of the timeline.
    setProgress(childlevelPosition - 1, childlevelsInSublevel);

    int reward = 0;
    if (!store->getRewardCoinsForSublevel(sublevel, reward)) reward = 0;
    if (rewardIcon) rewardIcon->setVisible(reward >= 1);
    // The icon announces the reward on every childlevel of the sublevel, but the coins are due
    // only on the last one. Exit mode 0 leads to the sublevel screen, 1 to the next puzzle.
    if (childlevelPosition == childlevelsInSublevel) {
        rewardCoins = reward;
        exitMode = 0;
    } else {
        exitMode = 1;
    }
    LoadCurrSublevelImageData(childlevel, false, false);

    if (!model || !scorePanel) {
        scheduleOnce(engine::schedule_selector(&GameLevelSubCompletedView::MovetoNextGameSubLevel), kFallbackDelay);
        return true;
    }
    // Ends a timeline left from an earlier result, which would otherwise run its callbacks beside
    // the new one. It also stops a pop-in already running on the panel.
    scorePanel->stopAllActions();
    // The wait after the count-up starts follows the bonus coins. With 3 bonus words they leave
    // after 1, 2 and 3 s and land after 2, 3 and 4 s, while the panel shrinks after 4 + 1 = 5 s.
    // The quest step at the end follows the choice of way at once and does not wait for the reward
    // box, whose animation runs on other nodes.
    scorePanel->runAction(Sequence::create({
        DelayTime::create(popInTotal),
        ScaleTo::create(0.2f, 1.1f),
        CallFuncN::create([this](engine::Node* sender) { onIncrementPointWonUI(sender); }),
        DelayTime::create(static_cast<float>(bonusWordCount + 1)),
        DelayTime::create(1.0f),
        ScaleTo::create(0.2f, 1.0f),
        CallFuncN::create([this](engine::Node* sender) { onIncrementProgressUI(sender); }),
        DelayTime::create(0.5f),
        CallFuncN::create([this](engine::Node* sender) { onStartParticleEffect(sender); }),
        DelayTime::create(1.2f),
        CallFuncN::create([this](engine::Node* sender) {
            // Only a positive reward has a box to open: anything else goes the way of an unrewarded sublevel.
            if (rewardCoins > 0)
                onStartRewardBoxAnimation(sender);
            else
                onLevelSublevelAnimationDone(sender);
        }),
        CallFuncN::create([this](engine::Node* sender) { onMarkLevelSublevelComplete(sender); }),
    }));
    return true;
}

// Presentation of a replayed childlevel: no progress, no reward and no count-up, since no points
// were won. The score shows the stored total directly.
bool GameLevelSubCompletedView::LoadGameLevelSubAlreadyCompletedView() {
    if (progressLabel) progressLabel->setVisible(false);
    if (progressBar) progressBar->setVisible(false);
    if (rewardIcon) rewardIcon->setVisible(false);
    int points = 0;
    EconomyManager::getInstance()->GetPoints(points);
    if (scoreLabel) scoreLabel->setString(std::to_string(points));
    LoadCurrSublevelImageData(model ? model->GetCurrSublevel() : 0, false, true);

    if (!model || !scorePanel) {
        scheduleOnce(engine::schedule_selector(&GameLevelSubCompletedView::MovetoNextAlreadyCompleteGameSubLevel),
                     kFallbackDelay);
        return true;
    }
    scorePanel->stopAllActions();
    runAlreadyDoneSequence(1.0f);
    return true;
}

// The short timeline for results that bring nothing new; with a wait of 1 s it lasts 1.8 + 0.2 +
// 1.0 + 0.2 + 1.2 = 4.4 s. The score panel must exist, which both callers check first. The petals
// run on the rating label and so overlap the panel's shrinking.
void GameLevelSubCompletedView::runAlreadyDoneSequence(float wait) {
    scorePanel->runAction(Sequence::create({
        DelayTime::create(popInTotal),
        ScaleTo::create(0.2f, 1.1f),
        DelayTime::create(wait),
        CallFuncN::create([this](engine::Node* sender) { onStartParticleEffect(sender); }),
        ScaleTo::create(0.2f, 1.0f),
        DelayTime::create(1.2f),
        CallFuncN::create([this](engine::Node* sender) { onCompletedLevelSublevelAnimationDone(sender); }),
    }));
}

bool GameLevelSubCompletedView::LoadDailyPuzzleCompletedView() {
    exitMode = 2;
    int coins = 0;
    if (readCoins(coins)) coinsAtLoad = coins;
    if (progressLabel) progressLabel->setVisible(false);
    if (progressBar) progressBar->setVisible(false);
    if (rewardIcon) rewardIcon->setVisible(false);
    rewardCoins = 0;
    // No box opens for a daily puzzle; with a null picture the reward steps would return at their
    // own checks.
    rewardPicture = nullptr;
    prepareCountUp();

    const bool alreadyPlayed = model && model->GetDailyPuzzleAlreadyPlayedAnimation();
    // A first solution starts below the total and counts up to it, a repeated one shows the total
    // at once.
    if (scoreLabel) scoreLabel->setString(std::to_string(alreadyPlayed ? totalPoints : startPoints));
    LoadCurrDailyPuzzleImageData(alreadyPlayed);

    if (!model || !scorePanel) {
        scheduleOnce(engine::schedule_selector(&GameLevelSubCompletedView::MovetoGameLaunchMenu), kFallbackDelay);
        return true;
    }
    scorePanel->stopAllActions();
    // A daily puzzle solved before takes the short timeline, and with it the replay's way out
    // instead of the badge screen.
    if (alreadyPlayed) {
        runAlreadyDoneSequence(0.5f);
        return true;
    }
    scorePanel->runAction(Sequence::create({
        DelayTime::create(popInTotal),
        ScaleTo::create(0.2f, 1.1f),
        CallFuncN::create([this](engine::Node* sender) { onIncrementPointWonUI(sender); }),
        DelayTime::create(static_cast<float>(bonusWordCount + 1)),
        DelayTime::create(1.0f),
        ScaleTo::create(0.2f, 1.0f),
        DelayTime::create(0.5f),
        CallFuncN::create([this](engine::Node* sender) { onStartParticleEffect(sender); }),
        DelayTime::create(1.2f),
        CallFuncN::create([this](engine::Node* sender) { onMovetoBadgeScreen(sender); }),
        CallFuncN::create([this](engine::Node* sender) { onMarkDailyPuzzleComplete(sender); }),
    }));
    return true;
}

// The title carries the number of the childlevel. The rating is fetched only for a new result,
// because each fetch moves the word list on by one.
void GameLevelSubCompletedView::LoadCurrSublevelImageData(int childlevel, bool, bool alreadyDone) {
    if (titleLabel)
        titleLabel->setString(withNumber(LanguageManager::getInstance()->getLangString("level_complete"), childlevel));
    if (!ratingLabel) return;
    if (alreadyDone) {
        ratingLabel->setString("Already Done");
    } else {
        int stars = 0;
        if (model) model->GetPointStarsWon(stars);
        ratingLabel->setString(GetJobCompleteMessage(stars));
    }
}

void GameLevelSubCompletedView::LoadCurrDailyPuzzleImageData(bool alreadyDone) {
    if (titleLabel) titleLabel->setString(LanguageManager::getInstance()->getLangString("dplevel_complete"));
    if (ratingLabel) ratingLabel->setString(alreadyDone ? "Already Done" : "Complete");
}

// Each star count has its own list and its own position in it, so the words take turns from one
// result to the next: for two stars "Awesome!", "Great Going!", "Wonderful!", "Champion!" and then
// "Awesome!" again. A star count outside 1 to 3 gives the fixed word and moves no position.
std::string GameLevelSubCompletedView::GetJobCompleteMessage(int stars) {
    std::vector<std::string>* words = nullptr;
    int* index = nullptr;
    switch (stars) {
        case 1: words = &ratingWords1; index = &ratingWordIndex1; break;
        case 2: words = &ratingWords2; index = &ratingWordIndex2; break;
        case 3: words = &ratingWords3; index = &ratingWordIndex3; break;
        default: return "Good Job!";
    }
    if (words->empty()) return "Good Job!";
    // Keeps the access below inside the list, whatever value the position starts with.
    if (*index < 0 || *index >= static_cast<int>(words->size())) *index = 0;
    std::string word = (*words)[*index];
    *index = (*index + 1) % static_cast<int>(words->size());
    return word;
}

// Starts two chains that run side by side, each scheduling its own next step. The points are
// through after half a second, before the first bonus coin leaves at 1 s.
void GameLevelSubCompletedView::onIncrementPointWonUI(engine::Node*) {
    countUpSteps = 0;
    scheduleOnce(engine::schedule_selector(&GameLevelSubCompletedView::IncrementScorePointsInFractions),
                 countUpInterval);
    bonusCoinsLaunched = 0;
    bonusCoinsLanded = 0;
    if (bonusWordCount > 0)
        scheduleOnce(engine::schedule_selector(&GameLevelSubCompletedView::AnimateBonusCoinMove), 1.0f);
}

// One step of the count-up, scheduling the next until the fifth. From 1198 with an increment of 10
// the label shows 1208, 1218, 1228, 1238 and then 1250, where plain adding would have ended at
// 1248.
void GameLevelSubCompletedView::IncrementScorePointsInFractions(float) {
    ++countUpSteps;
    shownPoints += countUpIncrement;
    if (countUpSteps >= kCountUpSteps)
        shownPoints = totalPoints;  // the last step lands on the exact total, whatever the rounding lost
    else
        scheduleOnce(engine::schedule_selector(&GameLevelSubCompletedView::IncrementScorePointsInFractions),
                     countUpInterval);
    if (scoreLabel) scoreLabel->setString(std::to_string(shownPoints));
    AudioManager::getInstance()->PlayIncrementPoints();
}

void GameLevelSubCompletedView::onIncrementProgressUI(engine::Node*) {
    // With no position or an empty sublevel the bar keeps what the loader showed, and no sound is
    // played.
    if (childlevelPosition == 0 || childlevelsInSublevel == 0) return;
    setProgress(childlevelPosition, childlevelsInSublevel);
    AudioManager::getInstance()->PlayIncrementProgress();
}

void GameLevelSubCompletedView::onStartParticleEffect(engine::Node*) {
    if (!petalBurst || !ratingLabel) return;
    const engine::Size label = ratingLabel->getContentSize();
    // Centred anew each time, because the label's text and with it its size have changed since
    // init.
    petalBurst->setPosition(engine::Vec2(label.width / 2, label.height / 2));
    // The burst starts when the label is at its smallest, so the word seems to spring back with
    // the petals.
    ratingLabel->runAction(Sequence::create({
        ScaleTo::create(0.25f, 0.75f),
        CallFuncN::create([this](engine::Node* sender) { onCompleteParticleEffect(sender); }),
        ScaleTo::create(0.25f, 1.0f),
    }));
}

void GameLevelSubCompletedView::onCompleteParticleEffect(engine::Node*) {
    if (!petalBurst) return;
    char file[40];
    std::snprintf(file, sizeof file, "particles/Feather%d.png", featherIndex);
    // If the picture cannot be loaded, the burst runs with the texture it already has.
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file)) petalBurst->setTexture(texture);
    petalBurst->resetSystem();
    AudioManager::getInstance()->PlayLevelCompleteFirework();
    // Goes round from 1 to 9: 8 % 9 + 1 = 9, then 9 % 9 + 1 = 1. The result is never 0, which
    // would name a picture outside that range.
    featherIndex = featherIndex % kFeatherTextures + 1;
}

// Sends one coin per call and schedules the next a second later. The launch is counted even when
// the sprite cannot be created, so the chain still reaches its end and the coins are credited.
void GameLevelSubCompletedView::AnimateBonusCoinMove(float) {
    ++bonusCoinsLaunched;
    if (engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("RewardCoin.png")) {
        const engine::Size size = coin->getContentSize();
        coin->setPosition(engine::Vec2(bonusCoinStart.x, bonusCoinStart.y + size.height));
        addChild(coin);
        AudioManager::getInstance()->PlayCoinPicked();
        const engine::Vec2 landing(coinCounterPoint.x + size.width, coinCounterPoint.y);
        coin->runAction(Sequence::create({
            Spawn::create({MoveTo::create(1.0f, landing), ScaleTo::create(1.0f, 0.5f)}),
            CallFuncN::create([this](engine::Node* sender) { OnIncrementBonusWordsCoins(sender); }),
            engine::FadeOut::create(0.1f),
            CallFuncN::create([](engine::Node* sender) { sender->removeFromParent(); }),
        }));
    }
    if (bonusCoinsLaunched < bonusWordCount) {
        scheduleOnce(engine::schedule_selector(&GameLevelSubCompletedView::AnimateBonusCoinMove), 1.0f);
        return;
    }
    // Credited once for all bonus words, when the last coin has been launched and not when it
    // lands.
    EconomyManager::getInstance()->IncrementCoins(bonusWordCount, true);
    FirebaseEventsManager::LogEarnedIAP("LevelCompleted_BonusWords", "Coins", bonusWordCount, 0);
}

void GameLevelSubCompletedView::OnIncrementBonusWordsCoins(engine::Node*) {
    ++bonusCoinsLanded;
    // Counted from the balance at load and not read again: the stored balance jumps by the full
    // amount at the last launch, while the label has to rise by one with each landing.
    if (coinLabel) coinLabel->setString(std::to_string(coinsAtLoad + bonusCoinsLanded));
    AudioManager::getInstance()->PlayCoinDropped();
}

// First step of the reward box. From here to the coins' flight the chain takes 2.5 s: 0.5 for the
// box to move and grow, 0.25 for the lid, 0.25 for the rise, 0.5 to come forward and 1 s to read
// the amount.
void GameLevelSubCompletedView::onStartRewardBoxAnimation(engine::Node*) {
    if (progressLabel) progressLabel->setVisible(false);
    if (progressBar) progressBar->setVisible(false);
    if (rewardIcon) rewardIcon->setVisible(false);
    ShowAndAnimate(boxBottom, boxLid);
}

void GameLevelSubCompletedView::ShowAndAnimate(engine::Sprite* bottom, engine::Sprite* lid) {
    if (!bottom || !lid) return;
    bottom->setVisible(true);
    // The lid is hidden on its own at the end of an earlier run, so showing the box alone would
    // not bring it back.
    lid->setVisible(true);
    bottom->stopAllActions();
    // These two pointers mark a running box animation; the lid, rise and foreground steps return
    // when they are null.
    animatingBottom = bottom;
    animatingLid = lid;
    bottom->runAction(Sequence::create({
        MoveTo::create(0.25f, rewardHome),
        ScaleTo::create(0.25f, 1.2f),
        CallFuncN::create([this](engine::Node* sender) { onStartBoxTopMovement(sender); }),
    }));
}

void GameLevelSubCompletedView::onStartBoxTopMovement(engine::Node*) {
    if (!animatingLid || !animatingBottom) return;
    animatingLid->runAction(Sequence::create({
        RotateBy::create(0.25f, -90.0f),
        CallFuncN::create([this](engine::Node* sender) { onStartRewardAnimation(sender); }),
    }));
}

void GameLevelSubCompletedView::onStartRewardAnimation(engine::Node*) {
    if (!animatingLid || !animatingBottom || !rewardPicture) return;
    rewardPicture->setVisible(true);
    rewardPicture->runAction(Sequence::create({
        MoveTo::create(0.25f, rewardRisePoint),
        CallFuncN::create([this](engine::Node* sender) { OnPlayShowReward(sender); }),
        CallFuncN::create([this](engine::Node* sender) { onMoveRewardInForegroundAnimation(sender); }),
    }));
}

void GameLevelSubCompletedView::OnPlayShowReward(engine::Node*) { AudioManager::getInstance()->PlayShowLevelDoneReward(); }

void GameLevelSubCompletedView::onMoveRewardInForegroundAnimation(engine::Node*) {
    if (!animatingLid || !animatingBottom || !rewardPicture) return;
    animatingLid->setVisible(false);
    animatingBottom->setVisible(false);
    // RotateBy adds to the present angle, so without this the next box would start with an open
    // lid and turn it further. Position and scale are likewise put back for the next reward while
    // the box is hidden.
    animatingLid->setRotation(0);
    animatingBottom->setPosition(boxHome);
    animatingBottom->setScale(0.7f);
    animatingLid = nullptr;
    animatingBottom = nullptr;
    rewardPicture->runAction(Sequence::create({
        Spawn::create({MoveTo::create(0.5f, rewardShowPoint), ScaleTo::create(0.5f, 2.0f)}),
        CallFuncN::create([this](engine::Node* sender) { onMoveCoinDownAndShowReward(sender); }),
        DelayTime::create(1.0f),
        CallFuncN::create([this](engine::Node* sender) { onMoveRewardToBasket(sender); }),
    }));
}

void GameLevelSubCompletedView::onMoveCoinDownAndShowReward(engine::Node*) {
    if (!rewardAmountLabel) return;
    rewardAmountLabel->setString("+" + std::to_string(rewardCoins));
    rewardAmountLabel->setVisible(true);
}

// Replaces the large reward by at most three small coins, whatever its amount: 300 gives three, 2
// gives two. Needs a positive reward, which the loader's timeline checks, as with 0 no coin would
// be there to carry the closing steps.
void GameLevelSubCompletedView::onMoveRewardToBasket(engine::Node*) {
    if (!rewardPicture) return;
    const int count = std::min(rewardCoins, kMaxDroppedRewardCoins);
    droppedRewardCoins = 0;
    for (int i = 0; i < count; ++i) {
        engine::Sprite* coin = engine::Sprite::createWithSpriteFrame(rewardPicture->getSpriteFrame());
        if (!coin) continue;
        coin->setPosition(rewardPicture->getPosition());
        addChild(coin, 2, kDroppedRewardTag);
        ++droppedRewardCoins;
        // Only the last coin carries the sound and the cleanup, so both happen once. With three
        // coins it starts after 0.1 s, flies for 0.5 s and fades for 0.5 s, by which time the
        // earlier ones have finished.
        const bool last = i == count - 1;
        engine::Vector<FiniteTimeAction*> steps;
        steps.pushBack(DelayTime::create(0.05f * static_cast<float>(i)));
        steps.pushBack(Spawn::create({MoveTo::create(0.5f, coinCounterPoint), ScaleTo::create(0.5f, 0.5f)}));
        if (last) steps.pushBack(CallFuncN::create([this](engine::Node* sender) { onPlayRewardDrop(sender); }));
        steps.pushBack(engine::FadeOut::create(0.5f));
        if (last)
            steps.pushBack(CallFuncN::create([this](engine::Node* sender) { onCleanupAndCloseAnimationReward(sender); }));
        coin->runAction(Sequence::create(steps));
    }
    if (rewardAmountLabel) rewardAmountLabel->setVisible(false);
    rewardPicture->setVisible(false);
}

void GameLevelSubCompletedView::onPlayRewardDrop(engine::Node*) { AudioManager::getInstance()->PlayDropCoins(); }

void GameLevelSubCompletedView::onCleanupAndCloseAnimationReward(engine::Node*) {
    if (rewardPicture) {
        // Puts the picture back to the start of its path; the next reward would otherwise begin
        // large and in front.
        rewardPicture->setPosition(rewardHome);
        rewardPicture->setScale(1.0f);
        rewardPicture->setVisible(false);
    }
    // A call removes one child with the tag, hence one call per coin counted at creation.
    for (int i = 0; i < droppedRewardCoins; ++i) removeChildByTag(kDroppedRewardTag);
    droppedRewardCoins = 0;
    // The coins are credited before the switch, so the sublevel screen opens on the new balance.
    GrantRewardInDB();
    SwitchToSublevelForPlaceOpen();
}

// Credits the coins first and tells others afterwards, so that the event and the message speak of
// a balance already raised. Uses rewardCoins as set by the loader.
void GameLevelSubCompletedView::GrantRewardInDB() {
    EconomyManager::getInstance()->IncrementCoins(rewardCoins, true);
    const std::string message = std::to_string(rewardCoins) + " Coins have been credited";
    EventEconomyChanged changed(ECONOMY_CHANGED_REWARD, "Game Level Complete Reward", message);
    EventManager::FireEvent(changed);
    FirebaseEventsManager::LogEarnedIAP("LevelCompleted", "Coins", rewardCoins, 0);
    GlobalSettingManager::getInstance()->ShowToastMessage("Level Complete", message);
}

void GameLevelSubCompletedView::ShowRewards(bool show) {
    if (rewardIcon) rewardIcon->setVisible(show);
}

// Returns the box to its hidden, closed state at any moment. Clearing the two pointers makes the
// lid, rise and foreground steps still to come return without effect.
void GameLevelSubCompletedView::ResetRewardAnimBoxes() {
    if (boxLid) {
        boxLid->setVisible(false);
        boxLid->setRotation(0);
    }
    if (boxBottom) {
        boxBottom->setVisible(false);
        boxBottom->setPosition(boxHome);
        boxBottom->setScale(0.7f);
    }
    animatingLid = nullptr;
    animatingBottom = nullptr;
}

// Counts the points won, as noted by prepareCountUp, and one puzzle towards the quests. Replays do
// not come through here.
void GameLevelSubCompletedView::onMarkLevelSublevelComplete(engine::Node*) {
    QuestManager* quests = QuestManager::getInstance();
    quests->IncrementTarget(QUEST_ACTION_POINTS, addedPoints);
    quests->IncrementTarget(QUEST_ACTION_PUZZLES, 1);
}

// A daily puzzle adds its points but does not count towards the puzzle quests.
void GameLevelSubCompletedView::onMarkDailyPuzzleComplete(engine::Node*) {
    QuestManager::getInstance()->IncrementTarget(QUEST_ACTION_POINTS, addedPoints);
}

// End of the timeline when no reward box opens.
void GameLevelSubCompletedView::onLevelSublevelAnimationDone(engine::Node*) {
    if (model) {
        // An interstitial after childlevels 6, 8, ... 18 and after every one from 20 on.
        const int childlevel = model->GetCurrSublevel();
        // So 7 and 19 pass without one, while 8, 20 and 21 are due.
        const bool cadence = (childlevel >= 6 && childlevel <= 19 && childlevel % 2 == 0) || childlevel >= 20;
        if (cadence && AdManager::getInstance()->IsAdInterAvailable()) {
            AdManager::getInstance()->PlayAd(AD_TYPE_INTERSTITIAL, false);
            // The way on is taken by a timer one second later, not by a signal from the
            // advertisement.
            scheduleOnce(engine::schedule_selector(&GameLevelSubCompletedView::WaitForVideoAdOnLevelSublevel), 1.0f);
            return;
        }
    }
    if (exitMode == 0)
        SwitchToSublevelForPlaceOpen();
    else if (controller)
        controller->MoveToNextGameLevel();
}

// After a replay an advertisement is shown whenever one is available, with no regard to the
// childlevel's number.
void GameLevelSubCompletedView::onCompletedLevelSublevelAnimationDone(engine::Node*) {
    if (model && AdManager::getInstance()->IsAdInterAvailable()) {
        AdManager::getInstance()->PlayAd(AD_TYPE_INTERSTITIAL, false);
        scheduleOnce(engine::schedule_selector(&GameLevelSubCompletedView::WaitForVideoAdOnDailyChallenge), 1.0f);
        return;
    }
    if (controller) controller->MoveToNextAlreadyCompleteGameLevel();
}

void GameLevelSubCompletedView::onMovetoBadgeScreen(engine::Node*) { ViewManager::GetInstance()->switchView(VIEW_BADGE); }

void GameLevelSubCompletedView::WaitForVideoAdOnLevelSublevel(float) {
    if (controller) controller->MoveToNextGameLevel();
}

void GameLevelSubCompletedView::WaitForVideoAdOnDailyChallenge(float) {
    if (controller) controller->MoveToNextAlreadyCompleteGameLevel();
}

void GameLevelSubCompletedView::MovetoNextGameSubLevel(float) {
    if (controller) controller->MoveToNextGameLevel();
}

void GameLevelSubCompletedView::MovetoNextAlreadyCompleteGameSubLevel(float) {
    if (controller) controller->MoveToNextAlreadyCompleteGameLevel();
}

void GameLevelSubCompletedView::MovetoGameLaunchMenu(float) { ViewManager::GetInstance()->switchView(VIEW_LAUNCH); }

// Fires both events before switching the view. The sublevel is looked up again from the completed
// childlevel and travels in EventLevelChanged.
void GameLevelSubCompletedView::SwitchToSublevelForPlaceOpen() {
    EventOpenSublevelPlace open;
    EventManager::FireEvent(open);
    int sublevel = 0;
    LocalDBManager::getInstance()->getSublevelFromChildlevel(model ? model->GetCurrSublevel() : 0, sublevel);
    EventLevelChanged changed(sublevel);
    EventManager::FireEvent(changed);
    ViewManager::GetInstance()->switchView(VIEW_SUBLEVEL);
}

// Goes to the same screen as SwitchToSublevelForPlaceOpen, but without firing its two events.
void GameLevelSubCompletedView::menuCallbackLeftNav(engine::Ref*) { ViewManager::GetInstance()->switchView(VIEW_SUBLEVEL); }

void GameLevelSubCompletedView::onCompletedDailyPuzzleAnimationDone(engine::Node*) {
    ViewManager::GetInstance()->switchView(VIEW_LAUNCH);
}
