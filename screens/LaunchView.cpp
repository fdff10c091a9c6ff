/*
 * Builds and runs the main menu. init places the blocks once, mostly measured down from the
 * window's top edge, and ends hidden with the pop-in elements at scale 0. LoadDataInUI fills in
 * the values and starts the coin, the particles and the music; AnimateUIElements grows the pop-in
 * elements; UnLoadUITasks stops the motion and shrinks them again for the next showing. Balance
 * changes arrive both through the controller and through this class's own handler. Button
 * callbacks switch views, open popups or start play through the controller.
 */
#include "screens/LaunchView.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/CustomMenuItemSprite.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/ViewManager.h"
#include "data/EventEconomyChanged.h"
#include "data/LocalDBManager.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "minigames/GuessBirdManager.h"
#include "minigames/GuessWordManager.h"
#include "play/DailyPuzzleManager.h"
#include "play/LevelManager.h"
#include "rewards/QuestManager.h"
#include "screens/LaunchController.h"
#include "screens/LaunchModel.h"
#include "screens/LoginManager.h"
#include "screens/ScreenWidgets.h"
#include "services/FirebaseEventsManager.h"

namespace {

// Lets the pulse be stopped by itself, without ending other actions on the marker.
constexpr int kHeartPulseTag = 71;

// One beat takes 0.6 s, half of it up to 1.2 and half back to 1.0, and repeats until stopped. A
// stop can catch the marker at a scale in between, so the callers set it back to 1.0.
engine::Action* heartPulse() {
    auto* pulse = engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.2f), engine::ScaleTo::create(0.3f, 1.0f)}));
    pulse->setTag(kHeartPulseTag);
    return pulse;
}

// A marker picture whose top right corner sits at the top right corner of `owner`.
engine::Sprite* cornerMarker(engine::Node* owner, const char* frame, float inset = 0) {
    engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName(frame);
    // A missing frame gives null, which callers must check; without an owner the marker comes back
    // with no parent.
    if (!marker || !owner) return marker;
    engine::Size box = owner->getContentSize(), size = marker->getContentSize();
    // An owner of 100 by 80 and a marker of 20 by 20 without inset give the centre (90, 70), so
    // the marker's corner lands on (100, 80).
    marker->setPosition(engine::Vec2(box.width - size.width / 2 - inset, box.height - size.height / 2 - inset));
    owner->addChild(marker, 1);
    return marker;
}

}  // namespace

// The model comes first because the controller is handed its pointer.
LaunchView::LaunchView() : _model(std::make_unique<LaunchModel>()) {
    _controller = std::make_unique<LaunchController>(this, _model.get());
    EventManager::RegisterForEvent(this, &LaunchView::OnDailyPuzzleAvailable);
    EventManager::RegisterForEvent(this, &LaunchView::OnEconomyChanged);
}

// Undoes the constructor's registrations, so that no event reaches a view that is gone.
LaunchView::~LaunchView() {
    EventManager::UnRegisterForEvent(this, &LaunchView::OnDailyPuzzleAvailable);
    EventManager::UnRegisterForEvent(this, &LaunchView::OnEconomyChanged);
    _popIn.clear();
}

