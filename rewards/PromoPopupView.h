#pragma once
// The promotion popup (42): a tile of the maker's other word game that opens its store page.
#include "core/BasePopupView.h"

namespace engine {
class Label;
class MenuItem;
namespace ui {
class Text;
}
}  // namespace engine

class PromoPopupView : public BaseSmallPopupView {
public:
    PromoPopupView();
    bool init() override;
    void LoadDataInUI() override { BaseSmallPopupView::LoadDataInUI(); }

    void menuCallbackPromoPlumevale(engine::Ref*);
    // Nothing binds it; does nothing.
    void menuCallbackBlank(engine::Ref*) {}
    // The other game's store page (a build setting; empty opens nothing).
    static const char* StorePage();

    engine::Label* getHeading() const { return _heading; }
    engine::ui::Text* getDetails() const { return _details; }
    engine::MenuItem* getTile() const { return _tile; }

private:
    engine::Label* _heading = nullptr;
    engine::ui::Text* _details = nullptr;
    engine::MenuItem* _tile = nullptr;
};
