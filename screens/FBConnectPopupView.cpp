/*
 * Holds the popup that offers the Facebook login and the manager that decides when it appears. The
 * popup is laid out from the top down, each piece placed from an earlier one, so moving the title
 * or the coin shifts what follows. Its button starts the login when there is a network and
 * otherwise brings up a message popup. The manager keeps a stage and a countdown in the local
 * database, and an Initialize call that passes its checks moves them on one step.
 */
#include "screens/FBConnectPopupView.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/MessagePopupView.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/LoginManager.h"
#include "services/FirebaseEventsManager.h"
#include "services/NetworkManager.h"

FBConnectPopupView::FBConnectPopupView() { setPopupType(POPUP_FB_CONNECT); }

bool FBConnectPopupView::init() {
    if (!BaseSmallPopupView::init()) return false;
    const float w = _frameSize.width, h = _frameSize.height;
    const std::string font = FontManager::getGridFontName();
    LanguageManager* texts = LanguageManager::getInstance();
    const engine::Color4B white = engine::Color4B::WHITE;

    _title = engine::Label::createWithTTF(texts->getLangString("fb_connect"), font, 0.09f * w);
    engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("RewardCoin.png");
    engine::Sprite* cloud = engine::Sprite::createWithSpriteFrameName("Cloud.png");
    // Never added to the frame: it only supplies the height of one line at the font size of the
    // two box texts.
    engine::Label* probe = engine::Label::createWithTTF("Test", font, 0.05f * w);
    if (!_title || !coin || !cloud || !probe) return false;
    _title->setTextColor(white);
    _title->enableBold();
    // At 0.09 of the width the bold title is wider than the frame: it is narrowed to fit.
    if (_title->getContentSize().width > 0.9f * w)
        _title->setFontSize(0.09f * w * 0.9f * w / _title->getContentSize().width);
    // Measured after the narrowing, because the coin and all below it hang from the title. With w
    // = 1000, a title 1200 wide at size 90 is reset to 90 * 900 / 1200 = 67.5.
    const float titleHeight = _title->getContentSize().height;
    _title->setPosition(engine::Vec2(w / 2, h - 1.8f * titleHeight));
    _frame->addChild(_title);

    const engine::Size coinSize = coin->getContentSize();
    const engine::Vec2 coinCentre(1.5f * coinSize.width, _title->getPositionY() - 2 * coinSize.height);
    coin->setPosition(coinCentre);
    _frame->addChild(coin);
    _coin = coin;
    const float line = probe->getContentSize().height;
    // Places a text box right of the coin by its top left corner. The coin's centre is 1.5 coin
    // widths in, so the box starts at 2.5, half a width clear of the coin. Its height is a whole
    // number of lines, and a text that cannot be made gives null, which init checks after both
    // calls.
    auto boxText = [&](const char* key, int lines, float top) -> engine::ui::Text* {
        engine::ui::Text* text = engine::ui::Text::create(texts->getLangString(key), font, 0.05f * w);
        if (!text) return nullptr;
        text->setTextAreaSize(engine::Size(0.6f * w, lines * line));
        text->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
        text->setTextVerticalAlignment(engine::TextVAlignment::TOP);
        text->setTextColor(white);
        text->setAnchorPoint(engine::Vec2(0, 1));
        text->setPosition(engine::Vec2(coinCentre.x + coinSize.width, top));
        _frame->addChild(text);
        return text;
    };
    // Two lines starting one line above the coin's centre, so the box is centred on the coin.
    _coinsText = boxText("fb_connectdet", 2, coinCentre.y + line);
    const engine::Size cloudSize = cloud->getContentSize();
    cloud->setPosition(engine::Vec2(coinCentre.x, coinCentre.y - 1.5f * cloudSize.height));
    _frame->addChild(cloud);
    _cloud = cloud;
    // The first box ends one line below the coin's centre, so this leaves a gap of 1.5 lines. The
    // button hangs from this top edge too.
    const float syncTop = coinCentre.y - 2.5f * line;
    _syncText = boxText("fb_connectsync", 3, syncTop);
    if (!_coinsText || !_syncText) return false;

    // PLIST makes the names sprite sheet frames, not files; one picture serves for all three
    // button states.
    _connect = engine::ui::Button::create("RoundButton.png", "RoundButton.png", "RoundButton.png",
                                          engine::ui::Widget::TextureResType::PLIST);
    if (!_connect) return false;
    const float buttonHeight = _connect->getContentSize().height;
    _connect->setTitleFontName(font);
    _connect->setTitleFontSize(0.6f * buttonHeight);
    _connect->setTitleColor(engine::Color3B::WHITE);
    _connect->setTitleText(texts->getLangString("fb_connect_msg"));
    // Closer under the texts than three button heights, so that the note below stays inside the frame.
    _connect->setPosition(engine::Vec2(w / 2, syncTop - 2.3f * buttonHeight));
    // The listener is called for every touch phase; OnFBConnect picks out the one that counts.
    _connect->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType phase) { OnFBConnect(sender, phase); });
    _frame->addChild(_connect);

    _note = engine::Label::createWithTTF(texts->getLangString("fb_nowallmsg"), font, 0.04f * w, engine::Size::ZERO,
                                         engine::TextHAlignment::CENTER);
    if (!_note) return false;
    // Light grey: the darker grey hardly read on the green plate.
    _note->setTextColor(engine::Color4B(225, 225, 225, 255));
    _note->setPosition(engine::Vec2(w / 2, _connect->getPositionY() - 1.25f * buttonHeight));
    // Where the fine print would run onto the bottom rim, it is set smaller in the room between the button and
    // the rim.
    const float noteHeight = _note->getContentSize().height;
    const float rim = frameRim(_frameSize);
    // The note is placed by its centre, so half its height is taken off to find its lower edge.
    // The height test also guards the division below.
    if (_note->getPositionY() - noteHeight / 2 < rim && noteHeight > 0) {
        const float roomTop = _connect->getPositionY() - 0.6f * buttonHeight;
        // The room runs from just under the button down to the rim. With 100 of room, a note 200
        // high is halved, while one 80 high keeps its size because of the cap at 1; either is then
        // centred in the room.
        _note->setScale(std::min(1.0f, (roomTop - rim) / noteHeight));
        _note->setPositionY((roomTop + rim) / 2);
    }
    _frame->addChild(_note);
    setVisible(false);
    return true;
}

