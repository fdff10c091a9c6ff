#pragma once
// The advertising opt-out steps (41): a page of text on opting out of interest-based ads, opened from the
// settings popup when the ad handler offers no privacy options form. Closed by the frame's close button.
#include <string>
#include <vector>

#include "core/BasePopupView.h"

namespace engine {
class Label;
namespace ui {
class Text;
}
}  // namespace engine

class OptOutPopupView : public BasePopupView {
public:
    OptOutPopupView();

    bool init() override;
    // One paragraph: the key's text in the font and size, wrapping in a box of the width and height,
    // left-aligned, white at opacity 125, its top-left corner at (x, y).
    void AddOptOutText(std::string key, std::string font, float size, float width, float height, float x, float y);

    engine::Label* getHeading() const { return _heading; }
    engine::Label* getSubheading() const { return _subheading; }
    const std::vector<engine::ui::Text*>& getParagraphs() const { return _paragraphs; }

private:
    engine::Label* _heading = nullptr;
    engine::Label* _subheading = nullptr;
    std::vector<engine::ui::Text*> _paragraphs;
};
