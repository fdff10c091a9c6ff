/*
 * Runs the puzzle screen. The layout is built hidden and once, then LoadGameView feeds the model's
 * record to the letter circle, the board and the strip, so the model must hold the puzzle before
 * that call. Found words come back as events that raise the streak, send the word's coins off and
 * arm the praise banner. A booster press goes through one gate that checks, charges and resets the
 * streak before the board reveals anything. The booster flags and isPlaying decide which buttons
 * answer, and their sum is published to the global settings for other code to read.
 */
#include "play/GameView.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/AudioManager.h"
#include "core/CustomMenuItemSprite.h"
#include "core/Events.h"
#include "core/FontManager.h"
#include "core/GameManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/SharePicture.h"
#include "core/ViewManager.h"
#include "data/EconomyManager.h"
#include "data/EventEconomyChanged.h"
#include "data/LocalDBManager.h"
#include "data/PropertyManager.h"
#include "data/StoredNumber.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "play/GameController.h"
#include "play/GameGrid.h"
#include "play/GameModel.h"
#include "play/LetterRack.h"
#include "play/TileRack.h"
#include "play/WordMeaningBucket.h"
#include "rewards/QuestManager.h"
#include "rewards/RatingManager.h"
#include "services/AdManager.h"
#include "services/BannerAdManager.h"
#include "services/FirebaseEventsManager.h"

// The board of the latest screen built. The arrow blocker's touch test has no view captured and
// reaches the board through this pointer, so it must be cleared when that board's view goes.
TileRack* globptrtileRack = nullptr;

namespace {

const engine::Color4B kWhite(255, 255, 255, 255);
const engine::Color4B kBlack(0, 0, 0, 255);
const engine::Color3B kOrange(255, 165, 0);

// Height (or size) of a sheet picture; zero when it is missing.
engine::Size frameSize(const char* name) {
    // The sprite is made only to be measured and is not added to any node. A missing picture gives
    // a zero size, so the layout formulas collapse toward zero instead of reading a null sprite.
    engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName(name);
    return probe ? probe->getContentSize() : engine::Size(0, 0);
}

// Can return null when the label cannot be made, so each caller tests the result before placing
// it.
engine::Label* makeLabel(const std::string& text, float size) {
    engine::Label* label = engine::Label::createWithTTF(text, FontManager::getGridFontName(), size);
    if (label) label->setTextColor(kWhite);
    return label;
}

// The booster table: what pays for each, what the analytics call it, what the board must still offer.
struct BoosterSpec {
    // Both are pointers to EconomyManager members, which lets payBooster run one sequence of
    // checks for four boosters. They are called as (economy->*spec.owned)().
    bool (EconomyManager::*owned)() const;
    bool (EconomyManager::*use)(int);
    int coinKind;
    const char* itemName;  // the owned item's name in the analytics
    const char* useName;   // what an owned item was spent on
    bool wholeWord;        // the board test is "an unfound word is left"
};

// The values index kBoosters, so the order here and the order of the table rows must stay the
// same; swapping one alone would charge for one booster and reveal with another.
enum Booster { kHint, kArrow, kBomb, kRocket };

const BoosterSpec kBoosters[] = {
    {&EconomyManager::CanUseHint, &EconomyManager::UseHint, ECONOMY_HINT, "Hints", "Letter", false},
    {&EconomyManager::CanUseArrow, &EconomyManager::UseArrow, ECONOMY_ARROW, "Arrows", "Letter", false},
    {&EconomyManager::CanUseBomb, &EconomyManager::UseBomb, ECONOMY_BOMB, "Bombs", "2Letter", false},
    {&EconomyManager::CanUseRocket, &EconomyManager::UseRocket, ECONOMY_ROCKET, "Rockets", "Word", true},
};

}  // namespace

// The model is made first because the controller is handed its pointer. Each event registered here
// needs its matching line in the destructor, or the event manager would keep a handler bound to a
// deleted view.
GameView::GameView() {
    model = new GameModel();
    controller = new GameController(this, model);
    EventManager::RegisterForEvent(this, &GameView::OnRefreshGameGrid);
    EventManager::RegisterForEvent(this, &GameView::OnGameGridComplete);
    EventManager::RegisterForEvent(this, &GameView::OnBannerAdAvailable);
    EventManager::RegisterForEvent(this, &GameView::OnArrowFoundLetter);
    EventManager::RegisterForEvent(this, &GameView::OnResetIAPFlags);
    EventManager::RegisterForEvent(this, &GameView::OnShowDictionary);
    EventManager::RegisterForEvent(this, &GameView::OnWordRevealTileRack);
    EventManager::RegisterForEvent(this, &GameView::OnMatchedGameGridWord);
    EventManager::RegisterForEvent(this, &GameView::OnMatchedBonusGameGridWord);
    EventManager::RegisterForEvent(this, &GameView::OnAlreadyMatchedBonusGameGridWord);
    EventManager::RegisterForEvent(this, &GameView::OnAlreadyMatchedGameGridWord);
    EventManager::RegisterForEvent(this, &GameView::OnEconomyChanged);
}

GameView::~GameView() {
    EventManager::UnRegisterForEvent(this, &GameView::OnRefreshGameGrid);
    EventManager::UnRegisterForEvent(this, &GameView::OnGameGridComplete);
    EventManager::UnRegisterForEvent(this, &GameView::OnBannerAdAvailable);
    EventManager::UnRegisterForEvent(this, &GameView::OnArrowFoundLetter);
    EventManager::UnRegisterForEvent(this, &GameView::OnResetIAPFlags);
    EventManager::UnRegisterForEvent(this, &GameView::OnShowDictionary);
    EventManager::UnRegisterForEvent(this, &GameView::OnWordRevealTileRack);
    EventManager::UnRegisterForEvent(this, &GameView::OnMatchedGameGridWord);
    EventManager::UnRegisterForEvent(this, &GameView::OnMatchedBonusGameGridWord);
    EventManager::UnRegisterForEvent(this, &GameView::OnAlreadyMatchedBonusGameGridWord);
    EventManager::UnRegisterForEvent(this, &GameView::OnAlreadyMatchedGameGridWord);
    EventManager::UnRegisterForEvent(this, &GameView::OnEconomyChanged);
    // Cleared only when it still points at this view's board: a newer view may already have
    // published its own, and that one must survive this destructor.
    if (globptrtileRack == tileRack) globptrtileRack = nullptr;
    // The controller was given the model's pointer, so it goes first and cannot outlive what it
    // points to.
    delete controller;
    delete model;
}

// ---------------------------------------------------------------------------------------------------------------
// Layout

