#pragma once
// A text widget on a solid coloured panel that is kept the size of the text.
#include <string>

#include "engine/base/Types.h"
#include "engine/ui/Text.h"

namespace engine::ui {
class Layout;
}

class CustomText : public engine::ui::Text {
public:
    static CustomText* create();
    static CustomText* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    void setBackgroundColor(const engine::Color3B& color);
    engine::ui::Layout* getPanel() const { return _panel; }

private:
    void fitPanel();

    engine::ui::Layout* _panel = nullptr;
};
