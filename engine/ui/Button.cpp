/*
 * Builds a push button out of child nodes: up to three state pictures and a title label. Every
 * picture load goes through loadImage(), which swaps the child, centres the renderers and
 * refreshes the look; the title is created on the first setTitleText() and replaced when its font
 * changes. updateLook() derives picture and scale from the enabled and highlighted state, and the
 * widget's press and enable hooks call it too. File names and title settings are stored beside the
 * child nodes, so a clone or a rebuilt title can be made from them.
 */
#include "engine/ui/Button.h"

#include <array>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace engine::ui {

const char* const Button::kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Button::Button() = default;

Button::~Button() = default;

Button* Button::create() { return createAndInit<Button>(); }

Button* Button::create(const std::string& normal, const std::string& selected, const std::string& disabled,
                       TextureResType type) {
    return createAndInit<Button>(normal, selected, disabled, type);
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                  TextureResType type) {
    // Only the normal picture decides success; the results of the other two loads are ignored
    // because those pictures are optional.
    if (!init() || !loadTextureNormal(normal, type)) return false;
    loadTexturePressed(selected, type);
    loadTextureDisabled(disabled, type);
    return true;
}

// Replaces one picture. An empty name just clears the slot, and false means the slot is now empty.
bool Button::loadImage(Sprite*& slot, Source& source, const std::string& file, TextureResType type) {
    if (slot) removeChild(slot, true);
    // Cleared before anything can fail: renderers() hands out every non-null slot, so a pointer to
    // the removed child must not stay here.
    slot = nullptr;
    // Recorded even if loading then fails, since copySpecialProperties() repeats the load from it.
    source = {file, type};
    if (file.empty()) return false;
    slot = createImage(file, type);
    if (!slot) return false;
    // Negative z puts the pictures behind the title, which is added at z 1.
    addChild(slot, -1);
    layoutRenderers();
    updateLook();
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(selected, type);
    loadTextureDisabled(disabled, type);
}

bool Button::loadTextureNormal(const std::string& file, TextureResType type) {
    if (!loadImage(_normal, _normalSource, file, type)) return false;
    setContentSize(_normal->getContentSize());
    // loadImage() centred everything by the old size, so it is done again for the new one: a 200
    // by 80 picture puts the centre at (100, 40).
    layoutRenderers();
    return true;
}

bool Button::loadTexturePressed(const std::string& file, TextureResType type) {
    return loadImage(_pressed, _pressedSource, file, type);
}

bool Button::loadTextureDisabled(const std::string& file, TextureResType type) {
    return loadImage(_disabled, _disabledSource, file, type);
}

std::array<Node*, 4> Button::renderers() const { return {_normal, _pressed, _disabled, _title}; }

void Button::layoutRenderers() {
    Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    for (Node* renderer : renderers())
        if (renderer) renderer->setPosition(centre);
}

void Button::updateLook() {
    showStateImage(_normal, _pressed, _disabled, isEnabled(), isHighlighted());
    // The zoom goes on the child renderers, not on the button, whose own scale and content size
    // stay unchanged. With a zoom scale of 1.1, a 200 wide picture shows 220 wide while pressed.
    float scale = _pressedActionEnabled && isEnabled() && isHighlighted() ? _zoomScale : 1;
    for (Node* renderer : renderers())
        if (renderer) renderer->setScale(scale);
}

void Button::setPressedActionEnabled(bool enabled) {
    _pressedActionEnabled = enabled;
    updateLook();
}

void Button::rebuildTitle() {
    if (_title) removeChild(_title, true);
    _title = nullptr;
    std::string font = _titleFont.empty() ? std::string(kSystemFont) : _titleFont;
    // A font that does not open is named in the label's own log line; the title then uses the system face.
    _title = Label::createWithTTF(_titleText, font, _titleFontSize);
    // The second try is skipped when the system face was the one that just failed. If no label can
    // be made, _title stays null, _titleText is kept, and the next setTitleText() tries again.
    if (!_title && font != kSystemFont) _title = Label::createWithTTF(_titleText, kSystemFont, _titleFontSize);
    if (!_title) return;
    _title->setColor(_titleColor);
    addChild(_title, 1);
    layoutRenderers();
    updateLook();
}

void Button::setTitleText(const std::string& text) {
    _titleText = text;
    if (_title) _title->setString(text);
    else rebuildTitle();
}

std::string Button::getTitleText() const { return _titleText; }

void Button::setTitleFontName(const std::string& fontFile) {
    _titleFont = fontFile;
    // Without a title yet the name is only stored; rebuildTitle() reads it when the first text is
    // set.
    if (_title) rebuildTitle();
}

void Button::setTitleFontSize(float size) {
    _titleFontSize = size;
    if (_title) _title->setFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
    _titleColor = color;
    if (_title) _title->setColor(color);
}

Widget* Button::createCloneInstance() const { return Button::create(); }

void Button::copySpecialProperties(const Widget* model) {
    auto* button = dynamic_cast<const Button*>(model);
    if (!button) return;
    // loadTextureNormal() overwrites the content size with the picture's, so the current size is
    // saved here and restored after the loads.
    Size size = getContentSize();
    loadTextureNormal(button->_normalSource.file, button->_normalSource.type);
    loadTexturePressed(button->_pressedSource.file, button->_pressedSource.type);
    loadTextureDisabled(button->_disabledSource.file, button->_disabledSource.type);
    setContentSize(size);
    _titleFont = button->_titleFont;
    _titleFontSize = button->_titleFontSize;
    _titleColor = button->_titleColor;
    _zoomScale = button->_zoomScale;
    _pressedActionEnabled = button->_pressedActionEnabled;
    // Comes after the font, size and colour, because creating the label reads them. A model
    // without a title leaves this button without a new one.
    if (button->_title) setTitleText(button->_titleText);
    // The loads centred the children by the picture's size, so they are centred again for the
    // restored one.
    layoutRenderers();
    updateLook();
}

}  // namespace engine::ui