bool GameView::init() {
    // The base must be ready before children are added. Missing pictures below do not fail init:
    // their buttons or badges are left out, and later code tests the members for null.
    if (!BaseView::init()) return false;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float W = window.width, H = window.height;
    const float b = frameSize("Back.png").height;
    const float e = frameSize("Emptybutton.png").height;
    // Height of the circle's area, taken from half the window less four button heights. With H =
    // 1000 and e = 50 it is 500 - 200 = 300. The strip, the board and the banner are stacked on b
    // + g, so a change here moves them all.
    const float g = 0.5f * H - 4 * e;
    const engine::Size shuffleSize = frameSize("Shuffle.png");
    const float sw = shuffleSize.width, sh = shuffleSize.height;
    const bool ssd = settings->IsSSDRes(), sd = settings->IsSDRes(), mid = settings->IsMidRes();
    // The class left over when none of the three settings matches; it gets no top inset T but has
    // its own column offset.
    const bool hd = !ssd && !sd && !mid;
    // Inset from the top edge: for H = 1000 it is 50 on the ssd class, 10 on sd and 0 elsewhere.
    // Some formulas further down subtract it from the board and strip as well.
    const float T = ssd ? 0.05f * H : (sd ? 0.01f * H : 0);
    // Shift of the button columns and the coin plate, 4% of the height. At most one of the three
    // is above zero when the settings report a single class, so the formulas can subtract all of
    // them without a branch.
    const float Dsd = sd ? 0.04f * H : 0, Dhd = hd ? 0.04f * H : 0, Dmid = mid ? 0.04f * H : 0;
    const float L = sd ? 0.9f : 1.0f;

    // An invisible sprite given a size by its texture rectangle. The menu spaces its items by
    // their size, so this is how a gap of a chosen width gets into a row.
    auto spacer = [this](float width, float height) {
        engine::Sprite* gap = engine::Sprite::create();
        gap->setTextureRect(engine::Rect(0, 0, width, height));
        gap->setOpacity(0);
        return engine::MenuItemSprite::create(gap, gap, [this](engine::Ref* sender) { menuCallbackBlank(sender); });
    };
    // Gives null for a missing picture, and the callers then leave that item out of the menu. One
    // picture serves all the button's states, and clickSound is false for a button whose callback
    // plays a sound of its own.
    auto button = [](engine::Sprite* picture, int tag, bool clickSound,
                     const engine::MenuItem::ccMenuCallback& callback) -> engine::MenuItem* {
        if (!picture) return nullptr;
        CustomMenuItemSprite* item = CustomMenuItemSprite::create(picture, picture, picture, callback, clickSound);
        if (item) item->setTag(tag);
        return item;
    };
    auto picture = [](const char* name) { return engine::Sprite::createWithSpriteFrameName(name); };

    // 1. Top bar.
    bookButtonImage = picture("Dictionary.png");
    engine::Vector<engine::MenuItem*> top;
    top.pushBack(spacer(0, b));
    if (auto* back = button(picture("Back.png"), kTagBack, true, [this](engine::Ref* s) { menuCallbackOnBack(s); }))
        top.pushBack(back);
    // The wide gap that pushes the book and the gear to the right. With W = 1000 and b = 100 it is
    // 550, or 495 on the sd class, where L is 0.9.
    top.pushBack(spacer(L * (W - 4.5f * b), b));
    if (auto* book = button(bookButtonImage, kTagBook, true, [this](engine::Ref* s) { menuCallbackUseBook(s); }))
        top.pushBack(book);
    // Only the picture is hidden, so the item keeps its slot and the gear does not shift when
    // OnShowDictionary brings the book back.
    if (bookButtonImage) bookButtonImage->setVisible(false);
    top.pushBack(spacer(0.5f * b, b));
    if (auto* gear =
            button(picture("Settings.png"), kTagSettings, true, [this](engine::Ref* s) { menuCallbackSettings(s); }))
        top.pushBack(gear);
    engine::Menu* topBar = engine::Menu::createWithArray(top);
    topBar->alignItemsHorizontallyWithPadding(5);
    topBar->setPosition(engine::Vec2(0.5f * W, H - 0.8f * b - T));
    addChild(topBar, 2, kTagTopBar);

    // 2. Title.
    titleLabel = makeLabel("Level 1000", 0.8f * b);
    // The text set at creation is a placeholder; UpdateDataInUI writes the real title for the mode
    // being played.
    if (titleLabel) {
        titleLabel->enableBold();
        titleLabel->enableOutline(kBlack, 2);
        titleLabel->setPosition(engine::Vec2(0.5f * W, H - 0.75f * b - T));
        addChild(titleLabel, 2, kTagTitle);
    }

    // The strip's centre. Only the tallest class keeps it low: everywhere else it rises into the board's empty
    // lower margin, which leaves the circle the room beneath it.
    const float stripY = b + g + 1.4f * e - 0.6f * T + (ssd ? 0 : 0.8f * e);

    // 3. Board, then the circle. A 4:3 window is short for its width: an area g high would keep the disc to a
    // third of the width, with the button columns far from it. There the circle's area is the whole room from the
    // bottom band up to the strip's lower edge, and the class's disc picture is sized to fill it.
    tileRack = TileRack::create();
    // Made after the board because InitializeGameGrid takes the board's pointer. The board itself
    // is sized and placed only later, in step 5, so the circle may hold the pointer now but must
    // not count on the board's layout yet.
    gameGrid = GameGrid::create();
    if (gameGrid) {
        // With H = 1000, b = 100 and e = 50 on the hd class, g is 300 and stripY is 100 + 300 + 70
        // + 40 = 510, so the area becomes 510 - 37.5 - 100 = 372.5 high instead of 300.
        const float height = hd ? stripY - 0.75f * e - b : g;
        gameGrid->InitializeGameGrid(0.8f * W, height, tileRack);
        addChild(gameGrid, 2, kTagCircle);
        // The x offset of 0.1 W centres an area 0.8 W wide. On the hd class the area starts right
        // at the bottom band, because its height was computed from there; any extra offset would
        // push it into the strip.
        gameGrid->setPosition(engine::Vec2(0.1f * W, hd ? b : b + g / 20 + 0.2f * T + (mid ? 0.1f * g : 0)));
    }

    // 4. Strip.
    letterRack = LetterRack::create();
    if (letterRack) {
        letterRack->InitializeLetterRack(0.8f * W, 1.6f * e);
        // Order 12 puts the strip above the arrow's blocker, which is added at 10, while the board
        // and the circle at order 2 lie under it.
        addChild(letterRack, 12, kTagStrip);
        letterRack->setPosition(engine::Vec2(0.5f * W, stripY));
    }

    // 5. Board placed.
    if (tileRack) {
        // Width 0.9 W at x = 0.05 W keeps equal margins left and right.
        tileRack->InitializeTileRack(0.9f * W, 0.45f * H);
        addChild(tileRack, 2, kTagBoard);
        tileRack->setPosition(engine::Vec2(0.05f * W, b + g + 2.4f * e - T));
        // Published once the board is sized and in the tree, as the blocker's touch test needs its
        // parent and its bounding box.
        globptrtileRack = tileRack;
    }

    // 6 and 7. Button columns.
    const float spacing = mid ? 0.5f * sh : 0.4f * sh;
    // These pictures are kept in locals, unlike the shuffle button's, because the count badges of
    // step 8 are attached to them after the menus have been built.
    engine::Sprite* bombPicture = picture("Bomb.png");
    engine::Sprite* rocketPicture = picture("Rocket.png");
    engine::Sprite* hintPicture = picture("Idea.png");
    engine::Sprite* arrowPicture = picture("Arrow.png");
    bonusVaultImage = picture("BonusVault.png");
    engine::Vector<engine::MenuItem*> left;
    if (auto* item =
            button(picture("Shuffle.png"), kTagShuffle, false, [this](engine::Ref* s) { menuCallbackShuffle(s); }))
        left.pushBack(item);
    if (auto* item = button(bombPicture, kTagBomb, true, [this](engine::Ref* s) { menuCallbackUseBomb(s); }))
        left.pushBack(item);
    if (auto* item =
            button(rocketPicture, kTagRocketButton, true, [this](engine::Ref* s) { menuCallbackUseRocket(s); }))
        left.pushBack(item);
    if (auto* item =
            button(bonusVaultImage, kTagBonusVault, true, [this](engine::Ref* s) { menuCallbackBonusVault(s); })) {
        item->setVisible(false);  // the vault stays hidden; its place is the bonus words' flight target
        left.pushBack(item);
    }
    engine::Menu* leftColumn = engine::Menu::createWithArray(left);
    leftColumn->alignItemsVerticallyWithPadding(spacing);
    // Only the offset of the current class counts. On the hd class with H = 1000, b = 100 and sh =
    // 100 the centre is 100 + 350 - 72 = 378.
    leftColumn->setPosition(engine::Vec2(0.8f * sw, b + 3.5f * sh - 1.1f * Dmid - 1.8f * Dhd - 1.8f * Dsd));
    addChild(leftColumn, 2, kTagLeftColumn);

    engine::Vector<engine::MenuItem*> right;
    if (auto* item = button(hintPicture, kTagHint, true, [this](engine::Ref* s) { menuCallbackUseHint(s); }))
        right.pushBack(item);
    if (auto* item = button(arrowPicture, kTagArrow, true, [this](engine::Ref* s) { menuCallbackUseArrow(s); }))
        right.pushBack(item);
    if (auto* item =
            button(picture("EarnCoins.png"), kTagEarnCoins, true, [this](engine::Ref* s) { menuCallbackEarnCoins(s); }))
        right.pushBack(item);
    engine::Menu* rightColumn = engine::Menu::createWithArray(right);
    rightColumn->alignItemsVerticallyWithPadding(spacing);
    rightColumn->setPosition(
        engine::Vec2(W - 0.8f * sw, b + 4 * sh - 0.7f * Dmid - 1.5f * Dhd - 1.5f * Dsd + 0.1f * T));
    addChild(rightColumn, 2, kTagRightColumn);

    // 8. Count badges.
    const engine::Size bombSize = bombPicture ? bombPicture->getContentSize() : engine::Size(0, 0);
    // The disc becomes a child of the button's picture, so it moves, scales and hides with it. The
    // label is a child of the disc and is returned for later updates; null means there is no place
    // to show a count.
    auto badge = [](engine::Sprite* onto, const engine::Vec2& at) -> engine::Label* {
        if (!onto) return nullptr;
        engine::Sprite* disc = engine::Sprite::createWithSpriteFrameName("CountIndicator.png");
        if (!disc) return nullptr;
        disc->setPosition(at);
        onto->addChild(disc, 1, kTagCountBadge);
        const engine::Size size = disc->getContentSize();
        engine::Label* label = makeLabel("0", 0.4f * size.height);
        if (label) {
            label->setPosition(engine::Vec2(0.5f * size.width, 0.5f * size.height));
            disc->addChild(label, 1, kTagCountLabel);
        }
        return label;
    };
    // Near the upper left corner, in the picture's own coordinates. The bomb's size stands for all
    // four boosters, so a picture of another size would carry its badge off the corner. A bomb 100
    // by 100 puts it at (10, 100).
    const engine::Vec2 corner(0.1f * bombSize.width, bombSize.height);
    hintCountLabel = badge(hintPicture, corner);
    arrowCountLabel = badge(arrowPicture, corner);
    bombCountLabel = badge(bombPicture, corner);
    rocketCountLabel = badge(rocketPicture, corner);
    if (bonusVaultImage) {
        const engine::Size vault = bonusVaultImage->getContentSize();
        const float badgeWidth = frameSize("CountIndicator.png").width;
        // The vault carries its badge at the lower right instead, a quarter of the disc's width
        // beyond its edge.
        bonusCountLabel = badge(bonusVaultImage, engine::Vec2(vault.width + 0.25f * badgeWidth, 0.25f * vault.height));
    }

    // 9. Coin balance at the lower right.
    if (engine::Sprite* plate = picture("RoundButtonNoBorder.png")) {
        const engine::Size size = plate->getContentSize();
        plate->setPosition(engine::Vec2(W - 0.6f * size.width, b + sh - Dsd - 0.5f * Dhd));
        addChild(plate, 2, kTagCoins);
        coinsLabel = makeLabel("100", 0.6f * size.height);
        if (coinsLabel) {
            coinsLabel->setPosition(engine::Vec2(0.4f * size.width, 0.5f * size.height));
            plate->addChild(coinsLabel, 1, kTagCoinsLabel);
        }
        if (engine::Sprite* coin = picture("Coin.png")) {
            // Anchored at its right middle, so its position is the plate's right edge.
            // FitCoinsLabel relies on this when it subtracts the coin's width to find the coin's
            // left side.
            coin->setAnchorPoint(engine::Vec2(1, 0.5f));
            coin->setPosition(engine::Vec2(size.width, 0.5f * size.height));
            plate->addChild(coin, 1, kTagCoinIcon);
        }
    }

    // 10. The arrow's blocker.
    arrowBlocker = picture("ArrowBottomBlockerPopup.png");
    if (arrowBlocker) {
        const engine::Size size = arrowBlocker->getContentSize();
        arrowBlocker->setAnchorPoint(engine::Vec2(0, 0));
        // Tinted black and partly transparent, it dims what lies beneath while still showing it.
        arrowBlocker->setColor(engine::Color3B(0, 0, 0));
        arrowBlocker->setOpacity(150);
        arrowBlocker->setPosition(engine::Vec2(-0.05f * size.width, b + 0.2f * T));
        if (engine::Label* text =
                makeLabel(LanguageManager::getInstance()->getLangString("arrow_blockerselect"), 0.05f * size.width)) {
            // Along the blocker's top edge, above the circle: at its centre it stood over the circle's letters.
            text->setPosition(engine::Vec2(0.5f * size.width, size.height - 0.75f * text->getContentSize().height));
            arrowBlocker->addChild(text, 1, kTagBlockerText);
        }
        addChild(arrowBlocker, 10, kTagArrowBlocker);
        arrowBlocker->setVisible(false);
        blockerListener = engine::EventListenerTouchOneByOne::create();
        // Swallowing starts off, so the listener lets touches through. menuCallbackUseArrow turns
        // it on together with the blocker's visibility; the two must change together, or an unseen
        // listener would hold the screen's touches.
        blockerListener->setSwallowTouches(false);
        // Touches on the board reach it; every other touch stops here while the arrow waits.
        blockerListener->onTouchBegan = [](engine::Touch* touch, engine::Event*) {
            // With no board there is nothing to choose, so the touch is claimed.
            if (!globptrtileRack) return true;
            const engine::Vec2 point = touch->getLocation();
            // A bounding box is given in the parent's coordinates, while a touch arrives in world
            // coordinates. Without the conversion the test would be wrong as soon as the parent is
            // moved or scaled.
            const engine::Vec2 inParent =
                globptrtileRack->getParent() ? globptrtileRack->getParent()->convertToNodeSpace(point) : point;
            // True claims the touch, and with swallowing on it goes no further. A point on the
            // board gives false, which leaves the touch to the board so that a tile can be picked.
            return !globptrtileRack->getBoundingBox().containsPoint(inParent);
        };
        blockerListener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
        blockerListener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(blockerListener,
                                                                                                      arrowBlocker);
    }

    // 11 and 12. The rocket, its trail and its burst.
    rocketSprite = picture("Rocket9.png");
    // Stays zero when the rocket picture is missing; the burst below still uses it for its first
    // position.
    engine::Size rocketSize(0, 0);
    if (rocketSprite) {
        rocketSize = rocketSprite->getContentSize();
        rocketSprite->setPosition(engine::Vec2(0.5f * W, 0.5f * H));
        rocketSprite->setVisible(false);
        addChild(rocketSprite, 2, kTagRocket);
        rocketTrail = engine::ParticleSystemQuad::create("particles/particle_tail.plist");
        if (rocketTrail) {
            // Near the rocket's tail, as a child at order -1, so the trail follows the flight and
            // is drawn behind the picture.
            rocketTrail->setPosition(engine::Vec2(0.5f * rocketSize.width, 0.1f * rocketSize.height));
            // Particle systems start stopped here and are set off by resetSystem, in
            // PlayRocketAnimation for the trail and in onPeformRocketIAPAction for the burst.
            rocketTrail->stopSystem();
            rocketSprite->addChild(rocketTrail, -1);
        }
    }
    rocketBurst = engine::ParticleSystemQuad::create("particles/firework1.plist");
    if (rocketBurst) {
        // Only a first position: the burst is moved to the end of the flight path before it plays.
        rocketBurst->setPosition(engine::Vec2(0.5f * rocketSize.width, 0.1f * rocketSize.height));
        rocketBurst->stopSystem();
        addChild(rocketBurst, 2, kTagRocketBurst);
    }

    // 13. Streak words.
    wordStreak = 0;
    // Ordered by streak: the first word belongs to a streak of 2 and the tenth to a streak of 11.
    // ShowWordFoundAppreciation uses the last one for longer streaks.
    appreciationWords = {"Good Job!", "Wonderful!",   "Fantastic!", "Marvelous!", "Splendid!",
                         "Fabulous!", "Spectacular!", "Brilliant!", "Terrific!",  "Champion!"};

    // 14. The word-found banner.
    appreciationBanner = picture("WordFound.png");
    if (appreciationBanner) {
        const engine::Size size = appreciationBanner->getContentSize();
        appreciationBanner->setColor(kOrange);
        appreciationBanner->setPosition(engine::Vec2(0.5f * W, b + g + 2 * e));
        // Lets the label fade with the ribbon; without it the fade would leave the text standing
        // at full strength.
        appreciationBanner->setCascadeOpacityEnabled(true);
        appreciationBanner->setVisible(false);
        addChild(appreciationBanner, 3, kTagBanner);
        appreciationLabel = makeLabel("Congratulation!", (ssd ? 0.6f : 0.5f) * size.height);
        if (appreciationLabel) {
            appreciationLabel->enableBold();
            // Raised by the top inset, but never past the ribbon's upper edge (the tallest class's inset would
            // push the text off it).
            const float raised = 0.5f * size.height + (sd ? 0.6f : 0.2f) * T;
            const float highest = size.height - 0.5f * appreciationLabel->getContentSize().height;
            // The inner maximum keeps the text from dropping below the centre when it is taller
            // than the ribbon. For a ribbon 100 high and raised = 60, a label 60 high stays at 60,
            // one 90 high is held at 55, and one 110 high ends at the centre, 50.
            appreciationLabel->setPosition(
                engine::Vec2(0.5f * size.width, std::min(raised, std::max(highest, 0.5f * size.height))));
            appreciationBanner->addChild(appreciationLabel, 1, kTagBannerLabel);
        }
    }

    // 15.
    setVisible(false);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Life cycle

void GameView::Initialize() {
    // The counterpart of Cleanup: the circle's and the board's event loops are paused when the
    // screen is left and resumed here, so both calls have to stay paired.
    BaseView::Initialize();
    if (gameGrid && tileRack) {
        gameGrid->PauseResumeEventLoop(false);
        tileRack->PauseResumeEventLoop(false);
    }
}

void GameView::Cleanup() {
    BaseView::Cleanup();
    if (gameGrid && tileRack) {
        gameGrid->PauseResumeEventLoop(true);
        tileRack->PauseResumeEventLoop(true);
    }
    // The collected word meanings belong to the puzzle being left. The book button goes with them
    // and stays hidden until the next OnShowDictionary.
    WordMeaningBucket::getInstance()->clear();
    if (bookButtonImage) bookButtonImage->setVisible(false);
    // Its fade stopped with the screen: a banner half faded must not greet the next puzzle.
    if (appreciationBanner) appreciationBanner->setVisible(false);
}

void GameView::LoadDataInUI() {
    BaseView::LoadDataInUI();
    // In daily mode the model returns the picture without touching the place id, so this 1 is what
    // reaches ShowSublevelBackground; in level play it is replaced by the playing sublevel.
    int placeId = 1;
    const std::string picture = model ? model->getCurrentSublevelBGImage(placeId) : std::string("BG2.jpg");
    ShowSublevelBackground(picture, placeId);
    RatingManager* rating = RatingManager::GetInstance();
    if (rating->IsRatingCheckRequired() && rating->IsRatingShow())
        scheduleOnce(engine::schedule_selector(&GameView::OnShowRatingPopup), 1.0f);
    AudioManager* audio = AudioManager::getInstance();
    // The daily puzzle does not change the model's childlevel, so in daily mode the theme follows
    // the childlevel loaded last, or 1 when there was none.
    audio->PlayPuzzleTheme(model ? model->GetPlayingChildlevel() : 1);
    audio->PlayLevelStart();
}

// Runs after each booster as well as for a new puzzle, so it may only repeat what the model, the
// store and the circle say and must not start anything that adds up.
void GameView::UpdateDataInUI() {
    if (titleLabel) {
        if (GameManager::getInstance()->GetGameMode() == GAMEMODE_DAILY_PUZZLE)
            titleLabel->setString("Daily Puzzle");
        else
            titleLabel->setString("Level " + std::to_string(model ? model->GetPlayingChildlevel() : 1));
    }
    if (pulseNode) pulseNode->stopAllActions();
    RefreshEconomyValues();
    if (bonusCountLabel && gameGrid) {
        // The words found so far come from the circle rather than from the label, so a resumed
        // puzzle starts with its true count. The same count and list go to the settings, as
        // OnMatchedBonusGameGridWord does for each new word.
        const int found = gameGrid->GetRevealedBonusWordsCount();
        bonusCountLabel->setString(std::to_string(found));
        GlobalSettingManager* settings = GlobalSettingManager::getInstance();
        settings->SetCurrGameBonusWords(found);
        settings->SetCurrGameBonusWordsData(gameGrid->GetRevealedBonusWords());
    }
    BannerAdManager* banner = BannerAdManager::getInstance();
    if (GlobalSettingManager::getInstance()->IsAdsEnabled() && banner->IsAdAvailable())
        banner->ShowAd();
    else
        banner->HideAd();
}

void GameView::RefreshEconomyValues() {
    LocalDBManager* store = LocalDBManager::getInstance();
    _UserDetails details;
    // The four counts are written together or not at all: one missing label skips them all. The
    // labels are tested before the store is read.
    if (hintCountLabel && rocketCountLabel && bombCountLabel && arrowCountLabel && store->getUserDetails(details)) {
        hintCountLabel->setString(std::to_string(details.Hints));
        rocketCountLabel->setString(std::to_string(details.Rockets));
        bombCountLabel->setString(std::to_string(details.Bombs));
        arrowCountLabel->setString(std::to_string(details.Arrows));
    }
    // The balance has its own read, so it is still refreshed when a booster label is missing or
    // the first read failed.
    _UserDetails again;
    if (coinsLabel && store->getUserDetails(again)) {
        coinsLabel->setString(std::to_string(again.Coins));
        // Must follow setString, since the fit is measured on the new text.
        FitCoinsLabel();
    }
}

void GameView::FitCoinsLabel() {
    // A long balance is shrunk so that it stays on the plate, clear of the coin picture.
    engine::Node* plate = coinsLabel->getParent();
    // Needs coinsLabel to exist, which the caller has tested. Without a plate or a coin picture
    // there is nothing to keep clear of and the scale stays as it is.
    engine::Node* coin = plate ? plate->getChildByTag(kTagCoinIcon) : nullptr;
    if (!coin) return;
    const float centre = coinsLabel->getPositionX();
    const float coinLeft = coin->getPositionX() - coin->getContentSize().width;
    // The text is centred, so the nearer of the two sides limits it and counts twice. On a plate
    // 200 wide the centre is 80; a coin 50 wide starts at 150, leaving 70 on its side, so the room
    // is 140 - 8 = 132. A balance 165 wide is then scaled to 0.8.
    const float room = 2 * std::min(centre, coinLeft - centre) - 0.04f * plate->getContentSize().width;
    // Back to full size first, so a balance that has become shorter grows again.
    coinsLabel->setScale(1.0f);
    const float width = coinsLabel->getContentSize().width;
    // The test for a positive room keeps the scale from becoming zero or negative on a very small
    // plate.
    if (width > room && room > 0) coinsLabel->setScale(room / width);
}

void GameView::AnimateUIElements() {
    if (gameGrid) gameGrid->AnimateUIElements();
    if (tileRack) tileRack->AnimateUIElements();
}

void GameView::UnLoadUITasks() {
    if (pulseNode) pulseNode->stopAllActions();
    if (refreshButton) refreshButton->stopAllActions();
}

// ---------------------------------------------------------------------------------------------------------------
// Puzzle loading

bool GameView::CleanGameView() {
    if (gameGrid && tileRack) {
        // False marks the ordinary clearing between puzzles; the forced reset in
        // menuCallbackResetGrid passes true.
        gameGrid->CleanGameGrid(false);
        tileRack->CleanTileRack();
    }
    return true;
}

bool GameView::LoadGameView() {
    const bool daily = GameManager::getInstance()->GetGameMode() == GAMEMODE_DAILY_PUZZLE;
    if (gameGrid && tileRack && model && letterRack) {
        // A streak does not carry over to the next puzzle. This also removes the 100 that a solved
        // puzzle leaves behind.
        wordStreak = 0;
        // A reference to the model's own record, so the circle, the board and the strip are all
        // loaded from the same puzzle.
        _GameData& puzzle = model->getGameData();
        const bool alreadyPlayed = daily ? model->GetDailyPuzzleAlreadyPlayed() : model->GetChildlevelAlreadyPlayed();
        gameGrid->LoadGameGrid(puzzle, false);
        tileRack->LoadTileRack(puzzle, alreadyPlayed);
        letterRack->LoadLetterRack(puzzle);
        if (daily)
            FirebaseEventsManager::LogLevelBegin(model->GetDailyPuzzleID(), model->GetDailyPuzzleAlreadyPlayed(), true);
        else
            FirebaseEventsManager::LogLevelBegin(std::to_string(model->GetPlayingChildlevel()),
                                                 model->GetChildlevelAlreadyPlayed(), false);
    }
    // Set before SetBoosterFlags, which publishes the busy state and reads isPlaying; the other
    // way round the screen would be reported busy for the whole puzzle.
    isPlaying = true;
    SetBoosterFlags(false);
    // With the arrow's flags cleared its blocker comes down too, or it would keep every touch from the screen.
    if (arrowBlocker) arrowBlocker->setVisible(false);
    if (blockerListener) blockerListener->setSwallowTouches(false);
    // The first-time hints belong to childlevel 1 in level play. The daily test is needed because
    // the model may still hold childlevel 1 from earlier.
    if (!daily && model && model->GetPlayingChildlevel() == 1 && gameGrid) gameGrid->SetupFTUEAnimations();
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Busy state

void GameView::SetBoosterFlags(bool on) {
    // All four flags move together, so this also serves as a lock on the whole screen, as
    // menuCallbackOnBack uses it. A single booster raises only its own flag and then publishes.
    hintBusy = arrowBusy = bombBusy = rocketBusy = on;
    GlobalSettingManager::getInstance()->SetProcessingIAPArrow(on);
    PublishBusyState();
}

void GameView::PublishBusyState() {
    // A solved puzzle waiting for its result counts as busy too. The value is a copy, so this must
    // be called after each change of a booster flag or of isPlaying.
    GlobalSettingManager::getInstance()->SetGameScreenBusy(IsBoosterBusy() || !isPlaying);
}

void GameView::ResetIAPProcessingFlags(bool on) { SetBoosterFlags(on); }

// ---------------------------------------------------------------------------------------------------------------
// Events

void GameView::OnRefreshGameGrid(EventRefreshGameGrid*) {
    if (!isPlaying || !refreshButton) return;
    // One round takes 0.5 + 1 + 1 + 0.5 = 3 seconds and ends at normal size, so rounds join
    // without a jump. It repeats until UnLoadUITasks stops it.
    refreshButton->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.5f), engine::RotateBy::create(1.0f, 360),
                                  engine::DelayTime::create(1.0f), engine::ScaleTo::create(0.5f, 1.0f)})));
}

