#pragma once
// The Facebook-connect popup (35): 200 free coins on the first connection and progress kept across devices;
// its one button starts the Facebook login route, which completes as a guest login and ends on the main menu.
// FBConnectManager is the offer's surfacing schedule (stage and starts left), kept in the store.
#include "core/BasePopupView.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class EventLoginSuccess;
class EventLoginFailure;

class FBConnectPopupView : public BaseSmallPopupView {
public:
    FBConnectPopupView();
    bool init() override;
    void LoadDataInUI() override { BaseSmallPopupView::LoadDataInUI(); }

    void OnFBConnect(engine::Ref* sender, engine::ui::Widget::TouchEventType phase);
    void OnLoginSuccess(EventLoginSuccess*) {}
    void OnLoginFailure(EventLoginFailure*) {}

    engine::Label* getTitle() const { return _title; }
    engine::ui::Text* getCoinsText() const { return _coinsText; }
    engine::ui::Text* getSyncText() const { return _syncText; }
    engine::ui::Button* getConnectButton() const { return _connect; }
    engine::Label* getNote() const { return _note; }
    engine::Node* getCoin() const { return _coin; }
    engine::Node* getCloud() const { return _cloud; }

private:
    engine::Label* _title = nullptr;
    engine::ui::Text* _coinsText = nullptr;
    engine::ui::Text* _syncText = nullptr;
    engine::ui::Button* _connect = nullptr;
    engine::Label* _note = nullptr;
    engine::Node* _coin = nullptr;
    engine::Node* _cloud = nullptr;
};

class FBConnectManager {
public:
    static FBConnectManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    // Applies the schedule once per start; nothing for a Facebook run, an unreadable row or a notification launch.
    void Initialize();
    // Opens the popup when the count reaches 1 and stores the next stage and count.
    void ProcessFBConnectData(int stage, int count);

private:
    FBConnectManager() = default;
    static FBConnectManager* ptrInstance;
};