std::string LaunchView::GetScreenParticleEffect(engine::Vec2& position) {
    struct MonthEffect {
        const char* file;
        float x, y;  // fractions of the window
    };
    static const MonthEffect kMonths[12] = {
        {"particles/SunShine1.plist", 1, 1},     {"particles/PetalDrop2.plist", 0.5f, 1},
        {"particles/Snow1.plist", 0.5f, 1},      {"particles/SunShine1.plist", 0.5f, 1},
        {"particles/RandomFlies.plist", 1, 1},   {"particles/Bubbles.plist", 0.5f, 1},
        {"particles/RandomFlies.plist", 0.5f, 0.5f}, {"particles/SunShine1.plist", 1, 1},
        {"particles/SunShine1.plist", 1, 1},     {"particles/Bubbles.plist", 0.5f, 1},
        {"particles/RandomFlies.plist", 0.5f, 1}, {"particles/Rain1.plist", 0.5f, 1},
    };
    int day = 0, month = 0, year = 0;
    GlobalSettingManager::getInstance()->GetCurrentDate(day, month, year);
    // Without a valid month, position is not written and keeps the caller's value.
    if (month < 1 || month > 12) return "particles/Bubbles.plist";
    engine::Size window = engine::Director::getInstance()->getWinSize();
    // Month 7 takes entry 6, RandomFlies at half the width and half the height: (320, 480) in a
    // window of 640 by 960.
    const MonthEffect& effect = kMonths[month - 1];
    position = engine::Vec2(effect.x * window.width, effect.y * window.height);
    return effect.file;
}