void GameView::OnGameGridComplete(EventGameGridComplete*) {
    // Cleared first, so that the buttons testing it refuse from here on; the published state
    // follows at the end of the handler.
    isPlaying = false;
    if (model) {
        if (GameManager::getInstance()->GetGameMode() == GAMEMODE_DAILY_PUZZLE) {
            FirebaseEventsManager::LogLevelEnd(model->GetDailyPuzzleID(), model->GetDailyPuzzleAlreadyPlayed(), true);
        } else {
            // Only level play marks the childlevel's words as complete here; the daily branch does
            // no more than log.
            LocalDBManager::getInstance()->setWordDataComplete(model->GetPlayingChildlevel());
            FirebaseEventsManager::LogLevelEnd(std::to_string(model->GetPlayingChildlevel()),
                                               model->GetChildlevelAlreadyPlayed(), false);
        }
    }
    OnGameLevelCompleteFound();
    // The end sound comes one second in, half a second after the banner armed by
    // OnGameLevelCompleteFound.
    scheduleOnce(engine::schedule_selector(&GameView::OnPlayLevelDone), 1.0f);
    PublishBusyState();
}

void GameView::OnBannerAdAvailable(EventBannerAdAvailable*) {
    BannerAdManager* banner = BannerAdManager::getInstance();
    if (GlobalSettingManager::getInstance()->IsAdsEnabled() && banner->IsAdAvailable())
        banner->ShowAd();
    else
        banner->HideAd();
}

