/*
 * Lays out the settings popup and routes its switches and buttons. A switch change goes to the
 * controller, which stores it through the model and announces it; LoadDataInUI brings the stored
 * values back into the switches each time it runs. Two pieces of state steer the handlers:
 * _refreshing marks changes made by the code and not by the player, and _privacyOptionsAvailable
 * ties the manage-data button's text to its action. init must have succeeded before the popup is
 * loaded with data.
 */
#include "services/SettingsPopupView.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/CustomMenuItemSprite.h"
#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/MessagePopupView.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Switch.h"
#include "screens/LoginManager.h"
#include "services/AdsAdMobManager.h"
#include "services/FirebaseEventsManager.h"
#include "services/GenericUtils.h"
#include "services/SettingsPopupController.h"
#include "services/SettingsPopupModel.h"

namespace {
const engine::Color4B kWhite(255, 255, 255, 255);
}

// Members are built in the order the class declares them, so _model has to be declared ahead of
// _controller for the pointer passed here to be valid.
SettingsPopupView::SettingsPopupView()
    : _model(std::make_unique<SettingsPopupModel>()),
      _controller(std::make_unique<SettingsPopupController>(this, _model.get())) {
    setPopupType(POPUP_SETTINGS);
}

// Balances the two retain calls in init. Either pointer is null when its item could not be made.
SettingsPopupView::~SettingsPopupView() {
    if (_facebookButton) _facebookButton->release();
    if (_facebookSpacer) _facebookSpacer->release();
}