// Fails when a picture for a button, the logo or the dial is missing. The particles, the coin, the
// markers and the labels are optional, so later code checks them for null before use.
bool LaunchView::init() {
    if (!BaseView::init()) return false;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    LanguageManager* texts = LanguageManager::getInstance();
    const std::string font = FontManager::getGridFontName();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float W = window.width, H = window.height;
    const bool ssd = settings->IsSSDRes(), sd = settings->IsSDRes();
    // The extra margin is 5% of the height on SSD, 1% on SD and otherwise 0. Lower blocks subtract
    // larger multiples of it, which spreads the blocks further apart on those classes.
    const float m = ssd ? 0.05f * H : (sd ? 0.01f * H : 0);
    const float spacerScale = (ssd || sd) ? 0.9f : 1.0f;
    const float gap = 0.02f * H;

    // The month's particles, behind everything.
    engine::Vec2 emitter;
    // This call also fills emitter, so the position can only be set after it.
    _monthParticles = engine::ParticleSystemQuad::create(GetScreenParticleEffect(emitter));
    if (_monthParticles) {
        _monthParticles->setPosition(emitter);
        // Kept stopped until LoadDataInUI resets it, as the menu is still hidden.
        _monthParticles->stopSystem();
        addChild(_monthParticles);
    }

    // Top row: invite friends, two spacers, badges, a spacer, settings.
    CustomMenuItemSprite* invite = screenwidgets::button("InviteFriends.png", [this](engine::Ref* s) {
        menuCallbackInviteFriends(s);
    });
    CustomMenuItemSprite* badges =
        screenwidgets::button("Badge.png", [this](engine::Ref* s) { menuCallbackBadges(s); });
    CustomMenuItemSprite* settingsButton =
        screenwidgets::button("Settings.png", [this](engine::Ref* s) { menuCallbackSettings(s); });
    _logo = engine::Sprite::createWithSpriteFrameName("AppLogo.png");
    engine::Sprite* dial = engine::Sprite::createWithSpriteFrameName("KnowledgeIndicatorBase.png");
    engine::Sprite* ring = engine::Sprite::createWithSpriteFrameName("KnowledgeIndicatorBase.png");
    if (!invite || !badges || !settingsButton || !_logo || !dial || !ring) return false;
    const engine::Size top = invite->getContentSize();
    const float buttonsWidth = 2 * top.width + settingsButton->getContentSize().width;
    // The 25 is five gaps of 5 between six items. With W 640 and three buttons of 80 the rest is
    // 601.6 - 240 - 25 = 336.6, a third of it 112.2; two half spacers before the badges and a
    // whole one after keep that button near the middle. The lower bound of 0 covers buttons too
    // wide for the row.
    const float spacerWidth = std::max(0.0f, (0.94f * W - buttonsWidth - 25) / 3) * spacerScale;
    _topMenu = engine::Menu::create(invite, screenwidgets::spacer(spacerWidth / 2, top.height / 2),
                                    screenwidgets::spacer(spacerWidth / 2, top.height / 2), badges,
                                    screenwidgets::spacer(spacerWidth, top.height / 2), settingsButton);
    _topMenu->alignItemsHorizontallyWithPadding(5);
    // The FromTop values run from the window's top edge down to a block's centre, while y grows
    // upwards; hence the H minus in the positions.
    const float topFromTop = 0.6f * top.height;
    _topMenu->setPosition(engine::Vec2(W / 2, H - topFromTop - m));
    addChild(_topMenu, 1);

    // The invite coin at the invite button's lower right corner, with its burst below it.
    if (auto* coin = engine::Sprite::createWithSpriteFrameName("Coin.png")) {
        coin->setScale(0.5f);
        // The coin is drawn at half size, so a quarter of its full size is half of what is seen:
        // its right and lower edges meet the button's. The point is kept because the coin's moves
        // are relative and stopInviteCoin needs somewhere to return it to.
        _inviteCoinHome = engine::Vec2(top.width - coin->getContentSize().width * 0.25f,
                                       coin->getContentSize().height * 0.25f);
        coin->setPosition(_inviteCoinHome);
        coin->setVisible(false);
        invite->addChild(coin, 2);
        _inviteCoin = coin;
        _inviteBurst = engine::ParticleSystemQuad::create("particles/smallburst.plist");
        if (_inviteBurst) {
            _inviteBurst->setScale(0.35f);
            _inviteBurst->setPosition(
                engine::Vec2(coin->getContentSize().width / 2, coin->getContentSize().height / 2));
            // Silent until OnShowInviteParticles resets it at the end of each coin round.
            _inviteBurst->stopSystem();
            coin->addChild(_inviteBurst, -1);
        }
    }

    // The logo, then the points display, each lower on the taller classes.
    const engine::Size logoSize = _logo->getContentSize(), dialSize = dial->getContentSize();
    // With H 1000, a top row of 100, a logo of 150 and a dial of 200, the row's centre is 60 down
    // and the gap is 20, so the logo's centre is 60 + 50 + 20 + 75 = 205 down and the dial's 205 +
    // 75 + 20 + 100 = 400.
    const float logoFromTop = topFromTop + top.height / 2 + gap + logoSize.height / 2;
    _logo->setPosition(engine::Vec2(W / 2, H - logoFromTop - 1.5f * m - (sd ? 0.04f * H : 0)));
    addChild(_logo);
    const float dialFromTop = logoFromTop + logoSize.height / 2 + gap + dialSize.height / 2;
    dial->setPosition(engine::Vec2(W / 2, H - dialFromTop - 4 * m));
    addChild(dial);
    _pointsDisplay = dial;
    ring->setPosition(engine::Vec2(dialSize.width / 2, dialSize.height / 2));
    dial->addChild(ring, 1);
    // A quarter turn each second, so a full turn takes four. Only the ring moves; the dial and its
    // labels stay still.
    ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, -90)));
    _pointsLabel = screenwidgets::centredLabel(dial, "1000", font, 0.15f * dialSize.height, engine::Color4B::WHITE, 2);
    if (_pointsLabel) _pointsLabel->enableOutline(engine::Color4B::BLACK, 2);
    if (engine::Label* wisdom = screenwidgets::label("WISDOM", font, 0.08f * dialSize.height)) {
        wisdom->enableBold();
        wisdom->enableOutline(engine::Color4B::BLACK, 2);
        wisdom->setPosition(engine::Vec2(dialSize.width / 2, 0.5f * dialSize.height - 0.16f * dialSize.height));
        dial->addChild(wisdom, 2);
    }
    // The line from which both the play column and the mini-game row hang. In the example above,
    // without margin, it is 1000 - 520 = 480.
    const float lowerTop = H - (dialFromTop + dialSize.height / 2 + gap) - 5 * m;
    // Where the class's logo picture is small beside the window (it is sized for the result screen), it is drawn
    // larger, up to 0.65 of the width, as far as the room between the top row and the dial allows.
    {
        const float topRowBottom = H - topFromTop - m - top.height / 2;
        const float dialTop = dial->getPositionY() + dialSize.height / 2;
        // Scaling grows the logo from its centre, so the nearer neighbour limits it. Without a
        // margin this comes to exactly half the logo's height, and the logo is not enlarged.
        const float room = std::min(topRowBottom - _logo->getPositionY(), _logo->getPositionY() - dialTop) - gap;
        // On SSD with H 1000, W 640, a top row of 100, a logo of 300 by 150 and a dial of 200, the
        // room is 100: the width allows 416 / 300 = 1.39 and the height 200 / 150 = 1.33, so 1.33
        // is used.
        const float scale = std::min(0.65f * W / logoSize.width, 2 * room / logoSize.height);
        // Only ever enlarges; a result of 1 or less leaves the picture at its own size.
        if (scale > 1) _logo->setScale(scale);
    }

    // The centre column: Play, daily puzzle, more apps.
    auto pillButton = [&](const std::string& text, engine::Label** labelOut,
                          const engine::MenuItem::ccMenuCallback& callback,
                          engine::Sprite** pictureOut = nullptr) -> CustomMenuItemSprite* {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("PlayButton.png");
        // On this return labelOut and pictureOut are not written, so the caller's pointers need to
        // start as null.
        if (!picture) return nullptr;
        engine::Size size = picture->getContentSize();
        engine::Label* label = screenwidgets::centredLabel(picture, text, font, 0.5f * size.height,
                                                           engine::Color4B::WHITE, 1);
        if (labelOut) *labelOut = label;
        if (pictureOut) *pictureOut = picture;
        _popIn.pushBack(picture);
        // The item keeps the picture's size while the picture pops in from scale 0.
        engine::Node* holder = engine::Node::create();
        holder->setContentSize(size);
        picture->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        holder->addChild(picture);
        return CustomMenuItemSprite::create(holder, holder, holder, callback, true);
    };
    // Added before the pills are made, because the order in _popIn is the order of appearance: the
    // dial, Play, the daily puzzle, More Apps.
    _popIn.pushBack(dial);
    CustomMenuItemSprite* play =
        pillButton("LEVEL 100", &_levelLabel, [this](engine::Ref* s) { menuCallbackPlay(s); });
    engine::Sprite* dailyPicture = nullptr;
    engine::Label* dailyLabel = nullptr;
    CustomMenuItemSprite* daily = pillButton(
        "DAILY PUZZLE", &dailyLabel, [this](engine::Ref* s) { menuCallbackDailyPuzzle(s); }, &dailyPicture);
    CustomMenuItemSprite* moreApps =
        pillButton("MORE APPS", nullptr, [this](engine::Ref* s) { menuCallbackMoreApps(s); });
    if (!play || !daily || !moreApps) return false;
    const engine::Size pill = play->getContentSize();
    // The NEW tag rides on the pill's picture, so that it pops in with it rather than standing alone first; the
    // centred text keeps clear of it on both sides.
    _dailyMarker = cornerMarker(dailyPicture, "New2.png");
    if (_dailyMarker) {
        _dailyMarker->setVisible(false);
        // The tag's width is taken off on both sides because the text is centred. A pill of 300
        // with a tag of 50 leaves 200, so a text 250 wide is scaled to 0.8. The test for room
        // above 0 prevents a zero or negative scale.
        const float room = pill.width - 2 * _dailyMarker->getContentSize().width;
        if (dailyLabel && room > 0 && dailyLabel->getContentSize().width > room)
            dailyLabel->setScale(room / dailyLabel->getContentSize().width);
    }
    _playMenu = engine::Menu::create(play, screenwidgets::spacer(pill.width, 0.2f * pill.height), daily,
                                     screenwidgets::spacer(pill.width, 0.2f * pill.height), moreApps);
    _playMenu->alignItemsVerticallyWithPadding(0);
    // Three pills and two spacers of 0.2 are 3.4 pill heights, so a centre 1.7 below lowerTop puts
    // the column's upper edge on that line.
    _playMenu->setPosition(engine::Vec2(W / 2, lowerTop - 1.7f * pill.height));
    addChild(_playMenu, 1);

    // The mini-game row straddles the centre column: its middle spacer is the column's width.
    CustomMenuItemSprite* guessWord =
        screenwidgets::button("GuessWord.png", [this](engine::Ref* s) { menuCallbackGuessWord(s); });
    CustomMenuItemSprite* guessBird =
        screenwidgets::button("GuessBird.png", [this](engine::Ref* s) { menuCallbackGuessBird(s); });
    if (!guessWord || !guessBird) return false;
    const engine::Size game = guessWord->getContentSize();
    _heartMarkers[0] = cornerMarker(guessWord, "Heart.png");
    _heartMarkers[1] = cornerMarker(guessBird, "Heart.png");
    for (engine::Node* marker : _heartMarkers)
        if (marker) marker->setVisible(false);
    _gamesMenu = engine::Menu::create(guessWord, screenwidgets::spacer(pill.width + 2 * gap, game.height / 2),
                                      guessBird);
    _gamesMenu->alignItemsHorizontallyWithPadding(5);
    // Half a button below lowerTop, which brings the row's upper edge level with the play
    // column's.
    _gamesMenu->setPosition(engine::Vec2(W / 2, lowerTop - game.height / 2));
    addChild(_gamesMenu, 1);

    // The lower left column: the hidden placeholder, a spacer, quests.
    CustomMenuItemSprite* quests =
        screenwidgets::button("Quest.png", [this](engine::Ref* s) { menuCallbackQuests(s); });
    if (!quests) return false;
    const engine::Size quest = quests->getContentSize();
    _questMarker = cornerMarker(quests, "New2_small.png");
    if (_questMarker) _questMarker->setVisible(false);
    // Stays in the menu although hidden, so the column keeps one button's room above the quests.
    engine::MenuItemSprite* placeholder = screenwidgets::spacer(quest.width, quest.height);
    placeholder->setCallback([this](engine::Ref* s) { menuCallbackNewGameMode(s); });
    placeholder->setVisible(false);
    _questMenu = engine::Menu::create(placeholder, screenwidgets::spacer(quest.width, 0.2f * quest.height), quests);
    _questMenu->alignItemsVerticallyWithPadding(0);
    const float questY = 0.5f * quest.height + 0.015f * H;
    // The column is 2.2 buttons high, and this centre puts the quests button at questY. With
    // buttons of 100 and H 1000, questY is 65 and the centre 125, so the column's lower edge is
    // 125 - 110 = 15, or 0.015 of H.
    _questMenu->setPosition(engine::Vec2(0.03f * W + quest.width / 2, questY + 1.1f * quest.height - 0.5f * quest.height));
    addChild(_questMenu, 1);

    // Built for a Facebook button that the screen does not place.
    if (engine::Sprite* round = engine::Sprite::createWithSpriteFrameName("RoundButton.png")) {
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("facebook.png")) {
            icon->setPosition(engine::Vec2(icon->getContentSize().width, round->getContentSize().height / 2));
            round->addChild(icon);
        }
        screenwidgets::centredLabel(round, texts->getLangString("fb_connect_msg"), font,
                                    0.5f * round->getContentSize().height, engine::Color4B::WHITE, 1);
        screenwidgets::button(round, [this](engine::Ref* s) { menuCallbackFBConnect(s); });
    }

    ScaleDownAnimationElements();
    setVisible(false);
    return true;
}

