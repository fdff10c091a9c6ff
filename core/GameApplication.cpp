/*
 * Brings the game up and handles its trips to the background. At launch it makes sure there is a
 * GL view, sorts the screen into one of four layout classes by width over height, and from that
 * class sets the design size, the search paths and the sprite sheets. Only then does it hook up
 * the back button and the connectivity event and run the loading scene. The order matters, because
 * the asset step asks the director for the view.
 */
#include "core/GameApplication.h"

#include <cstdio>

#include "core/Events.h"
#include "core/GameManager.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "screens/LoadingManager.h"
#include "services/General.h"
#include "services/NetworkManager.h"
#include "services/Notifications.h"

const float scrAspectHd = 0.69f;
const float scrAspectAndHd = 0.60f;
const float srcAspectFireMax11 = 0.60f;
const float scrAspectMsd = 0.56f;
const float scrAspectSsd = 0.46f;

namespace {
engine::Size designSize(0, 0);
const engine::Size kHDSize(1536, 2048);
const engine::Size kSDSize(1200, 1920);
const engine::Size kSSDSize(1125, 2436);
const engine::Size kMidSize(640, 1136);

enum class Layout { HD, SD, Mid, SSD };

// The tests in order; the first that holds wins.
Layout layoutFor(const engine::Size& frameSize) {
    // For example, 1536 x 2048 is 0.75 (HD), 1200 x 1920 is 0.625 (SD), 640 x 1136 is 0.563 (Mid)
    // and 1125 x 2436 is 0.462 (SSD).
    float aspect = frameSize.width / frameSize.height;
    if (aspect >= scrAspectHd) return Layout::HD;
    // Rounding also admits screens just under 0.60: 800 x 1340 gives 0.597, which rounds to 0.60
    // and counts as SD. The exact comparison works because CalculateRoundValue yields the same
    // float as the constant.
    if (aspect >= scrAspectAndHd || aspect == srcAspectFireMax11 || CalculateRoundValue(aspect) == srcAspectFireMax11)
        return Layout::SD;
    if (aspect >= scrAspectMsd) return Layout::Mid;
    return Layout::SSD;
}

const int kHDSheets = 10;
const int kSDSheets = 4;
const int kMidSheets = 2;
const int kSSDSheets = 5;

// Loads sheets 0 to count - 1. The names are alike in each class and the search path decides which
// folder's sheets are found, so it must be set first.
void loadSheets(int count) {
    for (int sheet = 0; sheet < count; ++sheet) {
        char name[32];
        std::snprintf(name, sizeof name, "Spritesheet-%d.plist", sheet);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name);
    }
}
}  // namespace

float CalculateRoundValue(float x) {
    float hundredfold = x * 100.0f;
    // The cast cuts off the fraction, so adding 0.5 rounds to the nearest hundredth for values
    // that are not negative: 0.597 gives 59.7, then 60.2, then 60, then 0.60.
    int rounded = static_cast<int>(static_cast<double>(hundredfold) + 0.5);
    return static_cast<float>(rounded) / 100.0f;
}

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() { engine::AudioEngine::end(); }

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    // The attributes apply to a context created afterwards, so they must be handed over before the
    // GL view is made.
    engine::GLView::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // A view that is already set is kept; one is created only when there is none.
    if (!director->getOpenGLView()) {
        engine::GLView* view = engine::GLView::create("lexavine");
        if (!view) return false;
        director->setOpenGLView(view);
    }
    director->setAnimationInterval(1.0 / 60);
    engine::Size frame = director->getOpenGLView()->getFrameSize();
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    settings->SetOSVersion(General::GetOSVersion());
    settings->SetAndroid();
    StartAssetLoading(frame);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::BACK) ViewManager::GetInstance()->HandleBackButton();
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);

    // The connectivity monitor announces a returning connection on the event bus.
    NetworkManager::SetInternetAvailableHandler([] {
        EventInternetAvailable event;
        EventManager::FireEvent(event);
    });

    settings->SetLoginType(LOGIN_NONE);
    LoadingManager::GetInstance()->SetLoadingState(LOADING_STATE_RUNNING);
    engine::Scene* scene = ViewManager::GetInstance()->GetLoadingScene();
    if (!scene) {
        engine::logWithTag(engine::LogLevel::Error, "lexavine", "the loading scene could not be created");
        return false;
    }
    director->runWithScene(scene);
    General::HideSplashScreen();
    return true;
}

// Looks the class up without changing any setting: 1080 x 1920 is 0.5625, so it gets the folder
// msd and two sheets.
LayoutClass LayoutClassForFrame(const engine::Size& frameSize) {
    switch (layoutFor(frameSize)) {
        case Layout::HD: return {"hd", kHDSheets};
        case Layout::SD: return {"sd", kSDSheets};
        case Layout::Mid: return {"msd", kMidSheets};
        case Layout::SSD: break;
    }
    return {"ssd", kSSDSheets};
}

void GameApplication::StartAssetLoading(const engine::Size& frameSize) {
    std::vector<std::string> searchPaths{"common", "backgrounds", "badges"};
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    void (GameApplication::*loadAssets)(const std::vector<std::string>&);
    switch (layoutFor(frameSize)) {
        case Layout::HD:
            settings->SetHDRes();
            designSize = kHDSize;
            loadAssets = &GameApplication::LoadHDAssets;
            break;
        case Layout::SD:
            settings->SetSDRes();
            designSize = kSDSize;
            loadAssets = &GameApplication::LoadSDAssets;
            break;
        case Layout::Mid:
            settings->SetMidRes();
            designSize = kMidSize;
            loadAssets = &GameApplication::LoadMSDAssets;
            break;
        case Layout::SSD:
        default:
            settings->SetSSDRes();
            designSize = kSSDSize;
            loadAssets = &GameApplication::LoadSSDAssets;
            break;
    }
    const char* folder = LayoutClassForFrame(frameSize).folder;
    engine::Director* director = engine::Director::getInstance();
    // NO_BORDER scales by the larger ratio, filling the screen and cutting off what sticks out:
    // for 1080 x 1920 and the 640 x 1136 design the ratios are 1.6875 and 1.690, so 640 units
    // become about 1082 pixels and 2 are lost.
    director->getOpenGLView()->setDesignResolutionSize(designSize.width, designSize.height,
                                                       engine::ResolutionPolicy::NO_BORDER);
    // The class folder comes last, so a file of the same name in common, backgrounds or badges is
    // found before it.
    searchPaths.push_back(folder);
    engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
    (this->*loadAssets)(searchPaths);
    // Every class has sheets drawn at its own design size.
    director->setContentScaleFactor(1.0f);
}

void GameApplication::LoadHDAssets(const std::vector<std::string>&) { loadSheets(kHDSheets); }

void GameApplication::LoadSDAssets(const std::vector<std::string>&) { loadSheets(kSDSheets); }

void GameApplication::LoadMSDAssets(const std::vector<std::string>&) { loadSheets(kMidSheets); }

void GameApplication::LoadSSDAssets(const std::vector<std::string>&) { loadSheets(kSSDSheets); }

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->stopAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    // Read once before OnGameEnter() runs, so both checks below use the same answer.
    bool adPlayed = settings->GetIsAdPlayed();
    // A return with the ad flag or the Facebook login flag set skips this and the notification
    // step; audio resumes in any case.
    if (!adPlayed && !settings->GetFBLogin()) GameManager::getInstance()->OnGameEnter();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
    if (!adPlayed && !settings->GetFBLogin()) Notifications::GetLaunchNotificationType();
    // Clearing the flag makes it count for one return only.
    settings->SetIsAdPlayed(false);
}
