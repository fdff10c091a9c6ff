/*
 * Runs node actions: composites divide time among members, timed actions interpolate from a
 * captured start state, instant ones act once, and easing wrappers bend the progress of an inner
 * action. The order of calls is create, startWithTarget, step until isDone, then stop, and
 * composites drive their members the same way. For plain timed actions step turns time into
 * progress and hands it to update, which changes the node. _target doubles as the running flag:
 * stop clears it, and composites check it after stepping a member, because a callback may have
 * stopped them meanwhile.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/scene/Node.h"

namespace engine {
namespace {
// Seconds by which an action may complete early, so that rounding in summed frame times does not
// cost an extra frame. Cycles up to this length also count as zero length.
constexpr double kTolerance = 1e-6;

template <class T, class... Args>
T* make(Args&&... args) {
    return createAndInit<T>(std::forward<Args>(args)...);
}

// Drops null entries, so a list written in code may contain optional members.
Vector<FiniteTimeAction*> listOf(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* a : actions)
        if (a) list.pushBack(a);
    return list;
}

// Members hold run state such as elapsed time and target, so a cloned composite needs its own
// copies instead of sharing them.
Vector<FiniteTimeAction*> cloneAll(const Vector<FiniteTimeAction*>& actions) {
    Vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions) copies.pushBack(a->clone());
    return copies;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

uint8_t clamp8(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

// Steps `inner` by dt; after each finished cycle restarts it and carries the leftover on, until `limit` cycles are
// done (finished = true) or the time is used. Cycles of (nearly) zero length run once per call.
double runCycles(const Action& owner, FiniteTimeAction* inner, double dt, unsigned& count, unsigned limit,
                 bool& finished) {
    // Example with an inner action of 0.5 s, dt 1.2 and limit 2: the first cycle leaves 0.7, the
    // second leaves 0.2, and 0.2 is returned with finished set.
    double remaining = dt;
    for (;;) {
        double left = inner->step(remaining);
        // The inner step may run a callback that stops the owner. Going on would restart the inner
        // action on a null target.
        if (!owner.isRunning() || !inner->isDone()) return 0;
        inner->stop();
        if (++count >= limit) {
            finished = true;
            return left;
        }
        // The restart happens even with no time left, so the next cycle captures the node's state
        // as this one left it.
        inner->startWithTarget(owner.getTarget());
        // A cycle of zero length uses up no time, so without this exit the loop would spin until
        // limit, which for RepeatForever is UINT_MAX.
        if (inner->getDurationExact() <= kTolerance || left <= 0) return 0;
        remaining = left;
    }
}
}  // namespace

// --- base ---
void Action::startWithTarget(Node* target) {
    _target = target;
    _done = false;
}

void Action::stop() { _target = nullptr; }

// A negative duration becomes 0, which makes the action finish at its first step.
bool ActionInterval::initWithDuration(double duration) {
    _duration = std::max(0.0, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
}

double ActionInterval::step(double dt) {
    _elapsed += dt;
    // A zero duration always takes this branch for dt >= 0, so the division below never sees 0.
    if (_elapsed >= _duration - kTolerance) {
        _done = true;
        update(1.0f);
        // Completion may come up to the tolerance early, when the difference is slightly negative;
        // the leftover must not be.
        return std::max(0.0, _elapsed - _duration);
    }
    update(static_cast<float>(_elapsed / _duration));
    return 0;
}

double ActionInstant::step(double dt) {
    _done = true;
    update(1.0f);
    return dt;
}

// --- composites ---
double ActionComposite::step(double dt) {
    _elapsed += dt;
    return advance(dt);
}

// Turns progress into a point in time and steps by the distance to it. With duration 2, elapsed
// 0.5 and t 0.5 the target time is 1, so members advance by 0.5. A curve that moves backwards has
// no effect here, because members cannot be rewound.
void ActionComposite::update(float t) {
    double delta = t * _duration - _elapsed;
    if (delta > 0 && !_done) step(delta);
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) { return make<Sequence>(listOf(actions)); }
Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) { return make<Sequence>(actions); }

bool Sequence::init(const Vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        _actions.pushBack(a);
        total += a->getDurationExact();
    }
    return initWithDuration(total);
}

Sequence* Sequence::clone() const { return make<Sequence>(cloneAll(_actions)); }

// Starts no member yet. advance starts each one when its turn comes, so a MoveTo after a MoveBy
// begins where the MoveBy ended.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _index = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only the current member can be running: earlier ones were stopped when they finished and
    // later ones have not started.
    if (_currentStarted && _index < _actions.size()) _actions[_index]->stop();
    _currentStarted = false;
    Action::stop();
}

// With members of 0.3 s and 0.5 s and dt 0.4, the first returns 0.1 and the second is started and
// stepped by that 0.1 in the same call. A member is stepped even when 0 remains, so a callback
// placed after a move fires in the frame that ends the move. An empty sequence finishes at once
// and returns the whole dt.
double Sequence::advance(double dt) {
    double remaining = dt;
    Node* target = _target;
    while (_index < _actions.size()) {
        FiniteTimeAction* member = _actions[_index];
        if (!_currentStarted) {
            member->startWithTarget(target);
            _currentStarted = true;
        }
        double left = member->step(remaining);
        if (!_target) return 0;  // stopped from a callback
        if (!member->isDone()) return 0;
        // The member is stopped and the index moved on before the next one starts, so stop never
        // reaches a finished member.
        member->stop();
        _currentStarted = false;
        ++_index;
        remaining = left;
    }
    _done = true;
    return remaining;
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) { return make<Spawn>(listOf(actions)); }
Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) { return make<Spawn>(actions); }

bool Spawn::init(const Vector<FiniteTimeAction*>& actions) {
    double longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        _actions.pushBack(a);
        longest = std::max(longest, a->getDurationExact());
    }
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const { return make<Spawn>(cloneAll(_actions)); }

// Members start together and therefore capture the same start state.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (FiniteTimeAction* a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (FiniteTimeAction* a : _actions)
        if (a->isRunning()) a->stop();
    Action::stop();
}

double Spawn::advance(double dt) {
    bool all = true;
    for (FiniteTimeAction* a : _actions) {
        // Members that finished in an earlier step were stopped and have no target any more;
        // stepping them again would make their update use a null target.
        if (!a->isRunning()) continue;
        a->step(dt);
        if (!_target) return 0;
        if (a->isDone())
            a->stop();
        else
            all = false;
    }
    if (!all) return 0;
    _done = true;
    // The leftover is measured against the longest member: with members of 1 s and 2 s and 2.5 s
    // elapsed it is 0.5.
    return std::max(0.0, _elapsed - _duration);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return make<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    // Holds a reference until the destructor releases it. The null check there covers an object
    // whose init failed.
    action->retain();
    _inner = action;
    _times = times;
    return initWithDuration(action->getDurationExact() * times);
}

Repeat::~Repeat() {
    if (_inner) _inner->release();
}

Repeat* Repeat::clone() const { return make<Repeat>(_inner->clone(), _times); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _count = 0;
    // With zero repetitions the inner action is never started; advance then finishes at once and
    // passes the whole dt on.
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    // After the last cycle runCycles has already stopped the inner action, hence the check.
    if (_inner->isRunning()) _inner->stop();
    Action::stop();
}

double Repeat::advance(double dt) {
    if (_times == 0) {
        _done = true;
        return dt;
    }
    bool finished = false;
    double left = runCycles(*this, _inner, dt, _count, _times, finished);
    if (finished) _done = true;
    return left;
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return make<RepeatForever>(action); }

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) return false;
    action->retain();
    _inner = action;
    // The infinite length carries over into the total of an enclosing Sequence or Spawn.
    return initWithDuration(std::numeric_limits<double>::infinity());
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

RepeatForever* RepeatForever::clone() const { return make<RepeatForever>(_inner->clone()); }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_inner->isRunning()) _inner->stop();
    Action::stop();
}

// Replaces the elapsed-time logic of ActionInterval, which would divide by the infinite duration.
// The cycle count is local because no total is needed, and no time is ever left over for a
// following member.
double RepeatForever::step(double dt) {
    unsigned cycles = 0;
    bool finished = false;
    runCycles(*this, _inner, dt, cycles, UINT_MAX, finished);
    return 0;
}

// --- timed ---
MoveTo* MoveTo::create(float duration, const Vec2& position) { return make<MoveTo>(duration, position); }
bool MoveTo::init(float duration, const Vec2& position) {
    _end = position;
    return initWithDuration(duration);
}
MoveTo* MoveTo::clone() const { return create(getDuration(), _end); }
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
    _delta = _end - _start;
}
// At t == 1 the exact end position is used, so rounding in start plus delta cannot leave the node
// slightly off.
void MoveTo::update(float t) { _target->setPosition(t == 1 ? _end : _start + _delta * t); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return make<MoveBy>(duration, delta); }
bool MoveBy::init(float duration, const Vec2& delta) {
    _delta = delta;
    return initWithDuration(duration);
}
MoveBy* MoveBy::clone() const { return create(getDuration(), _delta); }
// Only the start is captured; the offset is fixed. Under Repeat each cycle therefore continues
// from where the previous one ended.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}
void MoveBy::update(float t) { _target->setPosition(_start + _delta * t); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) { return make<ScaleTo>(duration, scaleX, scaleY); }
bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    _endX = scaleX;
    _endY = scaleY;
    return initWithDuration(duration);
}
ScaleTo* ScaleTo::clone() const { return create(getDuration(), _endX, _endY); }
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (t == 1)  // the last step lands exactly; eased overshoot (t > 1) interpolates on
        _target->setScale(_endX, _endY);
    else
        _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
}

// The inherited init stores the factors as end scales, which are only placeholders until
// startWithTarget computes the real ones. The factors are kept separately so that clone and later
// restarts still have them.
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ScaleBy* a = make<ScaleBy>(duration, scaleX, scaleY);
    if (a) {
        a->_factorX = scaleX;
        a->_factorY = scaleY;
    }
    return a;
}
ScaleBy* ScaleBy::clone() const { return create(getDuration(), _factorX, _factorY); }
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // A start scale of 2 and a factor of 1.5 give an end of 3. Repeated with factor 2, a scale of
    // 1 becomes 2, then 4.
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

RotateTo* RotateTo::create(float duration, float degrees) { return make<RotateTo>(duration, degrees); }
bool RotateTo::init(float duration, float degrees) {
    _end = degrees;
    return initWithDuration(duration);
}
RotateTo* RotateTo::clone() const { return create(getDuration(), _end); }
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // fmod keeps the sign and leaves a difference between -360 and 360, so one correction is
    // enough to reach -180 to 180. From 350 to 10 the difference is -340, which becomes +20.
    _delta = std::fmod(_end - _start, 360.0f);
    if (_delta > 180) _delta -= 360;
    if (_delta < -180) _delta += 360;
}
// The last step sets the requested angle itself: in the turn from 350 to 10 the interpolation
// approaches 370, then the node ends at 10.
void RotateTo::update(float t) { _target->setRotation(t == 1 ? _end : _start + _delta * t); }

RotateBy* RotateBy::create(float duration, float degrees) { return make<RotateBy>(duration, degrees); }
bool RotateBy::init(float duration, float degrees) {
    _delta = degrees;
    return initWithDuration(duration);
}
RotateBy* RotateBy::clone() const { return create(getDuration(), _delta); }
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}
void RotateBy::update(float t) { _target->setRotation(_start + _delta * t); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return make<FadeTo>(duration, opacity); }
bool FadeTo::init(float duration, uint8_t opacity) {
    _end = opacity;
    return initWithDuration(duration);
}
FadeTo* FadeTo::clone() const { return create(getDuration(), _end); }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getOpacity();
}
// An eased t beyond 1 can push the value outside 0 to 255, which clamp8 catches.
void FadeTo::update(float t) { _target->setOpacity(clamp8(_start + (double(_end) - _start) * t)); }

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) { return make<TintTo>(duration, r, g, b); }
bool TintTo::init(float duration, uint8_t r, uint8_t g, uint8_t b) {
    _end = Color3B(r, g, b);
    return initWithDuration(duration);
}
TintTo* TintTo::clone() const { return create(getDuration(), _end.r, _end.g, _end.b); }
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
}
// Mixes each channel separately from the captured start colour, not from the current one, so
// rounding does not build up over frames.
void TintTo::update(float t) {
    auto mix = [t](uint8_t a, uint8_t b) { return clamp8(a + (double(b) - a) * t); };
    _target->setColor({mix(_start.r, _end.r), mix(_start.g, _end.g), mix(_start.b, _end.b)});
}

// The offsets are signed 16-bit values so that a channel can also be darkened.
TintBy* TintBy::create(float duration, int16_t r, int16_t g, int16_t b) { return make<TintBy>(duration, r, g, b); }
bool TintBy::init(float duration, int16_t r, int16_t g, int16_t b) {
    _dr = r;
    _dg = g;
    _db = b;
    return initWithDuration(duration);
}
TintBy* TintBy::clone() const { return create(getDuration(), _dr, _dg, _db); }
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
}
// Channels stop at the limits: a start of 200 with an offset of 100 ends at 255.
void TintBy::update(float t) {
    _target->setColor(
        {clamp8(_start.r + _dr * double(t)), clamp8(_start.g + _dg * double(t)), clamp8(_start.b + _db * double(t))});
}

// Inherits the empty update, so it only lets time pass.
DelayTime* DelayTime::create(float duration) { return make<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(getDuration()); }

// --- instant ---
CallFunc* CallFunc::create(const std::function<void()>& fn) { return make<CallFunc>(fn); }
bool CallFunc::init(const std::function<void()>& fn) {
    _fn = fn;
    return true;
}
CallFunc* CallFunc::clone() const { return create(_fn); }
void CallFunc::update(float) {
    if (_fn) _fn();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& fn) { return make<CallFuncN>(fn); }
bool CallFuncN::init(const std::function<void(Node*)>& fn) {
    _fn = fn;
    return true;
}
CallFuncN* CallFuncN::clone() const { return create(_fn); }
// The callback gets the node because step calls update while _target is still set; stop clears it
// later.
void CallFuncN::update(float) {
    if (_fn) _fn(_target);
}

void ShowEffect::apply(Node* target) { target->setVisible(true); }
void HideEffect::apply(Node* target) { target->setVisible(false); }
void RemoveSelfEffect::apply(Node* target) { target->removeFromParentAndCleanup(true); }

// --- easing ---
bool ActionEase::initWithAction(ActionInterval* action, float rate) {
    if (!action) return false;
    action->retain();
    _inner = action;
    _rate = rate;
    return initWithDuration(action->getDurationExact());
}

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

// The inner action captures its start state here. Afterwards only its update is called from this
// class, never its step, so time is counted by the wrapper alone.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_inner->isRunning()) _inner->stop();
    Action::stop();
}

// At the end the curve is bypassed and exactly 1 is passed, so checks such as t == 1 in MoveTo
// hold whatever rounding the curve has.
void ActionEase::update(float t) { _inner->update(t >= 1 ? 1.0f : ease(t)); }

namespace {
constexpr float kPi = static_cast<float>(M_PI);
}  // namespace

// These curves do not read _rate, so a fixed 1 is passed.
#define ENGINE_EASE_CREATE(Name) \
    Name* Name::create(ActionInterval* action) { return makeEase<Name>(action, 1); }
#define ENGINE_EASE_CREATE_RATE(Name) \
    Name* Name::create(ActionInterval* action, float rate) { return makeEase<Name>(action, rate); }
ENGINE_EASE_CREATE_RATE(EaseIn)
ENGINE_EASE_CREATE_RATE(EaseOut)
ENGINE_EASE_CREATE_RATE(EaseInOut)
ENGINE_EASE_CREATE(EaseSineIn)
ENGINE_EASE_CREATE(EaseSineOut)
ENGINE_EASE_CREATE(EaseSineInOut)
ENGINE_EASE_CREATE(EaseBackOut)
#undef ENGINE_EASE_CREATE
#undef ENGINE_EASE_CREATE_RATE

float EaseIn::ease(float t) const { return std::pow(t, _rate); }
// The inverse curve of EaseIn: at t 0.5 and rate 2 EaseIn gives 0.25, while this gives about 0.71.
float EaseOut::ease(float t) const { return std::pow(t, 1 / _rate); }
// Two mirrored halves that meet at 0.5. With rate 2, t 0.25 gives 0.125 and t 0.75 gives 0.875.
float EaseInOut::ease(float t) const {
    t *= 2;
    return t < 1 ? 0.5f * std::pow(t, _rate) : 1 - 0.5f * std::pow(2 - t, _rate);
}
float EaseSineIn::ease(float t) const { return 1 - std::cos(t * kPi / 2); }
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1); }
// Runs past the goal and comes back: t 0.5 already gives about 1.09, while 0 and 1 map to about 0
// and 1. Position, scale and rotation follow beyond their end values for a while.
float EaseBackOut::ease(float t) const {
    const float overshoot = 1.70158f;
    t -= 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}

}  // namespace engine
