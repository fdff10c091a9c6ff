/*
 * Wraps a single Label child and keeps the widget's content size equal to the label's. Setters
 * that can alter the layout therefore end in fitContent, while the colour setter does not need to.
 * The requested font name is stored apart from the file the label really uses, which may be the
 * fallback.
 */
#include "engine/ui/Text.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/scene/Label.h"

namespace engine::ui {
namespace {
// The font to use for a name: itself when it opens, else the fallback (logged once per name).
std::string usableFont(const std::string& name, float size) {
    if (name.empty() || !FileUtils::getInstance()->isFileExist(name)) {
        logWithTag(LogLevel::Warn, "text", "font %s not found, using %s", name.c_str(), Text::kFallbackFont);
        return Text::kFallbackFont;
    }
    // A file that is not a font was logged by the font cache.
    return FontCache::getInstance().getFont(name, size) ? name : Text::kFallbackFont;
}
}  // namespace

Text* Text::create() { return createAndInit<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto* widget = new (std::nothrow) Text();
    // Autoreleased only after a successful init; until then the object is solely owned here and
    // can be deleted.
    if (widget && widget->init(text, fontName, fontSize)) return static_cast<Text*>(widget->autorelease());
    delete widget;
    return nullptr;
}

bool Text::init() { return init("", kFallbackFont, 10); }

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    // Keeps the name as asked for, so getFontName returns it even when the fallback is in use.
    _fontName = fontName;
    _label = Label::createWithTTF(text, usableFont(fontName, fontSize), fontSize);
    // The other methods use the label without testing it, so a widget without one must not get
    // past init.
    if (!_label) return false;
    // Puts the label's lower-left corner on the widget's origin, so the content size covers
    // exactly the label's box.
    _label->setAnchorPoint(Vec2::ZERO);
    addChild(_label, -1);
    fitContent();
    return true;
}

void Text::fitContent() { setContentSize(_label->getContentSize()); }

void Text::setString(const std::string& text) {
    _label->setString(text);
    fitContent();
}

const std::string& Text::getString() const { return _label->getString(); }

void Text::setFontName(const std::string& fontName) {
    _fontName = fontName;
    _label->setFontFile(usableFont(fontName, _label->getFontSize()));
    fitContent();
}

void Text::setFontSize(float size) {
    _label->setFontSize(size);
    fitContent();
}

float Text::getFontSize() const { return _label->getFontSize(); }

void Text::setTextAreaSize(const Size& size) {
    _area = size;
    // A height counts only together with a width: (0, 50) reaches the label as (0, 0), while _area
    // keeps the size as given.
    _label->setDimensions(size.width, size.width > 0 ? size.height : 0);
    fitContent();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    _label->setHorizontalAlignment(alignment);
    fitContent();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    _label->setVerticalAlignment(alignment);
    fitContent();
}

void Text::setTextColor(const Color4B& color) { _label->setTextColor(color); }
const Color4B& Text::getTextColor() const { return _label->getTextColor(); }

void Text::enableOutline(const Color4B& color, int width) {
    _label->enableOutline(color, width);
    fitContent();
}

void Text::disableEffect() {
    _label->disableEffect();
    fitContent();
}

void Text::onPressStateChanged() {
    // _scaledUp remembers whether the factor is applied, so each enlargement is undone once: scale
    // 2 goes to 2.2 and back to 2. If the option is switched off during a press, the release still
    // shrinks the text again.
    bool up = _touchScaleChange && isTouchEnabled() && isHighlighted();
    if (up == _scaledUp) return;
    _scaledUp = up;
    setScale(getScaleX() * (up ? 1.1f : 1 / 1.1f), getScaleY() * (up ? 1.1f : 1 / 1.1f));
}

Widget* Text::createCloneInstance() const { return Text::create(); }

void Text::copySpecialProperties(const Widget* model) {
    auto* other = dynamic_cast<const Text*>(model);
    if (!other) return;
    const Label* l = other->_label;
    _fontName = other->_fontName;
    // The model's file has already been through usableFont, so it is taken as it is, without
    // another check or log line.
    _label->setFontFile(l->getFontFile());
    _label->setFontSize(l->getFontSize());
    _label->setString(l->getString());
    _label->setTextColor(l->getTextColor());
    _label->setAlignment(l->getHorizontalAlignment(), l->getVerticalAlignment());
    _touchScaleChange = other->_touchScaleChange;
    // Comes last because it ends in fitContent, which has to measure the copied font, string and
    // alignment.
    setTextAreaSize(other->_area);
}

}  // namespace engine::ui