// Builds one row: a switch at the right, an icon at the left and a label between them, all centred
// on y. The handler is a member pointer, so one function serves all three rows. A null return
// means that a piece is lacking, though the switch may already be on the frame; init then fails as
// a whole.
engine::ui::Switch* SettingsPopupView::addRow(const char* icon, const char* textKey, float y, float labelFactor,
                                              void (SettingsPopupView::*handler)(engine::Ref*),
                                              engine::Sprite** iconOut, engine::Label** labelOut) {
    const float w = _frameSize.width;
    engine::Sprite* mask = engine::Sprite::create("extensions/Switch_bg.png");
    engine::Sprite* on = engine::Sprite::create("extensions/Switch_on.png");
    engine::Sprite* off = engine::Sprite::create("extensions/Switch_off.png");
    engine::Sprite* thumb = engine::Sprite::create("extensions/Switch_thumb.png");
    if (!mask || !on || !off || !thumb) return nullptr;
    const float switchHeight = mask->getContentSize().height;
    engine::Label* onText = engine::Label::createWithTTF("On", "fonts/arial.ttf", switchHeight / 2);
    engine::Label* offText = engine::Label::createWithTTF("Off", "fonts/arial.ttf", switchHeight / 2);
    engine::ui::Switch* toggle = engine::ui::Switch::create(mask, on, off, thumb, onText, offText);
    if (!toggle) return nullptr;
    // Centred 0.8 of its width in from the frame's edge, but never with its end on the frame's rim.
    const float toggleWidth = toggle->getContentSize().width;
    // For a frame 600 wide and a switch 100 wide, the first term gives 520. A rim of 40 makes the
    // second 510, which wins and puts the switch's end at 560, just inside the rim; a rim of 20
    // gives 530, so 520 stays.
    toggle->setPosition(engine::Vec2(std::min(w - 0.8f * toggleWidth, w - frameRim(_frameSize) - toggleWidth / 2), y));
    toggle->setValueChangedCallback([this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    _frame->addChild(toggle, 1);

    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(icon);
    if (!picture) return nullptr;
    // The first row built sets the x of every row's icon, so icons of different widths share one
    // centre line. The music row must therefore be added first.
    if (_musicIconWidth <= 0) _musicIconWidth = picture->getContentSize().width;
    const float iconWidth = picture->getContentSize().width, iconHeight = picture->getContentSize().height;
    picture->setName(std::string(textKey) + "_icon");
    picture->setPosition(engine::Vec2(_musicIconWidth, y));
    _frame->addChild(picture, 1);
    engine::Label* label = engine::Label::createWithTTF(LanguageManager::getInstance()->getLangString(textKey),
                                                        FontManager::getGridFontName(), 0.6f * iconHeight);
    if (!label) return nullptr;
    label->setName(textKey);
    label->setTextColor(kWhite);
    // The factor multiplies this row's own icon width: factor 3 with an icon 50 wide puts the
    // label at 150. A longer text needs a larger factor to stay clear of the icon.
    label->setPosition(engine::Vec2(labelFactor * iconWidth, y));
    _frame->addChild(label, 1);
    if (iconOut) *iconOut = picture;
    if (labelOut) *labelOut = label;
    return toggle;
}

// The base class goes first, since everything below hangs on _frame and is measured against
// _frameSize. A missing picture or label that the layout depends on ends init with false; the
// Facebook parts are optional and are checked for null instead.
bool SettingsPopupView::init() {
    if (!BasePopupView::init()) return false;
    const float w = _frameSize.width, h = _frameSize.height;
    const std::string font = FontManager::getGridFontName();
    LanguageManager* texts = LanguageManager::getInstance();

    engine::Label* heading = engine::Label::createWithTTF(texts->getLangString("setting_head"), font, 0.11f * w);
    if (!heading) return false;
    heading->setName("heading");
    heading->setTextColor(kWhite);
    heading->setPosition(engine::Vec2(w / 2, h - 0.11f * w));
    _frame->addChild(heading, 1);

    // Made only to be measured: the row heights are needed before the first switch exists.
    engine::Sprite* probe = engine::Sprite::create("extensions/Switch_bg.png");
    if (!probe) return false;
    const float switchHeight = probe->getContentSize().height;
    // With a frame 800 high, a heading of 60 and switches of 40, the first row stands at 660 and
    // the next two at 600 and 540.
    float y = h - heading->getContentSize().height - 2 * switchHeight;
    _musicSwitch = addRow("Music.png", "settings_music", y, 3.0f, &SettingsPopupView::valueMusicChanged, nullptr,
                          nullptr);
    y -= 1.5f * switchHeight;
    _soundSwitch = addRow("Sound.png", "settings_sound", y, 3.0f, &SettingsPopupView::valueSoundChanged, nullptr,
                          nullptr);
    y -= 1.5f * switchHeight;
    _notifSwitch = addRow("Notification.png", "settings_notifications", y, 3.6f,
                          &SettingsPopupView::valueNotifChanged, &_notifIcon, &_notifLabel);
    if (!_musicSwitch || !_soundSwitch || !_notifSwitch) return false;
    _musicSwitch->setName("music");
    _soundSwitch->setName("sound");
    _notifSwitch->setName("notifications");

    // The text is half the picture's height and becomes a child of the picture, so a caller
    // holding the label reaches the button's face through getParent. The picture's own size serves
    // as the button size.
    auto makeButton = [&](const char* key, const char* name, const engine::MenuItem::ccMenuCallback& callback,
                          engine::Label** labelOut) -> engine::MenuItem* {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("SettingsButton.png");
        if (!picture) return nullptr;
        const engine::Size size = picture->getContentSize();
        engine::Label* label = engine::Label::createWithTTF(texts->getLangString(key), font, 0.5f * size.height);
        if (!label) return nullptr;
        label->setTextColor(kWhite);
        label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        picture->addChild(label);
        if (labelOut) *labelOut = label;
        CustomMenuItemSprite* item = CustomMenuItemSprite::create(picture, picture, picture, callback, true);
        if (item) item->setName(name);
        return item;
    };
    engine::MenuItem* support = makeButton("settings_support", "support",
                                           [this](engine::Ref* sender) { menuCallbackSupport(sender); }, nullptr);
    engine::MenuItem* privacy = makeButton("settings_privacy", "privacy",
                                           [this](engine::Ref* sender) { menuCallbackPrivacy(sender); }, nullptr);
    engine::MenuItem* manage = makeButton("settings_managedata", "managedata",
                                          [this](engine::Ref* sender) { menuCallbackManageData(sender); },
                                          &_manageDataLabel);
    if (!support || !privacy || !manage) return false;
    // All the buttons use the same picture, so the support button's size stands for each of them
    // in the spacers and the menu position.
    const engine::Size button = support->getContentSize();
    // A transparent item that takes part in the menu's vertical alignment and so opens a gap
    // between two buttons: a button 100 high gives a gap of 20. Each call makes a new item, as one
    // node cannot stand in two places.
    auto makeSpacer = [&]() -> engine::MenuItem* {
        engine::Sprite* gap = engine::Sprite::create();
        gap->setTextureRect(engine::Rect(0, 0, button.width, 0.2f * button.height));
        gap->setOpacity(0);
        return engine::MenuItemSprite::create(gap, gap, [this](engine::Ref* sender) { menuCallbackBlank(sender); });
    };
    engine::Label* facebookLabel = nullptr;
    _facebookButton = makeButton("fb_connect_msg", "facebook",
                                 [this](engine::Ref* sender) { menuCallbackFBConnect(sender); }, &facebookLabel);
    // This item is not put in the menu below, so no parent keeps it alive; the retain does, until
    // the destructor. The same holds for its spacer.
    if (_facebookButton) _facebookButton->retain();
    engine::Sprite* facebookIcon = engine::Sprite::createWithSpriteFrameName("facebook_large.png");
    if (facebookLabel && facebookIcon && facebookLabel->getParent()) {
        // The picture stands just left of the label.
        const float iconWidth = facebookIcon->getContentSize().width;
        // For a label centred at 200 and 120 wide with an icon 40 wide, x is 200 - 60 - 24 = 116.
        // The icon's right edge is then at 136, 4 short of the text's left edge.
        facebookIcon->setPosition(engine::Vec2(facebookLabel->getPositionX() -
                                                   facebookLabel->getContentSize().width / 2 - 0.6f * iconWidth,
                                               facebookLabel->getPositionY()));
        facebookLabel->getParent()->addChild(facebookIcon);
    }
    _facebookSpacer = makeSpacer();
    if (_facebookSpacer) _facebookSpacer->retain();
    engine::Menu* menu = engine::Menu::create(support, makeSpacer(), privacy, makeSpacer(), manage);
    menu->setName("buttons");
    // The padding can be this small because the spacers supply the visible gaps.
    menu->alignItemsVerticallyWithPadding(1);
    menu->setPosition(engine::Vec2(w / 2, 3.5f * button.height));
    _frame->addChild(menu, 1);

    // The switches stay disabled until LoadDataInUI enables them, and Cleanup disables them again.
    setSwitchesEnabled(false);
    setVisible(false);
    return true;
}

void SettingsPopupView::setSwitchesEnabled(bool enabled) {
    for (engine::ui::Switch* toggle : {_musicSwitch, _soundSwitch, _notifSwitch})
        if (toggle) toggle->setEnabled(enabled);
}

// Brings the popup up to date with the stored preferences and the ad handler's present answer. The
// model is read before the switches are set, so a change made elsewhere since the last opening
// shows up.
void SettingsPopupView::LoadDataInUI() {
    setSwitchesEnabled(true);
    // Only music and sound are offered; the notifications choice keeps its stored value.
    if (_notifSwitch) _notifSwitch->setVisible(false);
    if (_notifIcon) _notifIcon->setVisible(false);
    if (_notifLabel) _notifLabel->setVisible(false);

    _model->LoadData();
    // Setting a switch may run its value handler. The flag keeps the click sound out of that, and
    // the controller ignores the call because the new state equals the model's.
    _refreshing = true;
    if (_musicSwitch) _musicSwitch->setOn(_model->getMusicEnabled());
    if (_soundSwitch) _soundSwitch->setOn(_model->getSoundEnabled());
    if (_notifSwitch) _notifSwitch->setOn(_model->getNotifEnabled());
    _refreshing = false;

    ModifyPrivacyOptionText();
    BasePopupView::LoadDataInUI();
    // Reset after the switches are set, because a handler run by setting music on would already
    // have counted one.
    _musicOnCount = 0;
}

void SettingsPopupView::Cleanup() {
    setSwitchesEnabled(false);
    BasePopupView::Cleanup();
}

// The answer is kept in _privacyOptionsAvailable as well as shown, so a tap does what the button's
// text promises even if the ad handler's answer changes while the popup is open.
void SettingsPopupView::ModifyPrivacyOptionText() {
    _privacyOptionsAvailable = AdsAdMobManager::IsPrivacyOptionsAvailable();
    if (_manageDataLabel)
        _manageDataLabel->setString(LanguageManager::getInstance()->getLangString(
            _privacyOptionsAvailable ? "settings_privacyopts" : "settings_managedata"));
}

// Asks the ad handler afresh and can differ from the flag kept for the button.
bool SettingsPopupView::IsPrivacyOptionsEnabled() const { return AdsAdMobManager::IsPrivacyOptionsAvailable(); }

// The change is stored before the click is played. After that, only switching on counts towards
// the hidden repair.
void SettingsPopupView::valueMusicChanged(engine::Ref* sender) {
    auto* toggle = dynamic_cast<engine::ui::Switch*>(sender);
    if (!toggle || !_controller) return;
    const bool on = toggle->isOn();
    _controller->EnableMusic(on);
    if (!_refreshing) AudioManager::getInstance()->PlayClick1();
    if (!on) return;
    // Switching off returns above without resetting the count, so the player can alternate off and
    // on: with a limit of 5, the fifth switch to on since the popup was loaded starts the repair.
    if (++_musicOnCount < kRepairMusicOns) return;
    // The hidden repair: rebuild the store, tell the player and end the app.
    _musicOnCount = 0;
    LocalDBManager::getInstance()->runForceDBUpgrade();
    GlobalSettingManager::getInstance()->ShowToastMessage(
        "Repair", "Repair operation completed, closing now! please restart the game again.");
    // The exit is scheduled and not immediate, which gives the toast time on the screen.
    scheduleOnce(engine::schedule_selector(&SettingsPopupView::OnRepairCompleted), kRepairCloseDelay);
}

// Works like the music handler, without the repair count.
void SettingsPopupView::valueSoundChanged(engine::Ref* sender) {
    auto* toggle = dynamic_cast<engine::ui::Switch*>(sender);
    if (!toggle || !_controller) return;
    _controller->EnableSound(toggle->isOn());
    if (!_refreshing) AudioManager::getInstance()->PlayClick1();
}

void SettingsPopupView::valueNotifChanged(engine::Ref* sender) {
    auto* toggle = dynamic_cast<engine::ui::Switch*>(sender);
    if (!toggle || !_controller) return;
    _controller->EnableNotif(toggle->isOn());
    if (!_refreshing) AudioManager::getInstance()->PlayClick1();
}

void SettingsPopupView::menuCallbackSupport(engine::Ref*) { GenericUtils::getInstance()->SendSupportMail(); }

void SettingsPopupView::menuCallbackPrivacy(engine::Ref*) { GenericUtils::getInstance()->OpenPrivacyPolicy(); }

// Follows the flag set by ModifyPrivacyOptionText and does not ask again, so the action matches
// the text shown.
void SettingsPopupView::menuCallbackManageData(engine::Ref*) {
    if (_privacyOptionsAvailable)
        AdsAdMobManager::ShowPrivacyOptionsForm();
    else
        ViewManager::GetInstance()->showPopupView(POPUP_OPT_OUT);
}

// Login type 1 leads to a logout question; every other type opens the connect popup.
void SettingsPopupView::menuCallbackFBConnect(engine::Ref*) {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    if (static_cast<int>(settings->GetLoginType()) != 1) {
        ViewManager::GetInstance()->showPopupView(POPUP_FB_CONNECT);
        return;
    }
    // Without a message popup of the expected type nothing is shown and the player stays logged
    // in.
    auto* message = dynamic_cast<MessagePopupView*>(settings->GetCustomMessagePopup());
    if (!message) return;
    LanguageManager* texts = LanguageManager::getInstance();
    // The texts and answers are set before the popup is shown. Both answers call into this view,
    // so it must still exist when the player chooses.
    message->SetParams(texts->getLangString("fb_logouthead"), texts->getLangString("fb_logoutyesno"), true,
                       [this] { OnFBLogoutYes(); }, [this] { OnFBLogoutNo(); });
    ViewManager::GetInstance()->showPopupView(POPUP_MESSAGE);
}

void SettingsPopupView::OnFBLogoutYes() {
    LoginManager* login = LoginManager::GetInstance();
    // When no one is logged in, nothing below runs: no view change and no log entry.
    if (!login->IsLoggedIn()) return;
    login->Logout();
    // The store is reinitialised after the logout and before the view switch, so the launch view
    // comes up on the new state. The settings popup is closed last, once the new view has been
    // asked for.
    LocalDBManager::getInstance()->ReInitialize();
    GlobalSettingManager::getInstance()->setFirstLogin(true);
    ViewManager::GetInstance()->switchView(VIEW_FTUE_LAUNCH);
    ViewManager::GetInstance()->closePopupView(POPUP_SETTINGS);
    FirebaseEventsManager::LogEventOneParam("logout_success", "FB", 1);
}

// The repaired store opens at the next start.
void SettingsPopupView::OnRepairCompleted(float) {
    if (engine::Application* app = engine::Application::getInstance()) app->exitProcess(0);
}
