#pragma once
// Base of every screen and popup: a full-window colour layer with a background picture and the hooks through
// which ViewManager shows and hides it. BaseScene is the hidden root layer of the one scene.
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"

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
    // Hides the view: a view that has been left does nothing more. Touches its nodes hold end through their
    // cancel path, button taps whose delay has not run out are dropped, then UnLoadUITasks, then the timers and
    // actions armed on its nodes since it was last left stop (unless KeepsTasksWhenLeft), then invisible.
    virtual void Cleanup();
    // From the start of Initialize (its data hooks included) until Cleanup.
    bool IsShown() const { return _shown; }
    // True for a view whose running timers and actions must outlive it (say why where it is overridden).
    virtual bool KeepsTasksWhenLeft() const { return false; }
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
    // The background sprite takes the picture file (through the texture cache); nothing when either is missing.
    void SetBackgroundPicture(const std::string& file);

protected:
    // The ending of what the view runs, without hiding it (Cleanup does both).
    void EndShownTasks();

    bool _hasBackground = true;
    engine::Color4B _backgroundColor;
    engine::Sprite* _background = nullptr;
    int _particleSublevel = -1;  // the sublevel whose background particles are loaded

private:
    // Timers and actions armed from here on belong to the view's current showing (set when it is first shown
    // and whenever it is left: what is armed while it is hidden, to prepare it, belongs to the next showing).
    engine::TaskMark _tasksMark;
    bool _tasksMarked = false;
    bool _shown = false;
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
