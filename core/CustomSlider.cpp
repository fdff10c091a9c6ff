/*
 * Builds sliders with a tintable progress picture, among them a ready-made progress bar that only
 * shows a value.
 */
#include "core/CustomSlider.h"

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

CustomSlider* CustomSlider::create() { return engine::createAndInit<CustomSlider>(); }

void CustomSlider::SetInnerColor(const engine::Color3B& color) {
    if (engine::Sprite* progress = getProgressBarRenderer()) progress->setColor(color);
}

CustomSlider* CustomSlider::createProgressBar() {
    CustomSlider* bar = create();
    if (!bar) return nullptr;
    using Res = engine::ui::Widget::TextureResType;
    // PLIST names are sprite frames, so the sheet holding them must be loaded before the bar is
    // built.
    bar->loadBarTexture("SublevelCompleteOuter.png", Res::PLIST);
    bar->loadProgressBarTexture("SublevelCompleteInner.png", Res::PLIST);
    bar->loadSlidBallTextures("", "", "", Res::PLIST);
    bar->setMaxPercent(100);
    bar->setTouchEnabled(false);
    bar->SetInnerColor(engine::Color3B(192, 124, 51));
    return bar;
}