// At scale 0 the elements cannot be seen, so showing the menu also takes a call of
// AnimateUIElements.
void LaunchView::ScaleDownAnimationElements() {
    for (engine::Node* element : _popIn)
        if (element) element->setScale(0);
}

void LaunchView::refreshHeartMarkers() {
    _UserDetails details;
    // Wheels is the heart count here. If it cannot be read, the markers keep their present state.
    if (!LocalDBManager::getInstance()->getUserDetails(details)) return;
    for (engine::Node* marker : _heartMarkers) {
        if (!marker) continue;
        // One pulse per marker: a new one replaces the last.
        marker->stopAllActionsByTag(kHeartPulseTag);
        // The stopped pulse may have left the marker between 1.0 and 1.2.
        marker->setScale(1.0f);
        marker->setVisible(details.Wheels > 0);
        // Pulses run only while the menu is shown (a balance may change while another screen is).
        if (details.Wheels > 0 && IsShown()) marker->runAction(heartPulse());
    }
}

// Called by LoadDataInUI and, through the controller, on every balance change, so it may run while
// the menu is hidden. It must therefore start nothing that belongs to showing the menu, such as
// music or popups.
void LaunchView::RefreshValues() {
    std::string level;
    // An unreadable position empties the label, so that no outdated level stays on the button.
    if (_levelLabel) _levelLabel->setString(_model->getCurrentSublevel(level) ? level : "");
    refreshHeartMarkers();
    if (_pointsLabel) _pointsLabel->setString(std::to_string(_model->getPoints()));
    if (_dailyMarker) _dailyMarker->setVisible(DailyPuzzleManager::getInstance()->IsNewDailyPuzzleAvailable());
    if (_questMarker) _questMarker->setVisible(QuestManager::getInstance()->ShowQuestNew());
}

