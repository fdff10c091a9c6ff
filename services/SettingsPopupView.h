#pragma once
// The settings popup (34): music and sound switches, the support mail, the privacy page and the ad privacy
// options (or the opt-out page where the ad bridge has none). Turning music on five times in one showing repairs
// the database and ends the app.
#include <memory>

#include "core/BasePopupView.h"

namespace engine {
class Label;
class MenuItem;
class Sprite;
namespace ui {
class Switch;
}
}  // namespace engine

class SettingsPopupModel;
class SettingsPopupController;

class SettingsPopupView : public BasePopupView {
public:
    SettingsPopupView();
    ~SettingsPopupView() override;

    bool init() override;
    void LoadDataInUI() override;
    void Cleanup() override;

    void valueMusicChanged(engine::Ref* sender);
    void valueSoundChanged(engine::Ref* sender);
    void valueNotifChanged(engine::Ref* sender);
    void menuCallbackSupport(engine::Ref*);
    void menuCallbackPrivacy(engine::Ref*);
    void menuCallbackManageData(engine::Ref*);
    void ModifyPrivacyOptionText();
    bool IsPrivacyOptionsEnabled() const;
    // The Facebook button ("Connect" with the Facebook picture beside it) and its spacer are built and kept but
    // not placed in the menu; their callbacks stay reachable.
    void menuCallbackFBConnect(engine::Ref*);
    void OnFBLogoutYes();
    void OnFBLogoutNo() {}
    void OnRepairCompleted(float);

    static constexpr int kRepairMusicOns = 5;
    static constexpr float kRepairCloseDelay = 3.5f;

    SettingsPopupModel* getModel() const { return _model.get(); }
    engine::ui::Switch* getMusicSwitch() const { return _musicSwitch; }
    engine::ui::Switch* getSoundSwitch() const { return _soundSwitch; }
    engine::ui::Switch* getNotifSwitch() const { return _notifSwitch; }
    engine::Label* getManageDataLabel() const { return _manageDataLabel; }
    int getMusicOnCount() const { return _musicOnCount; }
    engine::MenuItem* getFacebookButton() const { return _facebookButton; }
    engine::MenuItem* getFacebookSpacer() const { return _facebookSpacer; }

private:
    engine::ui::Switch* addRow(const char* icon, const char* textKey, float y, float labelFactor,
                               void (SettingsPopupView::*handler)(engine::Ref*), engine::Sprite** iconOut,
                               engine::Label** labelOut);
    void setSwitchesEnabled(bool enabled);

    std::unique_ptr<SettingsPopupModel> _model;
    std::unique_ptr<SettingsPopupController> _controller;
    bool _refreshing = true;
    int _musicOnCount = 0;
    bool _privacyOptionsAvailable = false;
    engine::ui::Switch* _musicSwitch = nullptr;
    engine::ui::Switch* _soundSwitch = nullptr;
    engine::ui::Switch* _notifSwitch = nullptr;
    engine::Sprite* _notifIcon = nullptr;
    engine::Label* _notifLabel = nullptr;
    engine::Label* _manageDataLabel = nullptr;
    float _musicIconWidth = 0;
    engine::MenuItem* _facebookButton = nullptr;
    engine::MenuItem* _facebookSpacer = nullptr;
};
