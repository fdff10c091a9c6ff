#pragma once
// Applies a change of the settings popup: stores it, announces it on the event bus (where the audio service acts
// on it) and logs it.
#include "server/IRequestCallBack.h"

class SettingsPopupModel;
class SettingsPopupView;

class SettingsPopupController : public IRequestCallBack {
public:
    SettingsPopupController(SettingsPopupView* view, SettingsPopupModel* model) : _view(view), _model(model) {}

    // Each does nothing when the held value already equals the new state.
    void EnableMusic(bool on);
    void EnableSound(bool on);
    void EnableNotif(bool on);
    // Preferences are not sent anywhere.
    void SendUserPreference() {}
    void Callback(BaseNetworkOp*, const void*) override {}

private:
    [[maybe_unused]] SettingsPopupView* _view;
    SettingsPopupModel* _model;
};
