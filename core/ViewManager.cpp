/*
 * Creates the views, keeps them in a registry by type and decides which screen and which popup are
 * current. Start-up goes from GetLoadingScene to InitializeViewsAndLoad, which builds the
 * remaining views and then starts the login; the login events choose the next screen. switchView
 * replaces the screen, while openPopup and closePopupView keep covered popups in a list, so
 * closing the top one brings back the one beneath. Views stay in the scene throughout and are
 * switched by their Initialize and Cleanup.
 */
#include "core/ViewManager.h"

#include <new>

#include "core/AudioManager.h"
#include "core/BaseView.h"
#include "core/CustomMenuItemSprite.h"
#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/MessagePopupView.h"
#include "core/ProcessingManager.h"
#include "core/SurfaceDialogView.h"
#include "core/ToastMessageView.h"
#include "core/WaitPopupView.h"
#include "data/LocalDBManager.h"
#include "services/NotificationPopupView.h"
#include "services/SettingsPopupView.h"
#include "minigames/BuyHeartsPopupView.h"
#include "minigames/GuessBirdView.h"
#include "minigames/GuessWordView.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "play/BonusWordsPopupView.h"
#include "play/BookPopupView.h"
#include "play/DailyPuzzleManager.h"
#include "play/GameLevelSubCompletedView.h"
#include "play/GameView.h"
#include "play/LevelManager.h"
#include "play/NotifyBookPopupView.h"
#include "rewards/BadgeView.h"
#include "rewards/BadgesPopupView.h"
#include "rewards/DailyRewardManager.h"
#include "screens/FBConnectPopupView.h"
#include "rewards/EarnCoinsPopupView.h"
#include "rewards/ClaimRewardPopupView.h"
#include "rewards/DailyRewardManager.h"
#include "rewards/DailyRewardPopupView.h"
#include "rewards/InviteUserPopupView.h"
#include "rewards/PromoPopupView.h"
#include "rewards/QuestView.h"
#include "rewards/RatingPopupView.h"
#include "screens/FTUELaunchView.h"
#include "screens/LaunchView.h"
#include "screens/LevelView.h"
#include "screens/LoadingView.h"
#include "screens/LoginManager.h"
#include "screens/SublevelView.h"
#include "services/ATTPopupView.h"
#include "services/AdManager.h"
#include "services/BannerAdManager.h"
#include "services/ConsentPopupView.h"
#include "services/FirebaseEventsManager.h"
#include "services/LocalNotificationManager.h"
#include "services/NetworkManager.h"
#include "services/OptOutPopupView.h"

ViewManager* ViewManager::ptrViewMgr = nullptr;

