#pragma once
// The bonus words popup (popup 31): the bonus words found in the current puzzle, in byte order, in a scrolling
// list under a heading and an explanation. Tapping a word asks the word meaning card to show it.
#include "core/BasePopupView.h"
#include "engine/ui/ListView.h"

namespace engine {
class Label;
namespace ui {
class Layout;
class Text;
}  // namespace ui
}  // namespace engine

class BonusWordsPopupView : public BasePopupView {
public:
    BonusWordsPopupView();
    bool init() override;
    void LoadDataInUI() override;

    void selectedItemEvent(engine::Ref* sender, engine::ui::ListView::EventType eventType);

    engine::ui::Text* getTitle() const { return title; }
    engine::Label* getExplanation() const { return explanation; }
    engine::ui::ListView* getWordList() const { return wordList; }
    engine::ui::Layout* getRowModel() const { return rowModel; }

    static constexpr const char* kRowTextName = "DefaultText";

private:
    engine::ui::Text* title = nullptr;
    engine::ui::ListView* wordList = nullptr;
    engine::ui::Layout* rowModel = nullptr;  // retained by the list as its item model
    engine::Label* explanation = nullptr;
};
