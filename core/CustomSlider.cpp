#include "core/CustomSlider.h"

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

CustomSlider* CustomSlider::create() { return engine::createAndInit<CustomSlider>(); }

void CustomSlider::SetInnerColor(const engine::Color3B& color) {
    if (engine::Sprite* progress = getProgressBarRenderer()) progress->setColor(color);
}
