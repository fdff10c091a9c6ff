#pragma once
// Text in one TTF font. Its size is valid right after creation and after every change: the natural size,
// (width, lines x line height) with a width, or (width, height) with both; one line is exactly one line height.
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Node.h"

namespace engine {

class Label : public Node {
public:
    Label();
    // nullptr (logged) when the font is missing or not a font.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    std::string getShownText() const override { return _text; }
    // False (logged, font kept) when the new font does not open.
    bool setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return _fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void enableBold();
    // Callable again to change the colour or width.
    void enableOutline(const Color4B& color, int width);
    int getOutlineSize() const { return _outline; }
    void enableUnderline();
    // Back to plain text: no bold, outline or underline.
    void disableEffect();
    bool isBold() const { return _bold; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlign); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlign, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }

    float getLineHeight() const { return _layout.lineHeight; }
    int getStringNumLines() const { return static_cast<int>(_layout.lines.size()); }
    const TextLayout& getLayout() const { return _layout; }

    void draw(DrawList& list, const AffineTransform& transform) override;

private:
    void relayout();

    std::string _text;
    std::string _fontFile;
    float _fontSize = 12;
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    Color4B _outlineColor = Color4B::BLACK;
    int _outline = 0;
    bool _bold = false;
    bool _underline = false;
    TextLayout _layout;
    std::shared_ptr<const TextBlock> _block;  // rebuilt on the next draw after a change
};

}  // namespace engine
