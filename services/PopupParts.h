#pragma once
// Pieces the small information popups build alike: white or tinted labels in the grid font, a standard button of
// a sprite-frame picture with its label at the centre, a spacer-free one-button menu, and hiding a frame's close
// button so it can no longer be tapped.
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Label;
class Menu;
class Node;
class Sprite;
namespace ui {
class Text;
}
}  // namespace engine
class PopupViewBase;

namespace popupparts {

// A label in the grid font, added to the parent at z-order 1; null when it cannot be made.
engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color,
                        const engine::Vec2& position);
// A left-aligned text in the grid font wrapping in a fixed box, drawn from the box's top, placed by the anchor
// and added to the parent at the z-order; null when it cannot be made.
engine::ui::Text* addWrappedText(engine::Node* parent, const std::string& text, const std::string& font, float size,
                                 const engine::Color4B& color, const engine::Size& box, const engine::Vec2& anchor,
                                 const engine::Vec2& position, int z = 1);
// A standard button (click sound, bounce) of the frame picture drawn at `scale`, with the text centred on it in
// a size of `factor` times the drawn picture's height (`byWidth` false) or width; `label` receives the text.
engine::MenuItem* makeButton(const char* frameName, const std::string& text, float factor, bool byWidth,
                             const engine::MenuItem::ccMenuCallback& callback, float scale = 1.0f,
                             engine::Label** label = nullptr);
// The picture "FreeBanner.png" tinted black, centred at the position on the parent.
engine::Sprite* addBanner(engine::Node* parent, const engine::Vec2& position);
// Where a banner of the height goes under a message whose drawn text ends at `messageBottom`: at the nominal
// height unless that would make it cover the text's last line.
float bannerY(float nominal, float messageBottom, float bannerHeight);
// The height of the lines a fixed-area text draws from its top.
float drawnHeight(engine::ui::Text* text);
// Hides the frame's close button and its menu item, so a tap where it was does nothing.
void hideCloseButton(PopupViewBase* popup);

}  // namespace popupparts
