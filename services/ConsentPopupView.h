#pragma once
// The consent notice (46): tapping OK accepts the terms of service and the privacy policy, whose pages are
// linked in its text. No close button; the back key closes it too, without the acceptance being logged.
#include "core/BasePopupView.h"

namespace engine {
class Label;
class MenuItem;
class Menu;
class Sprite;
namespace ui {
class RichText;
}
}  // namespace engine

class ConsentPopupView : public BaseSmallPopupView {
public:
    ConsentPopupView();

    bool init() override;
    void LoadDataInUI() override;
    // OK: closes the popup and logs the acceptance.
    void menuCallbackEmail(engine::Ref*);
    void menuCallbackText(engine::Ref*) {}
    // A touch on one of the message's links is left to it; every other touch is taken.
    bool onTouchBeganDerived(engine::Touch* touch, engine::Event* event) override;

    engine::Label* getHeading() const { return _heading; }
    engine::ui::RichText* getMessage() const { return _message; }
    engine::Sprite* getBanner() const { return _banner; }
    engine::MenuItem* getOkButton() const { return _ok; }

private:
    engine::Label* _heading = nullptr;
    engine::ui::RichText* _message = nullptr;
    engine::Sprite* _banner = nullptr;
    engine::MenuItem* _ok = nullptr;
};