void LaunchView::LoadDataInUI() {
    BaseView::LoadDataInUI();
    int particleId = 1;
    SetBackgroundPicture(_model->getCurrentSublevelBGImage(particleId));
    // The background particles of set 1: this screen's hooks do nothing.
    RemoveBackgroundParticles();
    LoadBackgroundParticles(1);
    RefreshValues();
    // Asked on every refresh: the question records the day when it answers yes.
    const bool inviteDue = GlobalSettingManager::getInstance()->IsTimeForInviteAction();
    // Once the day is recorded, the question may answer no at the next visit. _inviteRunning
    // brings the coin back all the same, until the invite button clears it.
    if (_inviteCoin && (inviteDue || _inviteRunning)) {
        // Ends a loop from an earlier load, which would otherwise run together with the new one
        // and add its moves.
        stopInviteCoin();
        // One round takes 1.6 s: 0.5 s out, 1 s of rest, 0.1 s back, then the burst. The two moves
        // cancel out, so a full round ends where it began.
        _inviteCoin->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveBy::create(0.5f, engine::Vec2(-5, -5)), engine::DelayTime::create(1.0f),
             engine::MoveBy::create(0.1f, engine::Vec2(5, 5)),
             engine::CallFuncN::create([this](engine::Node* node) { OnShowInviteParticles(node); })})));
        _inviteCoin->setVisible(true);
        _inviteRunning = true;
    }
    // Logged once per view object, at the first load.
    if (_readyEventPending) {
        FirebaseEventsManager::LogEventOneParam("event_readyfor_play", "ready", 0);
        _readyEventPending = false;
    }
    // Starts the emission again that init and UnLoadUITasks stop.
    if (_monthParticles) _monthParticles->resetSystem();
    AudioManager::getInstance()->PlayMainTheme();
    // The flag keeps the popup to one showing per view object, even while IsFirstInstall goes on
    // answering yes.
    if (LocalDBManager::getInstance()->IsFirstInstall() && !_consentShown) {
        ViewManager::GetInstance()->showPopupView(POPUP_CONSENT);
        _consentShown = true;
    }
}

