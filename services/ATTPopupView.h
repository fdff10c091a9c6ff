#pragma once
// The tracking-permission popup (27): asks for permission to show relevant ads. Continue asks the device for
// access (nothing on Android) and closes it. No flow of the game opens it.
#include "core/BasePopupView.h"

namespace engine {
class Label;
class MenuItem;
class Sprite;
namespace ui {
class Text;
}
}  // namespace engine

class ATTPopupView : public BaseSmallPopupView {
public:
    ATTPopupView();
    ~ATTPopupView() override;

    bool init() override;
    void LoadDataInUI() override;
    // The Cancel button's callback: the same as Continue. The button is built but the popup does not show it, so
    // Continue is the one way on (besides the back key).
    void menuCallbackEmail(engine::Ref* sender) { menuCallbackText(sender); }
    // Continue.
    void menuCallbackText(engine::Ref*);

    engine::Label* getHeading() const { return _heading; }
    engine::ui::Text* getMessage() const { return _message; }
    engine::Sprite* getBanner() const { return _banner; }
    engine::MenuItem* getContinueButton() const { return _continue; }
    // Built, kept and never added to the popup.
    engine::MenuItem* getCancelButton() const { return _cancel; }

private:
    engine::Label* _heading = nullptr;
    engine::ui::Text* _message = nullptr;
    engine::Sprite* _banner = nullptr;
    engine::MenuItem* _continue = nullptr;
    engine::MenuItem* _cancel = nullptr;
};