void FBConnectPopupView::OnFBConnect(engine::Ref*, engine::ui::Widget::TouchEventType phase) {
    // Only a finished tap acts; reacting to the other phases would start the login more than once
    // per touch.
    if (phase != engine::ui::Widget::TouchEventType::ENDED) return;
    AudioManager::getInstance()->PlayClick1();
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    if (NetworkManager::getInstance()->GetNetworkAvailable()) {
        FirebaseEventsManager::LogBeforeLogin("FB", "YES");
        // The login flag and the wait event come before the Login call, so anything the login sets
        // off at once already finds them in place.
        settings->SetFBLogin(true);
        EventShowWait wait;
        EventManager::FireEvent(wait);
        LoginManager::GetInstance()->Login(LOGIN_FACEBOOK);
        return;
    }
    // The cast is unchecked and relies on the settings holding a MessagePopupView here. The texts
    // are set before the popup is shown, and without a popup object nothing appears.
    if (auto* message = static_cast<MessagePopupView*>(settings->GetCustomMessagePopup())) {
        LanguageManager* texts = LanguageManager::getInstance();
        message->SetParams(texts->getLangString("head_internetconn"), texts->getLangString("no_internetconn"), true);
        ViewManager::GetInstance()->showPopupView(POPUP_MESSAGE);
    }
}

FBConnectManager* FBConnectManager::ptrInstance = nullptr;

FBConnectManager* FBConnectManager::getInstance() {
    if (!ptrInstance) ptrInstance = new FBConnectManager();
    return ptrInstance;
}

void FBConnectManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void FBConnectManager::Initialize() {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    // Leaving here, or on a failed read below, does not touch the countdown: such starts do not
    // bring the popup closer.
    if (settings->GetLoginType() == LOGIN_FACEBOOK || settings->IsNotificationLaunch()) return;
    int stage = 0, count = 0;
    if (!LocalDBManager::getInstance()->getSurfaceData(SURFACE_DIALOG_FB_CONNECT, stage, count)) return;
    ProcessFBConnectData(stage, count);
}

void FBConnectManager::ProcessFBConnectData(int stage, int count) {
    // Stages run from 1 to 3; any other value shows nothing and leaves the stored row as it is.
    if (stage < 1 || stage > 3) return;
    int nextStage = stage, nextCount = count - 1;
    if (count == 1) {
        ViewManager::GetInstance()->showPopupView(POPUP_FB_CONNECT);
        // The new count equals the new stage, so the waits grow and then level off. From stage 1,
        // count 1 the popup shows and 2, 2 is stored; it shows again two calls later and stores 3,
        // 3, and from then on at every third call.
        nextStage = stage == 1 ? 2 : 3;
        nextCount = nextStage;
    }
    // Stored on both paths, whatever the player later does with the popup, since this is what
    // moves the countdown on.
    LocalDBManager::getInstance()->setSurfaceData(SURFACE_DIALOG_FB_CONNECT, nextStage, nextCount);
}