// Expects the elements at scale 0, as init and UnLoadUITasks leave them. Starts are 0.2 s apart:
// More Apps, fourth in the list, waits 0.6 s, reaches 1.2 with its sound at 0.8 s and settles at
// 1.0 after 1 s.
void LaunchView::AnimateUIElements() {
    int i = 0;
    for (engine::Node* element : _popIn) {
        // Skipped before i is raised, so an empty entry leaves no pause in the sequence.
        if (!element) continue;
        element->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.2f * i), engine::ScaleTo::create(0.2f, 1.2f),
             engine::CallFuncN::create([this](engine::Node* node) { PlayPopupSound(node); }),
             engine::ScaleTo::create(0.2f, 1.0f)}));
        ++i;
    }
}

// Neither hides the coin nor clears _inviteRunning; the callers decide that for themselves.
void LaunchView::stopInviteCoin() {
    if (!_inviteCoin) return;
    _inviteCoin->stopAllActions();
    // Back home, so that the coin does not drift at each visit.
    _inviteCoin->setPosition(_inviteCoinHome);
}

void LaunchView::UnLoadUITasks() {
    stopInviteCoin();
    // Hidden only for now: _inviteRunning stays set, so the next LoadDataInUI starts the coin
    // again.
    if (_inviteCoin) _inviteCoin->setVisible(false);
    if (_monthParticles) _monthParticles->stopSystem();
    for (engine::Node* marker : _heartMarkers)
        if (marker) {
            // Ends the pulse but leaves the marker's visibility alone; the next LoadDataInUI
            // starts the pulse again through RefreshValues.
            marker->stopAllActionsByTag(kHeartPulseTag);
            marker->setScale(1.0f);
        }
    for (engine::Node* element : _popIn)
        if (element) {
            // Must come before the scale is set, or a pop-in still under way would grow the
            // element again.
            element->stopAllActions();
            element->setScale(0);
        }
}

