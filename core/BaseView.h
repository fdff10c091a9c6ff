#pragma once
// Base of every screen and popup: a full-window colour layer with a background picture and the hooks through
// which ViewManager shows and hides it. BaseScene is the hidden root layer of the one scene.
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

extern const engine::Color4B colorBG;

class BaseView : public engine::LayerColor {
public:
    BaseView();
    ~BaseView() override;

    bool init() override;
    // Shows the view: LoadDataInUI, UpdateDataInUI, AnimateUIElements, then visible.
    virtual void Initialize();
    // Hides the view: UnLoadUITasks, then invisible.
    virtual void Cleanup();
    virtual void PreparePopupOpen() {}
    virtual void PreparePopupClose() {}
    virtual void LoadDataInUI() {}
    virtual void UpdateDataInUI() {}
    virtual void AnimateUIElements() {}
    virtual void UnLoadUITasks() {}
    virtual void ClosePopup() {}
    virtual int getPopupviewType() { return 10; }

    void LoadBackgroundParticles(int) {}
    void StartBackgroundParticles() {}
    void StopBackgroundParticles() {}
    void RemoveBackgroundParticles() {}
    // Puts the picture (when it loads) on the background sprite, and the sublevel's particles behind the view:
    // the loaded ones restart when they belong to that sublevel already, otherwise they are replaced.
    void ShowSublevelBackground(const std::string& picture, int sublevel);

    engine::Sprite* getBackgroundSprite() const { return _background; }

protected:
    bool _hasBackground = true;
    engine::Color4B _backgroundColor;
    engine::Sprite* _background = nullptr;
    int _particleSublevel = -1;  // the sublevel whose background particles are loaded
};

class BaseScene : public BaseView {
public:
    // An engine scene with the hidden root layer (tag 10) when its creation succeeds.
    static engine::Scene* createScene();
    static BaseScene* baseLayer;

    bool init() override;
    void Initialize() override;
    void Cleanup() override;
};
