/*
 * Runs the start-up work as a chain of scheduled steps and shows its progress on a bar.
 * LoadDataInUI starts a short timer, OnPerformLoadingTasks checks the shared loading state, and
 * PerformInitLoadingTasks then runs one step per call and schedules itself for the next. The step
 * order matters: the GameManager stages come before analytics and ads, and the views come last.
 * Separately from this chain, two events start the daily tasks or resume scene loading when the
 * network returns.
 */
#include "screens/LoadingView.h"

#include "core/CustomSlider.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "minigames/GuessBirdManager.h"
#include "minigames/GuessWordManager.h"
#include "play/DailyPuzzleManager.h"
#include "rewards/DailyRewardManager.h"
#include "rewards/QuestManager.h"
#include "rewards/RatingManager.h"
#include "screens/LoadingManager.h"
#include "server/ServerCommands.h"
#include "services/AdManager.h"
#include "services/AdsAdMobManager.h"
#include "services/FirebaseEventsManager.h"
#include "services/NetworkManager.h"
#include "services/Notifications.h"

LoadingView::LoadingView() {
    EventManager::RegisterForEvent(this, &LoadingView::OnDoDailyTasks);
    EventManager::RegisterForEvent(this, &LoadingView::OnInternetAvailable);
}

// Both registrations from the constructor are undone here, so no event can reach a destroyed view.
LoadingView::~LoadingView() {
    EventManager::UnRegisterForEvent(this, &LoadingView::OnDoDailyTasks);
    EventManager::UnRegisterForEvent(this, &LoadingView::OnInternetAvailable);
}

bool LoadingView::init() {
    if (!BaseView::init()) return false;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    engine::Size window = engine::Director::getInstance()->getWinSize();
    float margin = 0, extra = 0;
    if (settings->IsSSDRes()) {
        margin = 0.05f * window.height;
    } else if (settings->IsSDRes()) {
        margin = 0.01f * window.height;
        extra = 0.04f * window.height;
    }
    engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("AppLogo.png");
    // Only the height of this sprite is used, to keep the logo below a strip as tall as it; it is
    // never added to the view.
    engine::Sprite* measure = engine::Sprite::createWithSpriteFrameName("Settings.png");
    if (logo && measure) {
        // The logo's picture is sized for the result screen, whose needs differ widely between layout classes
        // (from a third of the width to nearly all of it); here it takes the same share of the screen in all.
        const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
        // With a visible width of 1000 and a picture 800 wide, the scale is 0.56 * 1000 / 800 =
        // 0.7, so the logo is drawn 560 wide.
        logo->setScale(kLogoWidthShare * visibleWidth / logo->getContentSize().width);
        const float logoHeight = logo->getContentSize().height * logo->getScale();
        // The result is the logo's centre, so half its scaled height is subtracted. In the SD case
        // with a window height of 1000, a strip of 100 and a logo height of 200, y is 1000 - 100 -
        // 100 - 15 - 40 = 745.
        float y = window.height - measure->getContentSize().height - logoHeight / 2 - 1.5f * margin - extra;
        logo->setPosition(engine::Vec2(window.width / 2, y));
        addChild(logo);
        _logo = logo;
    }
    _progressBar = CustomSlider::createProgressBar();
    if (_progressBar) {
        _progressBar->setPosition(engine::Vec2(window.width / 2, window.height / 3));
        addChild(_progressBar);
    }
    setVisible(false);
    return true;
}

void LoadingView::LoadDataInUI() {
    BaseView::LoadDataInUI();
    if (_background) {
        std::string picture = GlobalSettingManager::getInstance()->GetBackgroundImageForView();
        // If the picture gives no texture, the background keeps the one it has.
        if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picture))
            _background->setTexture(texture);
    }
    // The loading state is read when this timer fires, so a state set within the next tenth of a
    // second still counts.
    scheduleOnce(engine::schedule_selector(&LoadingView::OnPerformLoadingTasks), 0.1f);
}

void LoadingView::OnPerformLoadingTasks(float) {
    // Showing the view while the state is idle ends here, so start-up does not run again.
    if (LoadingManager::GetInstance()->GetLoadingState() != LOADING_STATE_RUNNING) return;
    _stepCounter = 0;
    if (_progressBar) _progressBar->setPercent(0);
    scheduleOnce(engine::schedule_selector(&LoadingView::PerformInitLoadingTasks), 0);
}