// The controller answers the same event with the full RefreshValues. Running both is harmless in
// either order, because refreshHeartMarkers replaces the pulse and does not add a second one.
void LaunchView::OnEconomyChanged(EventEconomyChanged* event) {
    if (event) refreshHeartMarkers();
}

// The event only prompts a new look; whether the tag shows is up to DailyPuzzleManager.
void LaunchView::OnDailyPuzzleAvailable(EventDailyPuzzleAvailable* event) {
    if (event && _dailyMarker) _dailyMarker->setVisible(DailyPuzzleManager::getInstance()->IsNewDailyPuzzleAvailable());
}

void LaunchView::OnShowInviteParticles(engine::Node*) {
    if (_inviteBurst) _inviteBurst->resetSystem();
}

void LaunchView::PlayPopupSound(engine::Node*) { AudioManager::getInstance()->PlayPopupItem(); }

void LaunchView::menuCallbackInviteFriends(engine::Ref*) {
    ViewManager::GetInstance()->showPopupView(POPUP_INVITE_USER);
    // The coin has served its purpose once the popup is opened. With the flag cleared,
    // LoadDataInUI shows it again only when the invite is next due.
    if (_inviteCoin) {
        stopInviteCoin();
        _inviteCoin->setVisible(false);
        _inviteRunning = false;
    }
    FirebaseEventsManager::LogEventOneParam("event_invite_friends_open", "click", 0);
}

void LaunchView::menuCallbackBadges(engine::Ref*) {
    ViewManager::GetInstance()->switchView(VIEW_BADGE);
    FirebaseEventsManager::LogEventTwoParam("event_open_screen", "LaunchView", "BadgeView", 18, 0);
}

void LaunchView::menuCallbackSettings(engine::Ref*) { ViewManager::GetInstance()->showPopupView(POPUP_SETTINGS); }

