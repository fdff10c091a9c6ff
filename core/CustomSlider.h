#pragma once
// A slider whose progress picture can be tinted.
#include "engine/base/Types.h"
#include "engine/ui/Slider.h"

class CustomSlider : public engine::ui::Slider {
public:
    static CustomSlider* create();
    // The game's progress bar: "SublevelCompleteOuter.png" filled with "SublevelCompleteInner.png" in the
    // bar colour, no thumb, 0 to 100 percent, not touchable.
    static CustomSlider* createProgressBar();
    // Tints the progress picture; nothing when the slider has none.
    void SetInnerColor(const engine::Color3B& color);
};
