/*
 * Makes the scene pieces the reward screens are put together from. Pictures are looked up in one
 * place, picture(), which button and addShine use directly and buttonRow through button, so the
 * same lookup order holds for them all. The functions that make a node return null when it cannot
 * be made, and callers have to check for that.
 */
#include "rewards/RewardWidgets.h"

#include "core/CustomMenuItemSprite.h"
#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"

namespace rewardui {

namespace {
const engine::Color4B kWhite(255, 255, 255, 255);
}

engine::Label* label(const std::string& text, float size, engine::Node* parent, bool bold) {
    engine::Label* made = engine::Label::createWithTTF(text, FontManager::getGridFontName(), size);
    if (!made) return nullptr;
    made->setTextColor(kWhite);
    if (bold) made->enableBold();
    if (parent) parent->addChild(made, 1);
    return made;
}

engine::ui::Text* message(const std::string& text, float size, const engine::Size& box, engine::Node* parent) {
    engine::ui::Text* made = engine::ui::Text::create(text, FontManager::getGridFontName(), size);
    if (!made) return nullptr;
    made->setTextAreaSize(box);
    made->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
    made->setTextVerticalAlignment(engine::TextVAlignment::TOP);
    made->setTextColor(kWhite);
    // With this anchor the position names the box's top edge, so callers place it by where the
    // first line starts.
    made->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    if (parent) parent->addChild(made, 1);
    return made;
}

engine::Sprite* picture(const std::string& name) {
    // The sheets come first, so a frame hides a file of the same name.
    if (engine::Sprite* framed = engine::Sprite::createWithSpriteFrameName(name)) return framed;
    return engine::Sprite::create(name);
}

engine::MenuItemSprite* button(const std::string& name, const engine::MenuItem::ccMenuCallback& callback) {
    engine::Sprite* normal = picture(name);
    if (!normal) return nullptr;
    return CustomMenuItemSprite::create(normal, nullptr, nullptr, callback, true);
}

engine::Menu* buttonRow(const char* const pictures[3], const engine::MenuItem::ccMenuCallback callbacks[3],
                        engine::MenuItem* out[3]) {
    // On a null return `out` is only partly filled: with the second picture missing, out[0] holds
    // a button that is in no menu, out[1] is null and out[2] is untouched. Check the returned menu
    // before using `out`.
    for (int i = 0; i < 3; ++i)
        if (!(out[i] = button(pictures[i], callbacks[i]))) return nullptr;
    engine::Menu* row = engine::Menu::create(out[0], out[1], out[2]);
    // The gap follows the first button: at 100 wide it is 20.
    row->alignItemsHorizontallyWithPadding(0.2f * out[0]->getContentSize().width);
    return row;
}

engine::MenuItemSprite* spacer(const engine::Size& size, const engine::MenuItem::ccMenuCallback& callback) {
    engine::Sprite* gap = engine::Sprite::create();
    if (!gap) return nullptr;
    // The sprite has no picture to take a size from, so the rectangle supplies it. At opacity 0 it
    // is not seen but still takes up its room in a menu's layout.
    gap->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    gap->setOpacity(0);
    return engine::MenuItemSprite::create(
        gap, gap, callback ? callback : [](engine::Ref*) {});
}

Margins margins(const engine::Size& window) {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    // Outside the two small resolutions the defaults stay: no margins and the full width. For a
    // window 1000 high, SSD gives a top of 50 and no extra, SD a top of 10 and an extra of 40.
    Margins m;
    if (settings->IsSSDRes()) {
        m = {0.08f * window.width, 0.05f * window.height, 0, 0.9f};
    } else if (settings->IsSDRes()) {
        m = {0.08f * window.width, 0.01f * window.height, 0.04f * window.height, 0.9f};
    }
    return m;
}

void addShine(engine::Sprite* target) {
    if (!target) return;
    engine::Sprite* shine = picture("RewardShine.png");
    if (!shine) return;
    shine->setPosition(engine::Vec2(target->getContentSize().width / 2, target->getContentSize().height / 2));
    // The negative z order draws the shine before the target's own picture, and as its child it
    // moves and scales with the target.
    target->addChild(shine, -1, kShineTag);
}

}  // namespace rewardui