void LoadingView::PerformInitLoadingTasks(float) {
    // The counter moves on before the step runs, so during step 3 it already reads 4; it stands at
    // 9 once the chain is done.
    int step = _stepCounter++;
    switch (step) {
        case 0: PerformInitLoadingTask1(); break;
        case 1: PerformInitLoadingTask2(); break;
        case 2: PerformInitLoadingTask3(); break;
        case 3: PerformInitLoadingTask4(); break;
        case 4: PerformInitLoadingTask5(); break;
        case 5: PerformInitLoadingTask6(); break;
        case 6: PerformInitLoadingTask7(); break;
        case 7: PerformInitLoadingTask8(); break;
        case 8: PerformInitLoadingTask9(); break;
        default: return;
    }
    // The bar moves after the step's work has returned: step 0 gives 10 and step 8 gives 90.
    if (_progressBar) _progressBar->setPercent((step + 1) * 10);
    // Step 7 still schedules step 8, which ends the chain. A new step needs its own case and a
    // higher limit here.
    if (step < 8) scheduleOnce(engine::schedule_selector(&LoadingView::PerformInitLoadingTasks), 0);
}

// The first frame only shows the bar at 10 percent.
void LoadingView::PerformInitLoadingTask1() {}

void LoadingView::PerformInitLoadingTask2() { GameManager::getInstance()->InitializeStep1(); }

void LoadingView::PerformInitLoadingTask3() { GameManager::getInstance()->InitializeStep2(); }

void LoadingView::PerformInitLoadingTask4() { GameManager::getInstance()->InitializeStep3(); }

void LoadingView::PerformInitLoadingTask5() { GameManager::getInstance()->InitializeStep4(); }

void LoadingView::PerformInitLoadingTask6() { GameManager::getInstance()->InitializeStep5(); }

void LoadingView::PerformInitLoadingTask7() {
    FirebaseEventsManager::Init(LocalDBManager::getInstance()->getUserGuid());
}

void LoadingView::PerformInitLoadingTask8() {
    LocalDBManager* store = LocalDBManager::getInstance();
    std::string guid = store->getUserGuid();
    _UserDetails details{};
    store->getUserDetails(details);
    // Any nonzero stored value turns ads on for this run, and this is settled before the ad bridge
    // starts below.
    GlobalSettingManager::getInstance()->SetAdsEnabled(details.EnableAds != 0);
    // The reports have a receiver before the bridge can deliver any.
    AdManager::ListenToAdReports();
    AdsAdMobManager::Init(guid);
}

void LoadingView::PerformInitLoadingTask9() {
    QuestManager::getInstance()->Initialize();
    ViewManager::GetInstance()->InitializeViewsAndLoad();
    RatingManager::GetInstance()->Initialize();
    // The state goes idle only after the views are initialized. The calls below still belong to
    // this step, so the bar reaches 90 after them.
    LoadingManager::GetInstance()->SetLoadingState(LOADING_STATE_IDLE);
    Notifications::GetLaunchNotificationType();
    LocalDBManager::getInstance()->getOtherGameModesData();
    GuessWordManager::getInstance()->Initialize();
    GuessBirdManager::getInstance()->Initialize();
}

void LoadingView::OnDoDailyTasks(EventGuestPerformDailyTasks*) {
    // The work waits for the scheduler instead of running inside the event's dispatch.
    scheduleOnce(engine::schedule_selector(&LoadingView::OnTriggerDailyTasks), 0);
}

void LoadingView::OnTriggerDailyTasks(float) {
    PerformDailyTasks();
    // Fired after the daily managers' Initialize calls have returned, so the wait display is not
    // told to hide before then.
    EventHideWait hide;
    EventManager::FireEvent(hide);
}

void LoadingView::PerformDailyTasks() {
    DailyRewardManager::getInstance()->Initialize();
    DailyPuzzleManager::getInstance()->Initialize();
    UserCommandsManager::getInstance()->Initialize();
}

void LoadingView::OnInternetAvailable(EventInternetAvailable*) {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    // Acts only when the network is up and the no-internet flag is set; other network events
    // change nothing.
    if (!NetworkManager::getInstance()->GetNetworkAvailable() || !settings->GetShowNoInternet()) return;
    ViewManager* views = ViewManager::GetInstance();
    views->closePopupView(POPUP_MESSAGE);
    // Cleared before loading resumes, so a repeated event does not start it twice unless the flag
    // is set again.
    settings->SetShowNoInternet(false);
    views->PerformSceneLoadingTasks();
}

engine::Node* LoadingView::getProgressBar() const { return _progressBar; }

// Gives -1 when there is no bar, which differs from a bar at 0 percent.
int LoadingView::getBarPercent() const { return _progressBar ? _progressBar->getPercent() : -1; }
