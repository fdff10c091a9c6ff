#pragma once
// A push button: normal, pressed and disabled pictures (files or sheet frames) and an optional title label at
// its centre. The content size is the normal picture's; while pressed the pressed picture shows (when given).
#include <array>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

class Button : public Widget {
public:
    static Button* create();
    // nullptr when the normal picture is missing (logged); missing optional pictures are logged and left out.
    static Button* create(const std::string& normal, const std::string& selected = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              TextureResType type);

    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    bool loadTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    std::string getShownText() const override { return getTitleText(); }
    // A font that does not open falls back to the system face (one log line).
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const { return _titleFont; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return _titleFontSize; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return _titleColor; }
    // nullptr until a title was set.
    Label* getTitleRenderer() const { return _title; }

    // Grows the button by the zoom scale while pressed.
    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    Sprite* getRendererNormal() const { return _normal; }
    Sprite* getRendererClicked() const { return _pressed; }
    Sprite* getRendererDisabled() const { return _disabled; }

    Button();
    ~Button() override;

    // Used when no title font was named or the named one does not open.
    static const char* const kSystemFont;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onPressStateChanged() override { updateLook(); }
    void onEnabledChanged() override { updateLook(); }

private:
    struct Source {
        std::string file;
        TextureResType type = TextureResType::LOCAL;
    };
    bool loadImage(Sprite*& slot, Source& source, const std::string& file, TextureResType type);
    void ensureTitle();
    void rebuildTitle();
    void layoutRenderers();
    // The pictures and the title, null where absent.
    std::array<Node*, 4> renderers() const;
    void updateLook();

    Sprite* _normal = nullptr;
    Sprite* _pressed = nullptr;
    Sprite* _disabled = nullptr;
    Source _normalSource, _pressedSource, _disabledSource;
    Label* _title = nullptr;
    std::string _titleText;
    std::string _titleFont;
    float _titleFontSize = 14;
    Color3B _titleColor = Color3B::WHITE;
    bool _pressedActionEnabled = false;
    float _zoomScale = 1.1f;
};

}  // namespace engine::ui
