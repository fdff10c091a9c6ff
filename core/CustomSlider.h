#pragma once
// A slider whose progress picture can be tinted.
#include "engine/base/Types.h"
#include "engine/ui/Slider.h"

class CustomSlider : public engine::ui::Slider {
public:
    static CustomSlider* create();
    // Tints the progress picture; nothing when the slider has none.
    void SetInnerColor(const engine::Color3B& color);
};
