#pragma once
// The store-rating prompt (25): "Later" closes it, "Lets do it!" opens the store page and ends the prompts.
#include "core/BasePopupView.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
namespace ui {
class Text;
}
}  // namespace engine

class RatingPopupView : public BaseSmallPopupView {
public:
    RatingPopupView();
    bool init() override;
    void LoadDataInUI() override { BaseSmallPopupView::LoadDataInUI(); }

    void menuCallbackEmail(engine::Ref*);
    void menuCallbackText(engine::Ref*);
    // The spacer between the buttons: does nothing.
    void menuCallbackBlank(engine::Ref*) {}

    engine::Label* getTitle() const { return _title; }
    engine::ui::Text* getMessage() const { return _message; }
    engine::MenuItem* getLaterButton() const { return _later; }
    engine::MenuItem* getAcceptButton() const { return _accept; }

private:
    engine::Label* _title = nullptr;
    engine::ui::Text* _message = nullptr;
    engine::MenuItem* _later = nullptr;
    engine::MenuItem* _accept = nullptr;
};