void GameView::OnArrowFoundLetter(EventArrowFoundLetter*) {
    // Gives the screen its touches back once a letter is chosen. The arrow's busy flag is left
    // alone here and falls with SetBoosterFlags(false), so other boosters still wait.
    if (arrowBlocker) arrowBlocker->setVisible(false);
    if (blockerListener) blockerListener->setSwallowTouches(false);
}

// The usual end of a booster: the button callbacks raise a busy flag and do not lower it, so
// without this event the boosters would stay locked until the next puzzle is loaded.
void GameView::OnResetIAPFlags(EventResetGameIAPFlags*) { SetBoosterFlags(false); }

void GameView::OnShowDictionary(EventGameViewShowDict*) {
    if (bookButtonImage) bookButtonImage->setVisible(true);
}

void GameView::OnWordRevealTileRack(EventWordFoundInTileRack* event) {
    if (event) OnGameWordFound(event->wordIndex);
}

void GameView::OnMatchedGameGridWord(EventWordFoundInGameGrid* event) {
    if (event) OnGameWordFound(event->wordIndex);
}

void GameView::OnGameWordFound(int wordIndex) {
    // Words completed by the circle and words completed on the board both count. After a booster
    // the streak was set to 0, so a word it completes makes 1, which is too short for praise.
    ++wordStreak;
    MoveWordCoinsToBasket(wordIndex);
    ArmWordFoundAppreciation();
}

