#pragma once
// The first-launch screen (view 14): the logo and the two login routes, "Play as FB User" and "Play as Guest".
#include <memory>

#include "core/BaseView.h"

namespace engine {
class Menu;
}

class FTUELaunchController;
class FTUELaunchModel;

class FTUELaunchView : public BaseView {
public:
    FTUELaunchView();
    ~FTUELaunchView() override;

    bool init() override;
    void LoadDataInUI() override;
    void UnLoadUITasks() override {}

    void menuCallbackLoginFB(engine::Ref*);
    void menuCallbackLoginGuest(engine::Ref*);
    void menuCallbackBlank(engine::Ref*) {}
    // Callbacks the screen's own menu does not bind.
    void menuCallbackShowSettings(engine::Ref*);
    void menuCallbackLeftNav(engine::Ref*) {}
    void menuCallbackRightNav(engine::Ref*);
    void menuCallbackInviteFriends(engine::Ref*);
    void menuCallbackSettings(engine::Ref*);

    // The connectivity retry of the offline Facebook route: every 5 s, once the network is back, the message
    // closes and the login routing runs again. Nothing starts it: the loading screen's EventInternetAvailable
    // handler does the same work when the connection returns.
    void StartNoInternetRetry();
    void onLoginNoInternetConnection(float);

    FTUELaunchController* getController() const { return _controller.get(); }
    engine::Menu* getLoginMenu() const { return _loginMenu; }

private:
    std::unique_ptr<FTUELaunchModel> _model;
    std::unique_ptr<FTUELaunchController> _controller;
    engine::Menu* _loginMenu = nullptr;
    bool _readyToLog = true;
};
