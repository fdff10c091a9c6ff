#pragma once
// View 13: the place where the dialogs to bring up after a login would be chosen. The game brings none up, so
// the view stays invisible and only holds its registry slot.
#include "core/BaseView.h"

class EventLoginSuccess;
class EventLoginFailure;

class SurfaceDialogView : public BaseView {
public:
    ~SurfaceDialogView() override;
    bool init() override;
    // Not registered on the event bus by anything in the game.
    void OnLoginSuccess(EventLoginSuccess* event);
    void OnLoginFailure(EventLoginFailure*) {}
    void onProcessSurfaceDialogs(float) {}
};
