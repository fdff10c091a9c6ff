#pragma once
// The one generic popup for a title and a message, optionally with Yes and No buttons running the caller's
// callbacks (popup 44). Fill it with SetParams, then open it with ViewManager::showPopupView(44).
#include <functional>
#include <string>

#include "core/BasePopupView.h"

namespace engine {
class Label;
class Menu;
namespace ui {
class Text;
}
}  // namespace engine

class MessagePopupView : public BasePopupView {
public:
    MessagePopupView();
    bool init() override;
    // An empty title or message keeps the previous one; the Yes and No buttons are hidden.
    void SetParams(std::string title, std::string message, bool showClose);
    // As above, with the Yes and No buttons shown and the two callbacks kept.
    void SetParams(std::string title, std::string message, bool showClose, std::function<void()> onYes,
                   std::function<void()> onNo);
    void PreparePopupClose() override;

    void menuCallClickYes(engine::Ref*);
    void menuCallbackClickNo(engine::Ref*);
    // Answer hooks without a sender; the buttons run the stored callbacks themselves, so these do nothing.
    void OnClickYes() {}
    void OnClickNo() {}

    std::string getTitle() const;
    std::string getMessage() const;
    bool areButtonsShown() const;
    // Yes, the spacer and No, in this order.
    engine::Menu* getButtonMenu() const { return _buttons; }

private:
    void setTexts(const std::string& title, const std::string& message, bool showClose);

    engine::Label* _title = nullptr;
    engine::ui::Text* _message = nullptr;
    engine::Menu* _buttons = nullptr;
    std::function<void()> _onYes;
    std::function<void()> _onNo;
};