namespace {

// A view of type T: constructed, then init; a failed init counts as null.
template <class T>
BaseView* makeView() {
    // The new view carries one reference, which belongs to the caller until RegisterView hands it
    // to the scene.
    T* view = new (std::nothrow) T();
    if (view && !view->init()) {
        delete view;
        view = nullptr;
    }
    return view;
}

struct ViewFactory {
    _viewtypes type;
    BaseView* (*make)();
};

// Every view, in creation order: later views draw above earlier ones (all share z-order 0). A type whose class
// is not part of the game yet is not registered, so navigation to it reports false.
const _viewtypes kCreationOrder[] = {
    VIEW_PROCESSING,  VIEW_SURFACE_DIALOG, VIEW_FTUE_LAUNCH,   VIEW_LAUNCH,        VIEW_LEVEL,
    VIEW_BADGE,       VIEW_SUBLEVEL,       VIEW_GAME,          VIEW_QUEST,         VIEW_GUESS_WORD,
    VIEW_GUESS_BIRD,  VIEW_LEVEL_SUBLEVEL_COMPLETED,           POPUP_RATING,       POPUP_NOTIFICATION,
    POPUP_ATT,        POPUP_BOOK,          POPUP_BONUS_WORDS,  POPUP_NOTIFY_BOOK,  POPUP_BADGES,
    POPUP_SETTINGS,   POPUP_FB_CONNECT,    POPUP_OPT_OUT,      POPUP_INVITE_USER,  POPUP_EARN_COINS,
    POPUP_BUY_HEARTS, POPUP_DAILY_REWARD,  POPUP_CLAIM_REWARD, POPUP_PROMO,        POPUP_WAIT,
    POPUP_MESSAGE,    POPUP_CONSENT,
};

// The order here has no effect, since factoryFor searches by type. A view needs an entry both here
// and in kCreationOrder: without a factory it is skipped, and without a place in the order
// LoadAllViews does not create it.
const ViewFactory kFactories[] = {
    {VIEW_PROCESSING, &makeView<ProcessingView>},
    {VIEW_SURFACE_DIALOG, &makeView<SurfaceDialogView>},
    {VIEW_FTUE_LAUNCH, &makeView<FTUELaunchView>},
    {VIEW_GAME, &makeView<GameView>},
    {VIEW_LEVEL_SUBLEVEL_COMPLETED, &makeView<GameLevelSubCompletedView>},
    {POPUP_BOOK, &makeView<BookPopupView>},
    {VIEW_LAUNCH, &makeView<LaunchView>},
    {VIEW_LEVEL, &makeView<LevelView>},
    {VIEW_SUBLEVEL, &makeView<SublevelView>},
    {POPUP_FB_CONNECT, &makeView<FBConnectPopupView>},
    {POPUP_BONUS_WORDS, &makeView<BonusWordsPopupView>},
    {POPUP_NOTIFY_BOOK, &makeView<NotifyBookPopupView>},
    {POPUP_WAIT, &makeView<WaitPopupView>},
    {POPUP_MESSAGE, &makeView<MessagePopupView>},
    {VIEW_GUESS_WORD, &makeView<GuessWordView>},
    {VIEW_GUESS_BIRD, &makeView<GuessBirdView>},
    {POPUP_BUY_HEARTS, &makeView<BuyHeartsPopupView>},
    {POPUP_ATT, &makeView<ATTPopupView>},
    {POPUP_OPT_OUT, &makeView<OptOutPopupView>},
    {POPUP_EARN_COINS, &makeView<EarnCoinsPopupView>},
    {POPUP_CONSENT, &makeView<ConsentPopupView>},
    {POPUP_SETTINGS, &makeView<SettingsPopupView>},
    {POPUP_NOTIFICATION, &makeView<NotificationPopupView>},
    {VIEW_BADGE, &makeView<BadgeView>},
    {POPUP_BADGES, &makeView<BadgesPopupView>},
    {VIEW_QUEST, &makeView<QuestView>},
    {POPUP_RATING, &makeView<RatingPopupView>},
    {POPUP_INVITE_USER, &makeView<InviteUserPopupView>},
    {POPUP_DAILY_REWARD, &makeView<DailyRewardPopupView>},
    {POPUP_CLAIM_REWARD, &makeView<ClaimRewardPopupView>},
    {POPUP_PROMO, &makeView<PromoPopupView>},
};

// Returns a pointer to the function that makes the view, or null for a type without an entry.
BaseView* (*factoryFor(_viewtypes type))() {
    for (const ViewFactory& factory : kFactories)
        if (factory.type == type) return factory.make;
    return nullptr;
}

}  // namespace

ViewManager* ViewManager::GetInstance() {
    if (!ptrViewMgr) ptrViewMgr = new ViewManager();
    return ptrViewMgr;
}

void ViewManager::destroyInstance() {
    delete ptrViewMgr;
    ptrViewMgr = nullptr;
}

ViewManager::ViewManager() {
    // The destructor takes back these same three registrations; otherwise the event bus would keep
    // handlers of a deleted object.
    EventManager::RegisterForEvent(this, &ViewManager::OnLoginSuccess);
    EventManager::RegisterForEvent(this, &ViewManager::OnLoginFailure);
    EventManager::RegisterForEvent(this, &ViewManager::OnGameEnter);
}

ViewManager::~ViewManager() {
    EventManager::UnRegisterForEvent(this, &ViewManager::OnLoginSuccess);
    EventManager::UnRegisterForEvent(this, &ViewManager::OnLoginFailure);
    EventManager::UnRegisterForEvent(this, &ViewManager::OnGameEnter);
}

engine::Scene* ViewManager::GetLoadingScene() {
    _scene = BaseScene::createScene();
    if (!_scene) return nullptr;
    LoadLoadingView();
    return _scene;
}

void ViewManager::LoadLoadingView() {
    // The base view is already a child of the new scene, so it goes straight into the registry;
    // RegisterView would add it a second time and release a reference it does not own.
    if (auto* root = dynamic_cast<BaseView*>(_scene->getChildByTag(VIEW_BASE))) _registry[VIEW_BASE] = root;
    RegisterView(VIEW_LOADING, makeView<LoadingView>());
    switchView(VIEW_LOADING);
}

// The child is added before the release: the count goes from 1 to 2 and back to 1. Releasing first
// would destroy the view. Without a scene the view is stored but keeps the creator's reference. A
// null view is stored too, and lookup then answers as for an unknown type.
void ViewManager::RegisterView(_viewtypes type, BaseView* view) {
    if (view && _scene) {
        _scene->addChild(view, 0, type);
        view->release();  // the scene holds it now
    }
    _registry[type] = view;
}