// The checks run in order: a readable record, hearts, then a question to ask. Hearts are only
// tested here, with no deduction: a count of 0 leads to the popup, a count of 1 goes on.
void LaunchView::menuCallbackGuessWord(engine::Ref*) {
    _UserDetails details;
    if (!LocalDBManager::getInstance()->getUserDetails(details)) return;
    // No hearts, or a count gone below zero, offers hearts instead of the game.
    if (details.Wheels <= 0) {
        ViewManager::GetInstance()->showPopupView(POPUP_BUY_HEARTS);
        return;
    }
    // A game that cannot ask a whole question is not opened.
    if (!GuessWordManager::getInstance()->CanGiveQuestion()) return;
    ViewManager::GetInstance()->switchView(VIEW_GUESS_WORD);
    FirebaseEventsManager::LogEventTwoParam("event_open_screen", "GuessWord", "GuessWordView", 21, 0);
}

// Keeps the same checks as menuCallbackGuessWord with this game's own manager, so a change to the
// heart rule has to be made in both.
void LaunchView::menuCallbackGuessBird(engine::Ref*) {
    _UserDetails details;
    if (!LocalDBManager::getInstance()->getUserDetails(details)) return;
    if (details.Wheels <= 0) {
        ViewManager::GetInstance()->showPopupView(POPUP_BUY_HEARTS);
        return;
    }
    // A game that cannot ask a whole question is not opened.
    if (!GuessBirdManager::getInstance()->CanGiveQuestion()) return;
    ViewManager::GetInstance()->switchView(VIEW_GUESS_BIRD);
    FirebaseEventsManager::LogEventTwoParam("event_open_screen", "GuessBird", "GuessBirdView", 21, 0);
}

void LaunchView::menuCallbackPlay(engine::Ref*) {
    int level = 1, sublevel = 1, childlevel = 1;
    LevelManager::getInstance()->GetCurrentLevelData(level, sublevel, childlevel);
    // Past the last content there is no sublevel to start, so the level view opens in place of
    // play.
    if (LevelManager::IsEndOfContent(level, sublevel))
        ViewManager::GetInstance()->switchView(VIEW_LEVEL);
    else
        _controller->MovetoGameView();
}

// Asks whether a puzzle can be played, a different question from the one about a new puzzle that
// drives the tag. A no leaves the click without effect.
void LaunchView::menuCallbackDailyPuzzle(engine::Ref*) {
    if (DailyPuzzleManager::getInstance()->IsDailyPuzzleAvailable()) _controller->MovetoDailyPuzzleGameView();
}

void LaunchView::menuCallbackMoreApps(engine::Ref*) { ViewManager::GetInstance()->showPopupView(POPUP_PROMO); }

void LaunchView::menuCallbackQuests(engine::Ref*) {
    ViewManager::GetInstance()->switchView(VIEW_QUEST);
    FirebaseEventsManager::LogEventTwoParam("event_open_screen", "LaunchView", "QuestView", 21, 0);
}

void LaunchView::menuCallbackFBConnect(engine::Ref*) { ViewManager::GetInstance()->showPopupView(POPUP_FB_CONNECT); }

void LaunchView::menuCallbackOnPlaywithFriends(engine::Ref*) {
    AudioManager::getInstance()->PlayClick1();
    // Inviting goes through the login provider and needs a Facebook login; other players are
    // offered the connection first and have to choose the invitation again afterwards.
    if (GlobalSettingManager::getInstance()->GetLoginType() == LOGIN_FACEBOOK)
        LoginManager::GetInstance()->InviteFriends();
    else
        ViewManager::GetInstance()->showPopupView(POPUP_FB_CONNECT);
}

void LaunchView::menuCallbackShowSettings(engine::Ref*) { AudioManager::getInstance()->PlayClick1(); }

void LaunchView::menuCallbackLeftNav(engine::Ref*) { ViewManager::GetInstance()->switchView(VIEW_FTUE_LAUNCH); }

void LaunchView::menuCallbackRightNav(engine::Ref*) { ViewManager::GetInstance()->switchView(VIEW_SETTINGS); }
