#pragma once
// Owns the one scene and every screen and popup in it: a registry keyed by view type, one current view and at
// most one current popup (no stack, no scene change). Starts play at the end of loading (creates every view,
// routes the first login), reacts to the login and game-enter events and handles the back key.
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Enums.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class BaseView;
class EventLoginSuccess;
class EventLoginFailure;
class EventOnGameEnter;

class ViewManager {
public:
    static ViewManager* GetInstance();
    // Drops the instance (its handlers too); the next GetInstance starts empty (test isolation).
    static void destroyInstance();
    virtual ~ViewManager();

    // Creates the scene with the root layer and shows the loading view; null when the scene cannot be made.
    engine::Scene* GetLoadingScene();
    void LoadLoadingView();
    void LoadAllViews();
    void InitializeViewsAndLoad();
    // Routes the login by the stored login type.
    void PerformSceneLoadingTasks();

    bool switchView(_viewtypes type);
    // One popup is current at a time. Opening a popup while another is current puts that one aside: its
    // touches end and its pending taps drop; it stays on screen beneath a popup that draws above it and is
    // hidden under one that draws below it (never the wait popup: it closes itself). Closing the current popup
    // makes the last one put aside current again (shown again when it was hidden). Showing the current popup
    // again refreshes it.
    bool showPopupView(_viewtypes type);
    // As showPopupView, without telling the current screen, and the popup it covers stays on screen.
    bool showWaitPopupView(_viewtypes type);
    // Hides popup `type` and tells the current screen. Closing the current popup brings back the last one put
    // aside; closing one put aside only takes it out.
    bool closePopupView(_viewtypes type);
    // Whether `node` may still act for its view: true when the registered screen or popup it belongs to (its
    // nearest registered ancestor) is the current popup, or the current screen with no popup over it; true for
    // a node of no registered view.
    bool IsActingView(const engine::Node* node) const;
    // The popups put aside beneath the current one, the most recent last.
    std::vector<BaseView*> GetPopupsBeneath() const;
    static std::string GetScreenName(_viewtypes type);

    // The offline Facebook route: logs the attempt, raises the no-internet flag, shows `screen` and, when the
    // message popup is registered, the no-internet message over it (no close button).
    void ShowNoInternetMessage(_viewtypes screen);

    void HandleBackButton();
    void OnCloseAppYes();
    void OnCloseAppNo() {}

    void OnLoginSuccess(EventLoginSuccess* event);
    void OnLoginFailure(EventLoginFailure* event);
    void OnGameEnter(EventOnGameEnter* event);

    // Adds the view (when not null) to the scene with its type as tag and registers it under the type.
    void RegisterView(_viewtypes type, BaseView* view);
    BaseView* GetView(_viewtypes type) const;
    bool IsRegistered(_viewtypes type) const { return _registry.count(type) > 0; }
    engine::Scene* GetScene() const { return _scene; }
    BaseView* GetCurrentView() const { return _currentView; }
    BaseView* GetCurrentPopup() const { return _currentPopup; }
    _viewtypes GetCurrentViewType() const { return _currentViewType; }

private:
    ViewManager();
    static ViewManager* ptrViewMgr;
    // The registered view of the type, or null when missing or failed.
    BaseView* lookup(_viewtypes type) const;
    bool openPopup(_viewtypes type, bool tellScreen);
    bool isRegisteredView(const engine::Node* node) const;
    // Whether `view` comes before `other` among the scene's children (all views share z-order 0).
    bool drawsBelow(const BaseView* view, const BaseView* other) const;
    struct AsidePopup {
        BaseView* popup;
        bool hidden;  // put aside with its Cleanup; brought back with its Initialize
    };

    engine::Scene* _scene = nullptr;
    BaseView* _currentView = nullptr;
    BaseView* _currentPopup = nullptr;
    _viewtypes _currentViewType = VIEW_BASE;
    std::unordered_map<int, BaseView*> _registry;
    std::vector<AsidePopup> _popupsAside;
};