void ViewManager::LoadAllViews() {
    // Needs the scene from GetLoadingScene, because the views and the toast become its children.
    for (_viewtypes type : kCreationOrder) {
        auto make = factoryFor(type);
        if (!make) continue;
        BaseView* view = make();
        RegisterView(type, view);
        // Kept in the settings as well, so the message popup can be filled without going through
        // the registry.
        if (type == POPUP_MESSAGE) GlobalSettingManager::getInstance()->SetCustomMessagePopup(view);
    }
    // Added after the views at the same z-order, so it draws above them. It is not put in the
    // registry, so VIEW_TOAST cannot be reached through switchView or openPopup.
    if (ToastMessageView* toast = ToastMessageView::create()) {
        engine::Size window = engine::Director::getInstance()->getWinSize();
        _scene->addChild(toast, 0, VIEW_TOAST);
        toast->setPosition(engine::Vec2(window.width / 2, window.height / 3));
        GlobalSettingManager::getInstance()->SetSpriteToastMessage(toast);
    }
}

void ViewManager::InitializeViewsAndLoad() {
    // The views come first because the login started next leads to event handlers that switch to
    // them.
    LoadAllViews();
    PerformSceneLoadingTasks();
}

void ViewManager::PerformSceneLoadingTasks() {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    int loginType = LocalDBManager::getInstance()->getLoginType();
    // No login is stored yet: the first-login flag is set and a guest login is requested by event,
    // without calling LoginManager here.
    if (loginType == LOGIN_NONE) {
        settings->setFirstLogin(true);
        EventForceGuestLogin event;
        EventManager::FireEvent(event);
        return;
    }
    settings->setFirstLogin(false);
    if (loginType == LOGIN_FACEBOOK) {
        // A stored Facebook login needs the network, while the guest branch does not ask for it.
        // Returning here leaves the Facebook flag unset and starts no login.
        if (!NetworkManager::getInstance()->GetNetworkAvailable()) {
            ShowNoInternetMessage(VIEW_LOADING);
            return;
        }
        FirebaseEventsManager::LogBeforeLogin("FB", "YES");
        settings->SetFBLogin(true);
        LoginManager::GetInstance()->Login(LOGIN_FACEBOOK);
    } else if (loginType == LOGIN_GUEST) {
        FirebaseEventsManager::LogBeforeLogin("Guest", "NA");
        LoginManager::GetInstance()->Login(LOGIN_GUEST);
    }
}

void ViewManager::ShowNoInternetMessage(_viewtypes screen) {
    FirebaseEventsManager::LogBeforeLogin("FB", "NO");
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    settings->SetShowNoInternet(true);
    // The screen is switched before the popup opens, so PreparePopupOpen reaches the screen that
    // will lie under the message.
    switchView(screen);
    // The cast relies on LoadAllViews having stored the POPUP_MESSAGE view in this slot; the slot
    // is null when that view failed to build.
    if (auto* message = static_cast<MessagePopupView*>(settings->GetCustomMessagePopup())) {
        LanguageManager* texts = LanguageManager::getInstance();
        message->SetParams(texts->getLangString("head_internetconn"), texts->getLangString("no_internetconn"), false);
        showPopupView(POPUP_MESSAGE);
    }
}

BaseView* ViewManager::lookup(_viewtypes type) const {
    auto entry = _registry.find(type);
    return entry == _registry.end() ? nullptr : entry->second;
}

BaseView* ViewManager::GetView(_viewtypes type) const { return lookup(type); }

bool ViewManager::switchView(_viewtypes type) {
    BaseView* view = lookup(type);
    // An unknown view leaves the current screen untouched.
    if (!view) return false;
    // The old screen is cleaned up before the new one starts, and _currentView still names the old
    // one while Initialize runs. Switching to the current screen runs both steps on it, which
    // restarts it. Open popups are not closed here.
    if (_currentView) _currentView->Cleanup();
    view->Initialize();
    FirebaseEventsManager::LogScreenName(GetScreenName(type));
    _currentView = view;
    _currentViewType = type;
    // One line per screen change: what a run's log shows of where the player went (tools wait for it, too).
    engine::log("view %d shown", int(type));
    return true;
}

