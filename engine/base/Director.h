#pragma once
// The frame loop. mainLoop(dt) runs one frame step:
//   1. animation stopped (or ended) -> nothing at all;  2. engine time += dt (StepBegin hooks);
//   3. main-thread queue;  4. actions;  5. per-frame updates;  6. timers;
//   7. visit: build the draw list (BeforeVisit hooks), render through the view (AfterRender hooks);
//   8. drain the autorelease pool (StepEnd hooks).
// Something armed inside step N is first advanced in step N + 1; armed between steps, by the next step.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/DrawList.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    static Director* getInstance();
    // Tears the director down (scene, timers, actions, listeners, queue) and starts a fresh one; tests and the
    // driver use it between runs. End hooks run first; frame and reset hooks stay registered.
    static void reset();
    // The director if one exists (nullptr during process teardown or before first use).
    static Director* existingInstance();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }

    // Makes the scene running at once. One scene per run: a second call is refused with a log.
    void runWithScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }

    // A stopped loop steps nothing; the first step after startAnimation gets the normal interval as dt.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return _animating; }
    // Acts after the current step or input dispatch (at once otherwise): the scene exits with cleanup and is
    // released, listeners are removed, end hooks run (HTTP, audio); later steps do nothing.
    void end();
    bool isEnded() const { return _ended; }
    bool isEndPending() const { return _endPending; }

    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setContentScaleFactor(float factor) { _contentScaleFactor = factor; }
    float getContentScaleFactor() const { return _contentScaleFactor; }

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    // Defined by the render module.
    TextureCache* getTextureCache() const;

    double getTotalTime() const { return _totalTime; }
    double getDeltaTime() const { return _deltaTime; }
    // Frame steps run so far (the number of the current step while one runs).
    uint64_t getTotalFrames() const { return _totalFrames; }
    bool isInFrameStep() const { return _inStep; }

    // One frame step. A negative dt means "the animation interval". A step after startAnimation uses the interval.
    void mainLoop(double dt = -1);
    // The draw list of the last visit.
    const DrawList& getDrawList() const { return _drawList; }

    // Extension points for the other engine modules (render captures, JNI local frames, audio, HTTP).
    enum class Phase { StepBegin, BeforeVisit, AfterRender, StepEnd };
    using Hook = std::function<void()>;
    int addFrameHook(Phase phase, Hook hook);
    // Runs once when end() takes effect (and on reset).
    int addEndHook(Hook hook);
    // The same moment, but before the running scene is released: work that may still call into the scene.
    int addEndingHook(Hook hook);
    // Runs on every reset(), after the director is rebuilt: modules drop their per-run state (caches, players).
    int addResetHook(Hook hook);
    void removeHook(int id);

private:
    Director();
    ~Director();
    void finishEnd();
    void visit();

    GLView* _view = nullptr;
    Scene* _runningScene = nullptr;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    DrawList _drawList;
    double _animationInterval = 1.0 / 60;
    double _totalTime = 0, _deltaTime = 0;
    uint64_t _totalFrames = 0;
    float _contentScaleFactor = 1;
    bool _animating = true, _ended = false, _endPending = false, _inStep = false, _restarted = false;
};

}  // namespace engine
