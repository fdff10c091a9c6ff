#pragma once
// A text widget. With a text area (w, h > 0) its content size is the area (the text is not clipped); with a
// width only it wraps there and grows in height; otherwise it has the text's natural size. A missing font falls
// back to DejaVu Sans with one log line.
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

class Text : public Widget {
public:
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    std::string getShownText() const override { return getString(); }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const;
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _area; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void enableOutline(const Color4B& color, int width = 1);
    void disableEffect();
    // 1.1x while pressed (only when touch is enabled).
    void setTouchScaleChangeEnabled(bool enabled) { _touchScaleChange = enabled; }
    bool isTouchScaleChangeEnabled() const { return _touchScaleChange; }
    Label* getVirtualRenderer() const { return _label; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onPressStateChanged() override;

private:
    void fitContent();

    Label* _label = nullptr;  // child
    std::string _fontName;
    Size _area;
    bool _touchScaleChange = false;
    bool _scaledUp = false;
};

}  // namespace engine::ui