// With tellScreen false, as for the wait popup, the screen gets no PreparePopupOpen and a covered
// popup stays visible. The popup is looked up first, so an unknown type changes nothing.
bool ViewManager::openPopup(_viewtypes type, bool tellScreen) {
    BaseView* popup = lookup(type);
    if (!popup) return false;
    // A popup opened again from beneath comes back to the top.
    for (auto it = _popupsAside.begin(); it != _popupsAside.end(); ++it)
        if (it->popup == popup) {
            // Removing the entry keeps a popup from being both current and aside. The loop must
            // stop here because the erase invalidates its iterator.
            _popupsAside.erase(it);
            break;
        }
    // Opening the popup that is already current skips this block and just initializes it again.
    if (_currentPopup && _currentPopup != popup) {
        // The covered popup must not go on acting beneath: its touches end, its pending taps drop, and when
        // the new popup draws beneath it, it is hidden until it comes back (it would cover the current one).
        // The wait popup is never hidden by what opens beneath it: it closes itself.
        BaseView* covered = _currentPopup;
        const bool hide = tellScreen && covered != lookup(POPUP_WAIT) && drawsBelow(popup, covered);
        if (hide) {
            covered->Cleanup();
        } else {
            engine::Director::getInstance()->getEventDispatcher()->cancelTouchesForTarget(covered, true);
            DropPendingTaps(covered);
        }
        // The newest goes to the back: opening A, B and C leaves A and B here with C current, and
        // closing C brings B back.
        _popupsAside.push_back({covered, hide});
    }
    if (tellScreen && _currentView) _currentView->PreparePopupOpen();
    popup->Initialize();
    _currentPopup = popup;
    return true;
}

bool ViewManager::showPopupView(_viewtypes type) { return openPopup(type, true); }

bool ViewManager::showWaitPopupView(_viewtypes type) { return openPopup(type, false); }

// Handles three cases: a popup lying beneath another, the current popup, and one that is neither.
// In the last case it is still cleaned up, but the current popup stays as it is.
bool ViewManager::closePopupView(_viewtypes type) {
    BaseView* popup = lookup(type);
    if (!popup) return false;
    for (auto it = _popupsAside.begin(); it != _popupsAside.end(); ++it)
        if (it->popup == popup) {
            // Copied out before the erase destroys the entry. A hidden popup had its Cleanup when
            // it was covered, so it does not get a second one; the current popup is not affected.
            const bool hidden = it->hidden;
            _popupsAside.erase(it);
            if (_currentView) _currentView->PreparePopupClose();
            if (!hidden) popup->Cleanup();
            return true;
        }
    if (_currentView) _currentView->PreparePopupClose();
    popup->Cleanup();
    if (_currentPopup != popup) return true;
    _currentPopup = nullptr;
    if (!_popupsAside.empty()) {
        AsidePopup back = _popupsAside.back();
        _popupsAside.pop_back();
        // A hidden popup was cleaned up, so it has to be initialized again and the screen told of
        // it. One that stayed visible kept its state and simply becomes current.
        if (back.hidden) {
            if (_currentView) _currentView->PreparePopupOpen();
            back.popup->Initialize();
        }
        _currentPopup = back.popup;
    }
    return true;
}

// The place in the scene's child list stands for the drawing order, which holds because the views
// share one z-order.
bool ViewManager::drawsBelow(const BaseView* view, const BaseView* other) const {
    if (!_scene) return false;
    const auto& children = _scene->getChildren();
    return children.getIndex(const_cast<BaseView*>(view)) < children.getIndex(const_cast<BaseView*>(other));
}

bool ViewManager::isRegisteredView(const engine::Node* node) const {
    if (!node) return false;
    for (const auto& entry : _registry)
        if (entry.second == node) return true;
    return false;
}

// Climbs from the node to the nearest registered view and judges by that one. A button in popup B
// gives false while popup C is current. The screen counts as acting when no popup is open. A node
// under no registered view, such as the toast card, gives true, and so does null.
bool ViewManager::IsActingView(const engine::Node* node) const {
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if (!isRegisteredView(n)) continue;
        if (n == _currentPopup) return true;
        return n == _currentView && !_currentPopup;
    }
    return true;
}

// Oldest first, with hidden and still visible popups alike.
std::vector<BaseView*> ViewManager::GetPopupsBeneath() const {
    std::vector<BaseView*> popups;
    for (const AsidePopup& aside : _popupsAside) popups.push_back(aside.popup);
    return popups;
}

