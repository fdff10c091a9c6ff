#include "core/CustomSlider.h"

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

CustomSlider* CustomSlider::create() { return engine::createAndInit<CustomSlider>(); }

void CustomSlider::SetInnerColor(const engine::Color3B& color) {
    if (engine::Sprite* progress = getProgressBarRenderer()) progress->setColor(color);
}

CustomSlider* CustomSlider::createProgressBar(const char* barPicture, const char* progressPicture) {
    CustomSlider* bar = create();
    if (!bar) return nullptr;
    using Res = engine::ui::Widget::TextureResType;
    bar->loadBarTexture(barPicture, Res::PLIST);
    bar->loadProgressBarTexture(progressPicture, Res::PLIST);
    bar->loadSlidBallTextures("", "", "", Res::PLIST);
    bar->setMaxPercent(100);
    bar->setTouchEnabled(false);
    bar->SetInnerColor(engine::Color3B(192, 124, 51));
    return bar;
}
