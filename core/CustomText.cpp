/*
 * Keeps a solid panel behind a text and resizes it whenever the string or the background colour is
 * set.
 */
#include "core/CustomText.h"

#include "engine/base/Ref.h"
#include "engine/ui/Layout.h"

CustomText* CustomText::create() { return engine::createAndInit<CustomText>(); }

CustomText* CustomText::create(const std::string& text, const std::string& fontName, float fontSize) {
    CustomText* label = create();
    if (!label) return nullptr;
    label->setFontName(fontName);
    label->setFontSize(fontSize);
    // The text comes last, so the panel is fitted to its size in the final font.
    label->setString(text);
    return label;
}

bool CustomText::init() {
    if (!engine::ui::Text::init()) return false;
    _panel = engine::ui::Layout::create();
    if (!_panel) return false;
    _panel->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    _panel->setAnchorPoint(engine::Vec2(0, 0));
    _panel->setPosition(engine::Vec2(0, 0));
    // Order -1 draws the panel behind the text.
    addChild(_panel, -1);
    fitPanel();
    return true;
}

void CustomText::fitPanel() {
    // The panel is null until init() creates it.
    if (_panel) _panel->setContentSize(getContentSize());
}

void CustomText::setString(const std::string& text) {
    engine::ui::Text::setString(text);
    fitPanel();
}

void CustomText::setBackgroundColor(const engine::Color3B& color) {
    if (_panel) _panel->setBackGroundColor(color);
    fitPanel();
}
