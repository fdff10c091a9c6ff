/*
 * Keeps text and style in fields and derives two things from them: a layout, computed at once so
 * the content size is right after a setter returns, and a shared text block, built on the next
 * draw. Changes that affect measurements go through relayout, which renews the layout and drops
 * the block; changes of paint alone just drop the block. Any new setter has to do one or the
 * other, or draw keeps submitting the old block.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/render/FontCache.h"

namespace engine {

Label::Label() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new (std::nothrow) Label();
    if (label && label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment))
        return static_cast<Label*>(label->autorelease());
    delete label;
    return nullptr;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The font is opened before any field is stored, and as not bold, which matches a new label's
    // state.
    if (!Node::init() || !FontCache::getInstance().getFont(fontFile, fontSize, false)) return false;
    _text = text;
    _fontFile = fontFile;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlign = hAlignment;
    _vAlign = vAlignment;
    relayout();
    return true;
}

// If the font cannot be had, the block is still dropped but the previous layout and content size
// stay.
void Label::relayout() {
    _block.reset();
    Font* font = FontCache::getInstance().getFont(_fontFile, _fontSize, _bold);
    if (!font) return;
    TextStyle style;
    style.dimensions = _dimensions;
    style.hAlign = _hAlign;
    style.vAlign = _vAlign;
    style.outline = _outline;
    _layout = layoutText(*font, _text, style);
    setContentSize(_layout.size);
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

bool Label::setFontFile(const std::string& fontFile) {
    if (fontFile == _fontFile) return true;
    // Tried with the current size and weight before storing, so a failed change leaves the label
    // drawing as before.
    if (!FontCache::getInstance().getFont(fontFile, _fontSize, _bold)) return false;
    _fontFile = fontFile;
    relayout();
    return true;
}

void Label::setFontSize(float size) {
    if (size == _fontSize || !FontCache::getInstance().getFont(_fontFile, size, _bold)) return;
    _fontSize = size;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    _textColor = color;
    // Colour does not move glyphs, so the layout remains valid.
    _block.reset();
}

void Label::enableBold() {
    if (_bold) return;
    _bold = true;
    relayout();
}

void Label::enableOutline(const Color4B& color, int width) {
    _outlineColor = color;
    if (width < 0) width = 0;
    // Compared after clamping: a width of -3 on a label with no outline counts as unchanged, and
    // only the colour is refreshed.
    bool changed = width != _outline;
    _outline = width;
    if (changed)
        relayout();
    else
        _block.reset();
}

void Label::enableUnderline() {
    _underline = true;
    _block.reset();
}

void Label::disableEffect() {
    _bold = false;
    _outline = 0;
    _underline = false;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Negative values become 0, meaning that side is not constrained: (-5, 40) is stored as (0,
    // 40).
    Size dims(width < 0 ? 0 : width, height < 0 ? 0 : height);
    if (dims == _dimensions) return;
    _dimensions = dims;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlign); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == _hAlign && vAlignment == _vAlign) return;
    _hAlign = hAlignment;
    _vAlign = vAlignment;
    relayout();
}

void Label::draw(DrawList& list, const AffineTransform& transform) {
    if (_text.empty()) return;
    if (!_block) {
        // A new block with a new serial is made instead of editing the old one, so whoever still
        // shares the old block sees its contents unchanged.
        auto block = std::make_shared<TextBlock>();
        block->fontFile = _fontFile;
        block->fontSize = _fontSize;
        block->bold = _bold;
        block->underline = _underline;
        block->outline = _outline;
        block->textColor = _textColor;
        block->outlineColor = _outlineColor;
        block->lines = _layout.lines;
        block->size = _layout.size;
        block->serial = TextBlock::nextSerial();
        _block = std::move(block);
    }
    // The node's displayed colour and opacity travel beside the block, so fading or tinting a
    // label does not rebuild it.
    list.addText(_block, transform, Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace engine