void GameView::MoveWordCoinsToBasket(int wordIndex) {
    if (tileRack) tileRack->MoveWordCoinsToBasketAndCommit(wordIndex);
}

void GameView::OnGameLevelCompleteFound() {
    // A marker, not a count. The banner reads the streak when its timer fires, so if the last word
    // had just made it 4, the completion text still replaces the praise for 4. The marker also
    // lies outside the range that earns quest credit.
    wordStreak = 100;
    ArmWordFoundAppreciation();
}

void GameView::ArmWordFoundAppreciation() {
    // The half second leaves time for a later change of the streak to be the one that is shown.
    scheduleOnce(engine::schedule_selector(&GameView::ShowWordFoundAppreciation), 0.5f);
}

void GameView::OnMatchedBonusGameGridWord(EventBonusWordFoundInGameGrid* event) {
    if (!event) return;
    if (bonusCountLabel) {
        // The event carries the total, so the label is set rather than counted up and cannot drift
        // from the circle's count. A bonus word leaves the streak as it is.
        bonusCountLabel->setString(std::to_string(event->bonusWordsFound));
        GlobalSettingManager* settings = GlobalSettingManager::getInstance();
        settings->SetCurrGameBonusWords(event->bonusWordsFound);
        if (gameGrid) settings->SetCurrGameBonusWordsData(gameGrid->GetRevealedBonusWords());
    }
    QuestManager::getInstance()->IncrementTarget(QUEST_ACTION_BONUS_WORDS, 1);
}

