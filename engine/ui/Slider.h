#pragma once
// A horizontal slider: a bar picture, an optional progress picture showing the left percent / max of itself,
// and an optional thumb. The content size is the bar's. Touches (on by default) set the percent from the
// touch's x along the bar.
#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using ccSliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    bool init() override;

    void loadBarTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    // Empty names: no thumb.
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);

    void setMaxPercent(int max);
    int getMaxPercent() const { return _maxPercent; }
    // Clamped to 0..max.
    void setPercent(int percent);
    int getPercent() const { return _percent; }

    // nullptr without a progress picture. Tinting it tints the progress.
    Sprite* getProgressBarRenderer() const { return _progressRenderer; }
    Sprite* getBarRenderer() const { return _barRenderer; }
    Sprite* getSlidBallRenderer() const { return _ballNormal; }

    void addEventListener(const ccSliderCallback& callback) { _callback = callback; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onPressStateChanged() override { updateBall(); }
    void onEnabledChanged() override { updateBall(); }

private:
    struct Source {
        std::string file;
        TextureResType type = TextureResType::LOCAL;
    };
    // Replaces `slot` (a child) with a new picture; false when the picture is missing.
    bool replaceImage(Sprite*& slot, const std::string& file, TextureResType type, int z);
    void layoutRenderers();
    void updateProgress();
    void updateBall();
    void percentFromTouch(const Vec2& worldPoint);
    void report(EventType type);

    Sprite* _barRenderer = nullptr;
    Sprite* _progressRenderer = nullptr;
    Sprite* _ballNormal = nullptr;
    Sprite* _ballPressed = nullptr;
    Sprite* _ballDisabled = nullptr;
    Rect _progressRect;  // the whole progress picture within its texture
    Source _bar, _progress, _ball[3];
    int _maxPercent = 100;
    int _percent = 0;
    ccSliderCallback _callback;
};

}  // namespace engine::ui
