/*
 * Builds buttons, spacers and labels for menus and pages, passing a missing button picture or
 * label font on as null. The frame overload loads its sprite and hands it to the picture overload,
 * and centredLabel builds on label.
 */
#include "screens/ScreenWidgets.h"

#include "core/CustomMenuItemSprite.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

namespace screenwidgets {

CustomMenuItemSprite* button(const std::string& frame, const engine::MenuItem::ccMenuCallback& callback) {
    return button(engine::Sprite::createWithSpriteFrameName(frame), callback);
}

CustomMenuItemSprite* button(engine::Sprite* picture, const engine::MenuItem::ccMenuCallback& callback) {
    if (!picture) return nullptr;
    return CustomMenuItemSprite::create(picture, picture, picture, callback, true);
}

engine::MenuItemSprite* spacer(float width, float height) {
    engine::Sprite* gap = engine::Sprite::create();
    // The rectangle gives the empty sprite its size, which is what menu alignment measures;
    // opacity 0 keeps it unseen.
    gap->setTextureRect(engine::Rect(0, 0, width, height));
    gap->setOpacity(0);
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(gap, gap, [](engine::Ref*) {});
    // A spacer takes no touch, so that a button of another menu under it still gets the tap.
    item->setEnabled(false);
    return item;
}

engine::Label* label(const std::string& text, const std::string& font, float size, const engine::Color4B& color) {
    engine::Label* label = engine::Label::createWithTTF(text, font, size);
    if (label) label->setTextColor(color);
    return label;
}

engine::Label* centredLabel(engine::Node* parent, const std::string& text, const std::string& font, float size,
                            const engine::Color4B& color, int z, int tag) {
    engine::Label* made = label(text, font, size, color);
    // Without a parent the finished label is returned unattached, so the caller must place it.
    if (!made || !parent) return made;
    // A parent of 200 by 80 puts the label at (100, 40).
    engine::Size box = parent->getContentSize();
    made->setPosition(engine::Vec2(box.width / 2, box.height / 2));
    parent->addChild(made, z, tag);
    return made;
}

}  // namespace screenwidgets