// switchView sends these names to the screen log, so changing one changes what is recorded. Some
// differ from the type, as with POPUP_BOOK, and a type not listed, such as VIEW_LOADING, is
// recorded as "empty".
std::string ViewManager::GetScreenName(_viewtypes type) {
    switch (type) {
        case VIEW_BASE: return "BaseView";
        case VIEW_PROCESSING: return "ProcessingView";
        case VIEW_SURFACE_DIALOG: return "SurfaceDialogView";
        case VIEW_FTUE_LAUNCH: return "FTUELaunchView";
        case VIEW_LAUNCH: return "LaunchView";
        case VIEW_SETTINGS: return "SettingsView";
        case VIEW_LEVEL: return "LevelView";
        case VIEW_SUBLEVEL: return "SublevelView";
        case VIEW_GAME: return "GameView";
        case VIEW_LEVEL_SUBLEVEL_COMPLETED: return "LevelSublevelCompleteView";
        case POPUP_BOOK: return "DictionaryView";
        case POPUP_NOTIFY_BOOK: return "DictionaryPopupView";
        case POPUP_BONUS_WORDS: return "BonusWordsPopupView";
        case POPUP_WAIT: return "WaitPopupView";
        case POPUP_SETTINGS: return "SettingsPopupView";
        case POPUP_FB_CONNECT: return "FBConnectPopupView";
        case POPUP_INVITE_USER: return "InviteUserPopupView";
        case POPUP_EARN_COINS: return "EarnCoinsPopupView";
        case POPUP_DAILY_REWARD: return "DailyRewardPopupView";
        case POPUP_OPT_OUT: return "OptOutPopupView";
        case POPUP_MESSAGE: return "MessagePopupView";
        case VIEW_TOAST: return "ToastMessageView";
        default: return "empty";
    }
}

void ViewManager::HandleBackButton() {
    AudioManager::getInstance()->PlayClick1();
    // An open popup takes the press, so one press closes one popup and the screen beneath does not
    // move.
    if (_currentPopup) {
        _currentPopup->ClosePopup();
        return;
    }
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    switch (_currentViewType) {
        case VIEW_FTUE_LAUNCH:
        case VIEW_LAUNCH:
            // On the two launch screens Back asks before leaving the game. The callbacks hold this
            // object's pointer, so it must outlive the question.
            if (auto* message = static_cast<MessagePopupView*>(settings->GetCustomMessagePopup())) {
                LanguageManager* texts = LanguageManager::getInstance();
                message->SetParams(texts->getLangString("close_app"), texts->getLangString("close_appyesno"), true,
                                   [this] { OnCloseAppYes(); }, [this] { OnCloseAppNo(); });
                showPopupView(POPUP_MESSAGE);
            }
            break;
        case VIEW_LEVEL:
        case VIEW_BADGE:
            // Back goes to a fixed parent and not to the screen last visited: levels and badges
            // lead to the launch screen, sublevels to the levels, and the game also to the levels.
            switchView(VIEW_LAUNCH);
            break;
        case VIEW_SUBLEVEL:
            switchView(VIEW_LEVEL);
            break;
        case VIEW_GAME:
            // Leaving while a booster's reveal runs or the completion timer waits would let them act on the
            // next puzzle.
            if (settings->GetProcessingIAPArrow())
                settings->ShowToastMessage("Arrow", "Please select a tile before clicking on the back button!");
            else if (!settings->IsGameScreenBusy())
                switchView(VIEW_LEVEL);
            break;
        // On the other screens the press has no effect beyond the click sound.
        default:
            break;
    }
}

void ViewManager::OnCloseAppYes() {
    if (engine::Application* app = engine::Application::getInstance()) app->exitProcess(0);
}

void ViewManager::OnLoginSuccess(EventLoginSuccess* event) {
    if (!event) return;
    // The level and ad managers are initialized before the switch, so the launch screen starts
    // with them ready. The daily managers follow once that screen is current.
    LevelManager::getInstance()->Initialize();
    AdManager::getInstance()->Initialize();
    BannerAdManager::getInstance()->Initialize();
    switchView(VIEW_LAUNCH);
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    settings->SetWaitForUserData(false);
    DailyRewardManager::getInstance()->Initialize();
    DailyPuzzleManager::getInstance()->Initialize();
    // On Android the reminders were made by their own start-up step.
    if (settings->IsIOS()) LocalNotificationManager::getInstance()->CreateLocalNotifications();
    // Fired last, after the start-up work above has run.
    EventHideWait hide;
    EventManager::FireEvent(hide);
}

void ViewManager::OnLoginFailure(EventLoginFailure* event) {
    // With a login type already set, a failed login leaves the current screen as it is.
    if (event && GlobalSettingManager::getInstance()->GetLoginType() == LOGIN_NONE) switchView(VIEW_FTUE_LAUNCH);
}

void ViewManager::OnGameEnter(EventOnGameEnter* event) {
    if (event) switchView(VIEW_FTUE_LAUNCH);
}