void GameView::OnAlreadyMatchedBonusGameGridWord(EventBonusWordAlreadyFoundInGameGrid*) {
    if (!bonusVaultImage) return;
    const engine::Vec2 home = bonusVaultImage->getPosition();
    const float w = bonusVaultImage->getContentSize().width;
    auto sound = [] { AudioManager::getInstance()->PlayAlreadyFoundBonusWord(); };
    // A shake of 0.2 seconds, a quarter of the width to each side and back, with the sound at each
    // return to the start.
    bonusVaultImage->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.05f, engine::Vec2(home.x - 0.25f * w, home.y)), engine::MoveTo::create(0.05f, home),
         engine::CallFunc::create(sound), engine::MoveTo::create(0.05f, engine::Vec2(home.x + 0.25f * w, home.y)),
         engine::MoveTo::create(0.05f, home), engine::CallFunc::create(sound)}));
}

void GameView::OnAlreadyMatchedGameGridWord(EventWordAlreadyFoundInGameGrid* event) {
    if (!event || !tileRack) return;
    engine::Vector<engine::Sprite*> tiles;
    // Fills the vector with the tiles that show the word; an empty result simply shakes nothing.
    tileRack->GetWordShownTiles(event->wordIndex, tiles);
    for (engine::Sprite* tile : tiles) {
        if (!tile) continue;
        const engine::Vec2 home = tile->getPosition();
        // The width as seen on the board, since tiles may be scaled: a tile 100 wide at scale 0.5
        // moves 12.5 to each side. The last move leads back to its starting place.
        const float w = tile->getContentSize().width * tile->getScaleX();
        tile->runAction(
            engine::Sequence::create({engine::MoveTo::create(0.03f, engine::Vec2(home.x - 0.25f * w, home.y)),
                                      engine::MoveTo::create(0.03f, home),
                                      engine::MoveTo::create(0.03f, engine::Vec2(home.x + 0.25f * w, home.y)),
                                      engine::MoveTo::create(0.03f, home)}));
    }
}

void GameView::OnEconomyChanged(EventEconomyChanged* event) {
    if (event) RefreshEconomyValues();
}

// ---------------------------------------------------------------------------------------------------------------
// Word-found feedback

void GameView::ShowWordFoundAppreciation(float) {
    // Runs half a second after a word or the solved puzzle. Without a banner it ends here, before
    // the quest credit.
    if (!appreciationBanner || !appreciationLabel) return;
    const int s = wordStreak;
    std::string text;
    if (s == 100) {
        text = LanguageManager::getInstance()->getLangString("level_complete_2");
    } else if (s >= 2 && !appreciationWords.empty()) {
        // Streak 2 gives index 0 and streak 11 gives index 9, the last word. At 15 the index would
        // be 13, past the end, so the last word is used again.
        const std::size_t index = static_cast<std::size_t>(s - 2);
        text = index < appreciationWords.size() ? appreciationWords[index] : appreciationWords.back();
    }
    // The action type is the streak less one: 2 words in a row credit type 1 and 11 credit type
    // 10. These enum values must therefore stay in step with the streak. Longer streaks and the
    // marker 100 credit nothing.
    if (s >= 2 && s <= 11) QuestManager::getInstance()->IncrementTarget(static_cast<_enumQuestActionType>(s - 1), 1);
    // A streak of 0 or 1 has no text, so a single word brings no banner.
    if (text.empty()) return;
    appreciationLabel->setString(text);
    // A banner still fading from the word before is cut off, and scale, visibility and opacity are
    // set anew; otherwise the old fade would go on acting on the new text.
    appreciationBanner->stopAllActions();
    // The banner grows to full size from 0.75; on the ssd class it starts at full size and does
    // not grow.
    appreciationBanner->setScale(GlobalSettingManager::getInstance()->IsSSDRes() ? 1.0f : 0.75f);
    appreciationBanner->setVisible(true);
    appreciationBanner->setOpacity(255);
    appreciationBanner->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.0f), engine::CallFunc::create([this] { OnPlayLevelDoneMessage(); }),
         engine::FadeTo::create(2.0f, 0)}));
}

void GameView::OnPlayLevelDoneMessage() { AudioManager::getInstance()->PlayLevelDoneMessage(); }

