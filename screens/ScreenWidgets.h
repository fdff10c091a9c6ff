#pragma once
// Small builders shared by the navigation screens: the standard button on a sheet picture, the invisible
// spacer item that only widens a menu, and a text label.
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Label;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine

class CustomMenuItemSprite;

namespace screenwidgets {

// A standard button (click sound, bounce, then the callback) on the sheet picture; null when it is missing.
CustomMenuItemSprite* button(const std::string& frame, const engine::MenuItem::ccMenuCallback& callback);
// The same on a picture made by the caller (null picture: null).
CustomMenuItemSprite* button(engine::Sprite* picture, const engine::MenuItem::ccMenuCallback& callback);
// A plain item of the size whose picture has opacity 0 and whose callback does nothing; it takes no touch.
engine::MenuItemSprite* spacer(float width, float height);
// A label of the font and size in the colour; null when the font is missing.
engine::Label* label(const std::string& text, const std::string& font, float size,
                     const engine::Color4B& color = engine::Color4B::WHITE);
// The label added to `parent` at its centre (z and tag as given); the label, or null.
engine::Label* centredLabel(engine::Node* parent, const std::string& text, const std::string& font, float size,
                            const engine::Color4B& color, int z = 0, int tag = -1);

}  // namespace screenwidgets
