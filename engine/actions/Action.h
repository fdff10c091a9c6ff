#pragma once
// Actions: timed and instant changes of a node, stepped once per frame by the ActionManager.
//
// An action's start state is captured when it starts: a top-level action at the first frame step after
// runAction, a sequence member when the sequence reaches it. step(dt) returns the time left over once the action
// completes within dt (sequences and repeats carry it into the next member or cycle).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <new>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    // An unstarted deep copy.
    virtual Action* clone() const = 0;
    virtual bool isDone() const { return _done; }
    // Resets elapsed time and captures the start state.
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by dt; returns the unused time when the action finished in this step, else 0.
    virtual double step(double dt) = 0;
    // Applies progress t in [0, 1] (easing may go slightly beyond).
    virtual void update(float t) {}

    Node* getTarget() const { return _target; }
    // Owner node while it runs (started, not yet stopped or finished).
    bool isRunning() const { return _target != nullptr; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    // Bookkeeping of the ActionManager: the frame step in which the action was handed to a node.
    uint64_t addedStep = 0;
    // Running number of the handing-over, across all nodes (ActionManager::nextSequence).
    uint64_t addedSequence = 0;
    bool awaitingStart = false;

protected:
    friend class ActionManager;
    Node* _target = nullptr;
    bool _done = false;
    int _tag = -1;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return static_cast<float>(_duration); }
    double getDurationExact() const { return _duration; }
    FiniteTimeAction* clone() const override = 0;

protected:
    double _duration = 0;
};

// A timed action driven by update(elapsed / duration); completes at elapsed >= duration - 1e-6 with t = 1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    double getElapsed() const { return _elapsed; }
    ActionInterval* clone() const override = 0;

protected:
    bool initWithDuration(double duration);
    double _elapsed = 0;
};

// Runs once at its first step and passes the whole dt on.
class ActionInstant : public FiniteTimeAction {
public:
    double step(double dt) override;
    ActionInstant* clone() const override = 0;
};

// --- composites ---
// Composites advance their members by time, carrying a finished member's leftover to the next member or cycle in
// the same step. Eased, they seek forward to the eased time.
class ActionComposite : public ActionInterval {
public:
    double step(double dt) override;
    void update(float t) override;

protected:
    virtual double advance(double dt) = 0;
};

class Sequence : public ActionComposite {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    bool init(const Vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    double advance(double dt) override;

private:
    Vector<FiniteTimeAction*> _actions;
    std::size_t _index = 0;
    bool _currentStarted = false;
};

// Members in parallel; as long as the longest.
class Spawn : public ActionComposite {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    bool init(const Vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    double advance(double dt) override;

private:
    Vector<FiniteTimeAction*> _actions;
};

// A cycle of (nearly) zero duration runs once per frame step.
class Repeat : public ActionComposite {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    FiniteTimeAction* getInnerAction() const { return _inner; }
    ~Repeat() override;

protected:
    double advance(double dt) override;

private:
    FiniteTimeAction* _inner = nullptr;
    unsigned _times = 0, _count = 0;
};

// Never done; may end a sequence. Its duration is infinite.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    bool isDone() const override { return false; }
    FiniteTimeAction* getInnerAction() const { return _inner; }
    ~RepeatForever() override;

private:
    FiniteTimeAction* _inner = nullptr;
};

// --- timed ---
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _end, _start, _delta;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 _delta, _start;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _endX = 1, _endY = 1, _startX = 1, _startY = 1;
};

// Scales to start × factor.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

private:
    float _factorX = 1, _factorY = 1;
};

// Turns the shorter way to the angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _end = 0, _start = 0, _delta = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _delta = 0, _start = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    uint8_t _end = 255, _start = 255;
};

class FadeIn {
public:
    static FadeTo* create(float duration) { return FadeTo::create(duration, 255); }
};
class FadeOut {
public:
    static FadeTo* create(float duration) { return FadeTo::create(duration, 0); }
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, uint8_t r, uint8_t g, uint8_t b);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B _end, _start;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t r, int16_t g, int16_t b);
    bool init(float duration, int16_t r, int16_t g, int16_t b);
    TintBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    int16_t _dr = 0, _dg = 0, _db = 0;
    Color3B _start;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override;
};

// --- instant ---
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& fn);
    bool init(const std::function<void()>& fn);
    CallFunc* clone() const override;
    void update(float t) override;

private:
    std::function<void()> _fn;
};

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& fn);
    bool init(const std::function<void(Node*)>& fn);
    CallFuncN* clone() const override;
    void update(float t) override;

private:
    std::function<void(Node*)> _fn;
};

// An instant action with one fixed effect on its target.
template <class Effect>
class InstantEffect : public ActionInstant {
public:
    static InstantEffect* create() { return createAndInit<InstantEffect>(); }
    bool init() { return true; }
    InstantEffect* clone() const override { return create(); }
    void update(float) override { Effect::apply(_target); }
};
struct ShowEffect {
    static void apply(Node* target);
};
struct HideEffect {
    static void apply(Node* target);
};
// Removes the target from its parent with cleanup.
struct RemoveSelfEffect {
    static void apply(Node* target);
};
using Show = InstantEffect<ShowEffect>;
using Hide = InstantEffect<HideEffect>;
using RemoveSelf = InstantEffect<RemoveSelfEffect>;

// --- easing: reshapes the inner action's time curve ---
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner; }
    ~ActionEase() override;

    bool initWithAction(ActionInterval* action, float rate = 1);

protected:
    virtual float ease(float t) const = 0;
    template <class T>
    static T* makeEase(ActionInterval* action, float rate) {
        T* ease = new (std::nothrow) T();
        if (ease && ease->initWithAction(action, rate)) {
            ease->autorelease();
            return ease;
        }
        delete ease;
        return nullptr;
    }
    template <class T>
    T* cloneAs() const {
        return makeEase<T>(_inner->clone(), _rate);
    }
    ActionInterval* _inner = nullptr;
    float _rate = 1;
};

#define ENGINE_DECLARE_EASE(Name, ...)                           \
    class Name : public ActionEase {                             \
    public:                                                      \
        static Name* create(ActionInterval* action __VA_ARGS__); \
        Name* clone() const override { return cloneAs<Name>(); } \
                                                                 \
    protected:                                                   \
        float ease(float t) const override;                      \
    };
ENGINE_DECLARE_EASE(EaseIn, , float rate)
ENGINE_DECLARE_EASE(EaseOut, , float rate)
ENGINE_DECLARE_EASE(EaseInOut, , float rate)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseBackOut)
#undef ENGINE_DECLARE_EASE

}  // namespace engine