void GameView::OnPlayLevelDone(float) { AudioManager::getInstance()->PlayLevelEnd(); }

void GameView::OnShowRatingPopup(float) {
    ViewManager::GetInstance()->showPopupView(POPUP_RATING);
    // Told after the popup has been asked for, so that the rating manager can take this level into
    // account in its next check.
    RatingManager::GetInstance()->RatingShownForLevel();
}

// ---------------------------------------------------------------------------------------------------------------
// Buttons

void GameView::menuCallbackOnBack(engine::Ref*) {
    // While a booster runs or the solved puzzle waits for its result screen, leaving would let their timers
    // act on the next puzzle.
    if (IsBoosterBusy() || !isPlaying) return;
    // Raised before the switch, so a second press or a booster is refused while the screen
    // changes. After a successful switch the flags stay up until LoadGameView clears them.
    SetBoosterFlags(true);
    const _viewtypes target =
        GameManager::getInstance()->GetGameMode() == GAMEMODE_DAILY_PUZZLE ? VIEW_LAUNCH : VIEW_LEVEL;
    // A screen that is not there leaves the player here, with working buttons.
    if (!ViewManager::GetInstance()->switchView(target)) SetBoosterFlags(false);
}

void GameView::menuCallbackSettings(engine::Ref*) {
    // Unlike Back and the book, this does not ask for isPlaying, so the settings also open over a
    // solved puzzle.
    if (IsBoosterBusy()) return;
    ViewManager::GetInstance()->showPopupView(POPUP_SETTINGS);
}

void GameView::menuCallbackUseBook(engine::Ref*) {
    if (IsBoosterBusy() || !isPlaying || !gameGrid) return;
    ViewManager::GetInstance()->showPopupView(POPUP_BOOK);
}

void GameView::menuCallbackBlank(engine::Ref*) {}

void GameView::menuCallbackShuffle(engine::Ref*) {
    if (IsBoosterBusy() || !isPlaying) return;
    // The view only announces the shuffle and leaves the letters to whoever listens. The button
    // was built without a click, as the shuffle has its own sound.
    EventShuffleBoardLetters shuffle;
    EventManager::FireEvent(shuffle);
    AudioManager::getInstance()->PlayShuffle();
}

void GameView::menuCallbackBonusVault(engine::Ref*) {
    if (IsBoosterBusy() || !gameGrid) return;
    // Opens only when there is at least one bonus word to list.
    if (gameGrid->GetRevealedBonusWordsCount() != 0) ViewManager::GetInstance()->showPopupView(POPUP_BONUS_WORDS);
}

void GameView::menuCallbackEarnCoins(engine::Ref*) {
    if (IsBoosterBusy() || !isPlaying) return;
    // Filled by the call but not read here; only the returned value decides between the video and
    // the message.
    bool flag = false;
    if (AdManager::getInstance()->IsAdRewardVideoAvailable(flag))
        AdManager::getInstance()->PlayAd(AD_TYPE_REWARD_VIDEO, false);
    else
        GlobalSettingManager::getInstance()->ShowToastMessage("Reward video!",
                                                              "Reward video are not available! please try later");
}

// Gives the id under which a booster is charged and logged: the number of the daily puzzle's id
// text, or the childlevel. Without a model the id is 0.
void GameView::BoosterPuzzle(int& puzzleId, int& daily) {
    if (GameManager::getInstance()->GetGameMode() == GAMEMODE_DAILY_PUZZLE) {
        puzzleId = model ? ReadStoredNumber(model->GetDailyPuzzleID()) : 0;
        daily = 1;
    } else {
        puzzleId = model ? model->GetPlayingChildlevel() : 0;
        daily = 0;
    }
}

namespace {

// Pays for a booster: an owned item first, else coins at the booster's price. False, with nothing paid, when
// the player has neither, the board has nothing left for it, or the write fails.
bool payBooster(Booster kind, TileRack* board, int puzzleId, int daily) {
    const BoosterSpec& spec = kBoosters[kind];
    EconomyManager* economy = EconomyManager::getInstance();
    // An owned item wins over coins, so a player who has both keeps the coins.
    const bool owned = (economy->*spec.owned)();
    if (!owned && !economy->CanUseCoins(spec.coinKind)) return false;  // not enough coins: nothing happens
    // Tested before anything is charged. The rocket needs a whole unfound word, the other three a
    // letter still hidden; a null board counts as nothing left.
    if (!board || !(spec.wholeWord ? board->CanRevealMoreWords() : board->CanRevealMoreLetters())) return false;
    const bool paid = owned ? (economy->*spec.use)(puzzleId) : economy->UseCoins(spec.coinKind, puzzleId);
    if (!paid) return false;
    // The log differs by what was paid: an owned hint is one of "Hints" spent on "Letter", a
    // bought one is its price in "Coins" spent on "Hints".
    if (owned)
        FirebaseEventsManager::LogSpendIAP(spec.itemName, spec.useName, 1, puzzleId, daily);
    else
        FirebaseEventsManager::LogSpendIAP("Coins", spec.itemName, economy->getCoinsForAction(spec.coinKind), puzzleId,
                                           daily);
    return true;
}

}  // namespace

// The one gate for all boosters. True means it has been paid for, so the caller must go on to the
// reveal. It also guarantees a board: payBooster refuses a null one, which is why the callers use
// tileRack without a test.
bool GameView::StartBooster(int kind) {
    if (IsBoosterBusy() || !isPlaying) return false;
    // Nothing is paid for a puzzle that is no longer in front of the player (left, or under a popup).
    if (!ViewManager::GetInstance()->IsActingView(this)) return false;
    int puzzleId = 0, daily = 0;
    BoosterPuzzle(puzzleId, daily);
    if (!payBooster(static_cast<Booster>(kind), tileRack, puzzleId, daily)) return false;
    wordStreak = 0;  // a booster breaks the streak
    return true;
}

void GameView::menuCallbackUseHint(engine::Ref*) {
    if (!StartBooster(kHint)) return;
    AudioManager::getInstance()->PlayHint();
    // Raised before the reveal, so that a reset event arriving during that call is not overwritten
    // by a late flag.
    hintBusy = true;
    PublishBusyState();
    tileRack->RevealWordLetter();
    // The payment is already stored, so the new count or balance shows at once.
    UpdateDataInUI();
}

void GameView::menuCallbackUseBomb(engine::Ref*) {
    if (!StartBooster(kBomb)) return;
    AudioManager::getInstance()->PlayBombTick();
    bombBusy = true;
    PublishBusyState();
    // Same order as the hint, with the board revealing several letters in one call.
    tileRack->RevealWordLetters();
    UpdateDataInUI();
}

void GameView::menuCallbackUseRocket(engine::Ref*) {
    if (!StartBooster(kRocket)) return;
    AudioManager::getInstance()->PlayRocketLaunch();
    rocketBusy = true;
    PublishBusyState();
    // Nothing is revealed yet: the flight takes 1 second and the pause after the burst 0.3, so the
    // word opens about 1.3 seconds after the press. The busy flag covers that time.
    PlayRocketAnimation();
    UpdateDataInUI();
}

