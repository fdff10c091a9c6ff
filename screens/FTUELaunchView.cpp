/*
 * Builds the first-launch screen from a logo and a column of two login buttons and passes their
 * clicks to the controller. init lays everything out once and leaves the view hidden; LoadDataInUI
 * sets the background and, on its first run, logs that the screen is ready. The view owns the
 * model and the controller, and the controller works with plain pointers back to both. A separate
 * timer can poll for the network and then resume the scene loading.
 */
#include "screens/FTUELaunchView.h"

#include "core/AudioManager.h"
#include "core/CustomMenuItemSprite.h"
#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/ViewManager.h"
#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "screens/FTUELaunchController.h"
#include "screens/FTUELaunchModel.h"
#include "services/FirebaseEventsManager.h"
#include "services/NetworkManager.h"

// The controller is handed the model's raw pointer, so _model must stay declared before
// _controller: members are built in that order and destroyed in reverse.
FTUELaunchView::FTUELaunchView()
    : _model(std::make_unique<FTUELaunchModel>()),
      _controller(std::make_unique<FTUELaunchController>(this, _model.get())) {}

// Defined here because the header only forward declares the model and the controller, and
// unique_ptr needs the full types to delete them.
FTUELaunchView::~FTUELaunchView() = default;

bool FTUELaunchView::init() {
    if (!BaseView::init()) return false;
    engine::Size window = engine::Director::getInstance()->getWinSize();
    float margin = GlobalSettingManager::getInstance()->IsSSDRes() ? 0.05f * window.height : 0;
    engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("AppLogo.png");
    // Only measured, not added to the screen: its height sets how far below the top edge the logo
    // starts.
    engine::Sprite* measure = engine::Sprite::createWithSpriteFrameName("Settings.png");
    if (!logo || !measure) return false;
    float logoHeight = logo->getContentSize().height, settingsHeight = measure->getContentSize().height;
    // In a window 1000 high with a settings icon of 100, a logo of 200 and no margin, the centre
    // lies at 800 and the logo spans 700 to 900. With the margin of 50 the centre drops by 75 to
    // 725.
    logo->setPosition(engine::Vec2(window.width / 2, window.height - settingsHeight - logoHeight / 2 - 1.5f * margin));
    addChild(logo);

    LanguageManager* texts = LanguageManager::getInstance();
    auto makeButton = [&](const char* icon, const char* key, const engine::MenuItem::ccMenuCallback& callback)
        -> CustomMenuItemSprite* {
        // A missing picture or icon gives null, which makes init fail; a missing label only leaves
        // the button without text. Sizes follow the picture's height: at 100 the icon's centre is
        // 60 from the left and the font size is 40.
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("PlayButton.png");
        engine::Sprite* iconSprite = engine::Sprite::createWithSpriteFrameName(icon);
        if (!picture || !iconSprite) return nullptr;
        picture->setOpacity(175);
        engine::Size size = picture->getContentSize();
        iconSprite->setPosition(engine::Vec2(size.height * 0.6f, size.height / 2));
        picture->addChild(iconSprite);
        if (auto* label = engine::Label::createWithTTF(texts->getLangString(key), FontManager::getGridFontName(),
                                                       0.4f * size.height)) {
            label->setTextColor(engine::Color4B(255, 255, 255, 255));
            label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            picture->addChild(label);
        }
        return CustomMenuItemSprite::create(picture, picture, picture, callback, true);
    };
    CustomMenuItemSprite* facebook = makeButton("facebook_large.png", "login_fb",
                                                [this](engine::Ref* sender) { menuCallbackLoginFB(sender); });
    CustomMenuItemSprite* guest = makeButton("Guest.png", "login_guest",
                                             [this](engine::Ref* sender) { menuCallbackLoginGuest(sender); });
    if (!facebook || !guest) return false;
    engine::Size button = facebook->getContentSize();
    engine::Sprite* gap = engine::Sprite::create();
    // A sprite without a picture still takes up this size in the menu, which leaves half a
    // button's height between the two logins.
    gap->setTextureRect(engine::Rect(0, 0, button.width, button.height / 2));
    gap->setOpacity(0);
    auto* spacer = engine::MenuItemSprite::create(gap, gap, [this](engine::Ref* sender) { menuCallbackBlank(sender); });
    _loginMenu = engine::Menu::create(facebook, spacer, guest);
    _loginMenu->alignItemsVertically();
    // With a window of 1000, a logo of 200, a settings icon of 100, buttons of 80 and no margin,
    // the menu's centre lies at 1000 - 620 = 380.
    _loginMenu->setPosition(
        engine::Vec2(window.width / 2, window.height - (logoHeight + settingsHeight + 4 * button.height) - margin));
    addChild(_loginMenu);
    setVisible(false);
    return true;
}

void FTUELaunchView::LoadDataInUI() {
    BaseView::LoadDataInUI();
    int particleSet = 1;
    // If the picture cannot be loaded, the background keeps the texture it has.
    if (_background) {
        if (engine::Texture2D* texture =
                engine::TextureCache::getInstance()->addImage(_model->getCurrentSublevelBGImage(particleSet)))
            _background->setTexture(texture);
    }
    // The background particles of set 1: this screen's hooks do nothing.
    RemoveBackgroundParticles();
    LoadBackgroundParticles(1);
    // Logged once per view object, however often the data is loaded.
    if (_readyToLog) {
        FirebaseEventsManager::LogEventOneParam("event_readyfor_ftue", "ready", 0);
        _readyToLog = false;
    }
}

void FTUELaunchView::menuCallbackLoginFB(engine::Ref*) {
    if (_controller) _controller->LoginAsFB();
}

void FTUELaunchView::menuCallbackLoginGuest(engine::Ref*) {
    if (_controller) _controller->LoginAsGuest();
}

void FTUELaunchView::menuCallbackShowSettings(engine::Ref*) {
    AudioManager::getInstance()->PlayClick1();
    if (_controller) _controller->ShowSettingsView();
}

void FTUELaunchView::menuCallbackRightNav(engine::Ref*) { ViewManager::GetInstance()->switchView(VIEW_LAUNCH); }

void FTUELaunchView::menuCallbackInviteFriends(engine::Ref*) {
    ViewManager::GetInstance()->showPopupView(POPUP_INVITE_USER);
}

void FTUELaunchView::menuCallbackSettings(engine::Ref*) { ViewManager::GetInstance()->showPopupView(POPUP_SETTINGS); }

void FTUELaunchView::StartNoInternetRetry() {
    schedule(engine::schedule_selector(&FTUELaunchView::onLoginNoInternetConnection), 5.0f);
}

// While the network is away this returns and stays scheduled, so the next tick asks again.
void FTUELaunchView::onLoginNoInternetConnection(float) {
    if (!NetworkManager::getInstance()->GetNetworkAvailable()) return;
    ViewManager* views = ViewManager::GetInstance();
    views->closePopupView(POPUP_MESSAGE);
    GlobalSettingManager::getInstance()->SetShowNoInternet(false);
    // Unscheduled before the loading tasks run, so a later tick cannot start them a second time.
    unschedule(engine::schedule_selector(&FTUELaunchView::onLoginNoInternetConnection));
    views->PerformSceneLoadingTasks();
}
