#pragma once
// The reminder-permission popup (26): asks to allow daily word reminders. Built with the other views; no flow
// of the game opens it.
#include "core/BasePopupView.h"

class NotificationPopupView : public BaseSmallPopupView {
public:
    NotificationPopupView();
    bool init() override;
    void LoadDataInUI() override { BaseSmallPopupView::LoadDataInUI(); }

    // Cancel.
    void menuCallbackEmail(engine::Ref*);
    // OK: binds the bridge again and re-runs the reminder plan.
    void menuCallbackText(engine::Ref*);
};