void GameView::menuCallbackUseArrow(engine::Ref*) {
    if (!StartBooster(kArrow)) return;
    // The arrow is paid for before a tile is chosen. The board is therefore put in selection mode
    // and the rest of the screen closed, until OnArrowFoundLetter lowers the blocker.
    arrowBusy = true;
    GlobalSettingManager::getInstance()->SetProcessingIAPArrow(true);
    PublishBusyState();
    tileRack->SetArrowSelect(true);
    if (arrowBlocker) arrowBlocker->setVisible(true);
    if (blockerListener) blockerListener->setSwallowTouches(true);
    UpdateDataInUI();
}

// ---------------------------------------------------------------------------------------------------------------
// The rocket's flight

void GameView::PlayRocketAnimation() {
    if (!rocketSprite) return;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // Starts clean from the bottom centre, whatever an earlier flight left behind.
    rocketSprite->stopAllActions();
    rocketSprite->setPosition(engine::Vec2(0.5f * window.width, 0));
    rocketSprite->setVisible(true);
    if (rocketTrail) rocketTrail->resetSystem();
    rocketSprite->runAction(
        engine::Sequence::create({engine::MoveTo::create(1.0f, engine::Vec2(0.5f * window.width, 0.9f * window.height)),
                                  engine::CallFunc::create([this] { onPeformRocketIAPAction(); })}));
}

void GameView::onPeformRocketIAPAction() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    if (rocketTrail) {
        rocketTrail->stopSystem();
        if (rocketSprite) rocketSprite->setVisible(false);
    }
    if (rocketBurst) {
        // The same point where the flight ended, 0.9 of the height; the two values have to be
        // changed together.
        rocketBurst->setPosition(engine::Vec2(0.5f * window.width, 0.9f * window.height));
        rocketBurst->resetSystem();
        AudioManager::getInstance()->PlayRocketExplode();
    }
    // A timer rather than a direct call, so the burst is seen before the word appears.
    scheduleOnce(engine::schedule_selector(&GameView::OnTimerRocketRevealWord), 0.3f);
}

void GameView::OnTimerRocketRevealWord(float) {
    if (tileRack) tileRack->RevealWord();
}

// ---------------------------------------------------------------------------------------------------------------
// Operations of the screen that its own layout does not bind

engine::Menu* GameView::CreateRowForGameBoard(float x, float y, const std::string& name) {
    engine::Vector<engine::MenuItem*> items;
    // Items 0, 2 and 4 show the picture, 1 and 3 are invisible gaps a tenth as wide. A picture 200
    // wide gives 3 x 200 + 2 x 20 = 640 before the menu's own padding.
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* shown = engine::Sprite::createWithSpriteFrameName(name);
        // Returns before anything has been added to the screen, so a missing picture leaves no
        // half-built row.
        if (!shown) return nullptr;
        engine::Sprite* image = shown;
        if (i % 2 == 1) {
            // For a gap the loaded picture serves only to give the size.
            const engine::Size size = shown->getContentSize();
            image = engine::Sprite::create();
            image->setTextureRect(engine::Rect(0, 0, 0.1f * size.width, size.height));
            image->setOpacity(0);
        }
        items.pushBack(
            engine::MenuItemSprite::create(image, image, [this](engine::Ref* sender) { menuCallbackBlank(sender); }));
    }
    engine::Menu* row = engine::Menu::createWithArray(items);
    row->alignItemsHorizontally();
    addChild(row);
    row->setPosition(engine::Vec2(x, y));
    return row;
}

void GameView::menuCallbackWatchVideo(engine::Ref*) { AudioManager::getInstance()->PlayClick1(); }

void GameView::menuCallbackShowTutorial(engine::Ref*) { AudioManager::getInstance()->PlayClick1(); }

void GameView::menuCallbackLeftNav(engine::Ref*) {
    if (IsBoosterBusy()) return;
    ViewManager::GetInstance()->switchView(VIEW_SUBLEVEL);
}

void GameView::menuCallbackRightNav(engine::Ref*) {}

void GameView::menuCallbackResetGrid(engine::Ref*) {
    AudioManager::getInstance()->PlayClick1();
    if (refreshButton) {
        // Restores the size and angle that the pulse of OnRefreshGameGrid changes.
        refreshButton->setScale(1.0f);
        refreshButton->setRotation(0);
    }
    if (!gameGrid || !tileRack || !model) return;
    // The board is reset first, then the circle is cleared and loaded again from the record the
    // model already holds, so nothing is read from the store. The two true arguments mark the
    // forced reset as opposed to an ordinary load.
    tileRack->ActionsForForcedReset();
    gameGrid->CleanGameGrid(true);
    gameGrid->LoadGameGrid(model->getGameData(), true);
}

void GameView::menuCallbackUseWheel(engine::Ref*) {
    AudioManager::getInstance()->PlayClick1();
    // The wheel has no prize of its own yet: the answer is asked for and nothing follows.
    if (isPlaying) (void)EconomyManager::getInstance()->CanUseWheel();
}

void GameView::OnShowATTForiOS() { ViewManager::GetInstance()->showPopupView(POPUP_ATT); }

void GameView::OnShowNotificationEnablePopup() {
    std::string asked = "1";
    // Stored before the popup opens, so the mark is kept however the popup is closed.
    PropertyManager::getInstance()->SetProperty(1, 3, asked);
    ViewManager::GetInstance()->showPopupView(POPUP_NOTIFICATION);
}

void GameView::menuCallbackShare(engine::Ref*) {
    AudioManager::getInstance()->PlayClick1();
    // A disabled button means a capture is still running.
    if (!isPlaying || !shareButton || !shareButton->isEnabled()) return;
    // One capture at a time, and no toast on the picture.
    shareButton->setEnabled(false);
    // Turned off already for the half second before the capture; afterScreenShotCaptured turns it
    // on again.
    GlobalSettingManager::getInstance()->EnableToastMessage(false);
    scheduleOnce(engine::schedule_selector(&GameView::onTakeScreenshot), 0.5f);
}

void GameView::onTakeScreenshot(float) {
    // With no file to capture into, nothing will call back: the button and the toasts come back at once.
    CaptureNumberedPicture("GameGrid", screenshotPath,
                           [this](bool ok, const std::string& path) { afterScreenShotCaptured(ok, path); });
}

void GameView::afterScreenShotCaptured(bool ok, const std::string& path) {
    // Only a successful capture replaces the remembered picture. A failed one skips to the end,
    // where the button and the toasts are restored in either case.
    if (ok && model) {
        GlobalSettingManager* settings = GlobalSettingManager::getInstance();
        if (GameManager::getInstance()->GetGameMode() == GAMEMODE_DAILY_PUZZLE) {
            // The daily picture is filed under the puzzle's number with sublevel 0, and the last
            // argument tells it from a level picture.
            settings->SetLatestGameGridSnap(path, ReadStoredNumber(model->GetDailyPuzzleID()), 0, true);
        } else {
            const int sublevel = model->GetPlayingSublevel();
            // The model knows only the sublevel, so the level is looked up; 0 is the value handed
            // on if the lookup leaves it unset.
            int level = 0;
            LocalDBManager::getInstance()->getLevelFromSublevel(sublevel, level);
            settings->SetLatestGameGridSnap(path, level, sublevel, false);
        }
    }
    // Must be reached on success and on failure alike, or sharing and toasts would stay off.
    if (shareButton) shareButton->setEnabled(true);
    GlobalSettingManager::getInstance()->EnableToastMessage(true);
}
