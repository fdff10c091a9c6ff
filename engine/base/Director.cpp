/*
 * Owns the frame loop and the life of the running scene, with the scheduler, action manager and
 * event dispatcher that serve it. mainLoop() advances time, runs queued work, actions and timers,
 * then visits the scene into a draw list that the view renders. Hooks sit in a process-wide list
 * outside the director, so they survive reset(). An end() during a step or input dispatch is only
 * marked, and finishEnd() does the teardown later.
 */
#include "engine/base/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
Director*& instance() {
    static Director* director = nullptr;
    return director;
}

// Negative, so they cannot collide with the Phase values, which count up from 0 and share the same
// field.
constexpr int kEndHook = -1;
constexpr int kResetHook = -2;
constexpr int kEndingHook = -3;

struct HookEntry {
    int id;
    int phase;
    Director::Hook hook;
};

std::vector<HookEntry>& hooks() {
    static std::vector<HookEntry> list;
    return list;
}

int addHook(int phase, Director::Hook hook) {
    static int nextId = 0;
    hooks().push_back({++nextId, phase, std::move(hook)});
    return nextId;
}

void runPhase(int phase) {
    // With the copy, a hook added during the pass waits for the next one, and a hook removed
    // during the pass still runs in it.
    std::vector<HookEntry> snapshot = hooks();  // hooks may add or remove hooks
    for (const HookEntry& h : snapshot)
        if (h.phase == phase && h.hook) h.hook();
}
}  // namespace

Director* Director::getInstance() {
    if (!instance()) instance() = new Director();
    return instance();
}

Director* Director::existingInstance() { return instance(); }

void Director::reset() {
    if (Director* old = instance()) {
        if (!old->_ended) old->finishEnd();
        // Drained while the old director still exists, so objects released here can reach it from
        // their destructors.
        PoolManager::drain();
        delete old;
        instance() = nullptr;
    }
    PoolManager::drain();
    getInstance();
    // Runs after the new director is in place, so reset hooks may use it.
    runPhase(kResetHook);
}

Director::Director() {
    markMainThread();
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    _eventDispatcher = new EventDispatcher();
}

Director::~Director() {
    // Members stay reachable while they go: node destructors unregister from them.
    _actionManager->clear();
    _eventDispatcher->removeAllEventListeners();
    _scheduler->clear();
    if (_view) _view->release();
    _view = nullptr;
    _actionManager->release();
    _eventDispatcher->release();
    _scheduler->release();
}

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    // Retained before the old view is released; the director holds one reference until the view is
    // replaced or the director is destroyed.
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) _animationInterval = seconds;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (_runningScene || _ended) {
        logWithTag(LogLevel::Error, "engine", "runWithScene: a scene already ran; one scene per run");
        return;
    }
    scene->retain();
    // Set before onEnter(), so code run from there already finds the scene through
    // getRunningScene(). The reference taken above is given back in finishEnd().
    _runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    _eventDispatcher->markOrderDirty();
}

void Director::stopAnimation() {
    _animating = false;
    _eventDispatcher->setEnabled(false);
}

void Director::startAnimation() {
    // Only a real restart sets this; calling it on a running loop leaves the next dt untouched.
    if (!_animating) _restarted = true;
    _animating = true;
    _eventDispatcher->setEnabled(true);
}

void Director::end() {
    if (_ended) return;
    // A step or an input handler may still be working on the scene: it goes once they return.
    if (_inStep || _eventDispatcher->isDispatching())
        _endPending = true;
    else
        finishEnd();
}

void Director::finishEnd() {
    // Set first, so an end() called from a hook or from the scene's exit returns at once instead
    // of tearing down twice.
    _ended = true;
    _endPending = false;
    runPhase(kEndingHook);
    _eventDispatcher->cancelAllTouches();
    if (Scene* scene = _runningScene) {
        // Cleared before the exit calls, so getRunningScene() answers null during them; the local
        // pointer keeps the scene reachable until its release.
        _runningScene = nullptr;
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
    _eventDispatcher->removeAllEventListeners();
    _actionManager->clear();
    _scheduler->clear();
    runPhase(kEndHook);
    if (_view) _view->end();
    _drawList.clear();
}

Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : Size::ZERO; }

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : Size::ZERO; }

Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }

void Director::mainLoop(double dt) {
    if (_ended || !_animating || _inStep) return;
    // Keeps a pause out of engine time: after five stopped seconds, mainLoop(5.0) still steps 1/60
    // at the default interval.
    if (dt < 0 || _restarted) dt = _animationInterval;
    _restarted = false;
    _inStep = true;
    ++_totalFrames;
    _totalTime += dt;
    _deltaTime = dt;
    runPhase(static_cast<int>(Phase::StepBegin));
    _scheduler->runQueuedFunctions();
    _actionManager->update(dt);
    _scheduler->runUpdates(static_cast<float>(dt));
    _scheduler->runTimers(dt);
    runPhase(static_cast<int>(Phase::BeforeVisit));
    visit();
    runPhase(static_cast<int>(Phase::AfterRender));
    PoolManager::drain();
    runPhase(static_cast<int>(Phase::StepEnd));
    _inStep = false;
    // Comes after _inStep is cleared and the pool is drained, when nothing in the step uses the
    // scene any more.
    if (_endPending) finishEnd();
}

void Director::visit() {
    _drawList.clear();
    if (_runningScene) _runningScene->visit(_drawList, AffineTransform::identity());
    if (_view) _view->render(_drawList);
}

int Director::addFrameHook(Phase phase, Hook hook) { return addHook(static_cast<int>(phase), std::move(hook)); }
int Director::addEndHook(Hook hook) { return addHook(kEndHook, std::move(hook)); }
int Director::addEndingHook(Hook hook) { return addHook(kEndingHook, std::move(hook)); }
int Director::addResetHook(Hook hook) { return addHook(kResetHook, std::move(hook)); }

void Director::removeHook(int id) {
    auto& list = hooks();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const HookEntry& h) { return h.id == id; }), list.end());
}

}  // namespace engine
