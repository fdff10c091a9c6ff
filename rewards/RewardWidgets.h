#pragma once
// Widgets shared by the reward screens and popups: white grid-font labels, a wrapping message box, standard
// buttons, invisible spacers and the black banner.
#include <string>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"

namespace engine {
class Label;
class Node;
class Sprite;
namespace ui {
class Text;
}
}  // namespace engine

namespace rewardui {

// A white label in the grid font, added to `parent` when given.
engine::Label* label(const std::string& text, float size, engine::Node* parent, bool bold = false);
// Left-aligned lines in a fixed box, anchored at its top centre.
engine::ui::Text* message(const std::string& text, float size, const engine::Size& box, engine::Node* parent);
// A picture of the sheets (or a file) as a standard button with the click sound.
engine::MenuItemSprite* button(const std::string& picture, const engine::MenuItem::ccMenuCallback& callback);
// Three standard buttons in a row, 0.2 button widths apart, also handed out through `out`; null when a
// picture is missing.
engine::Menu* buttonRow(const char* const pictures[3], const engine::MenuItem::ccMenuCallback callbacks[3],
                        engine::MenuItem* out[3]);
// An invisible item of the given size; its callback (a popup's blank callback) does nothing.
engine::MenuItemSprite* spacer(const engine::Size& size, const engine::MenuItem::ccMenuCallback& callback = nullptr);
// A picture from the sprite sheets, or from a file when the sheets lack it.
engine::Sprite* picture(const std::string& name);
// The layout margins of the reward screens: side, top, extra and width factor.
struct Margins {
    float side = 0, top = 0, extra = 0, widthFactor = 1.0f;
};
Margins margins(const engine::Size& window);
// "RewardShine.png" centred behind the picture (tag 8).
void addShine(engine::Sprite* picture);
inline constexpr int kShineTag = 8;
inline constexpr int kFlyingCopyTag = 6;

}  // namespace rewardui
