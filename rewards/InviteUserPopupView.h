#pragma once
// The invitation popup (36): invite by e-mail, text message or any app of the share sheet; it stays open.
#include "core/BasePopupView.h"

namespace engine {
class Label;
class MenuItem;
namespace ui {
class Text;
}
}  // namespace engine

class InviteUserPopupView : public BaseSmallPopupView {
public:
    InviteUserPopupView();
    bool init() override;
    void LoadDataInUI() override { BaseSmallPopupView::LoadDataInUI(); }

    void menuCallbackEmail(engine::Ref*);
    void menuCallbackText(engine::Ref*);
    void menuCallbackMore(engine::Ref*);
    // The spacers between the buttons: does nothing.
    void menuCallbackBlank(engine::Ref*) {}
    void ShowSentRewardMessage() {}

    engine::Label* getTitle() const { return _title; }
    engine::ui::Text* getMessage() const { return _message; }
    engine::Label* getSendLabel() const { return _send; }
    engine::MenuItem* getButton(int i) const { return _buttons[i]; }
    engine::Label* getButtonLabel(int i) const { return _labels[i]; }

private:
    engine::Label* _title = nullptr;
    engine::ui::Text* _message = nullptr;
    engine::Label* _send = nullptr;
    engine::MenuItem* _buttons[3] = {};
    engine::Label* _labels[3] = {};
};
