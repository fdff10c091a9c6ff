/*
 * Runs timers and per-frame updates from ordered maps, and functions posted by any thread from a
 * process-wide queue. Each entry is stamped with the frame step in which it was armed, and a pass
 * skips entries stamped with its own step. _timers, _timerIndex and _timersByOwner must change
 * together, as must _updates and _updateIndex. Callbacks may add or remove entries during a pass.
 * Only the queue is locked, so the maps must stay on one thread.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Ten steps of 0.1 add up to 0.9999999999999999; without this slack a one-second timer would fire
// on the eleventh step.
constexpr double kTolerance = 1e-6;

bool paused(const Node* node) { return node && !node->isRunning(); }

// Process-wide and never destroyed: threads post without touching the Director or Scheduler objects.
struct MainQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> functions;
};
MainQueue& mainQueue() {
    static auto* queue = new MainQueue();
    return *queue;
}
}  // namespace

void performFunctionInMainThread(std::function<void()> fn) {
    MainQueue& queue = mainQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.functions.push_back(std::move(fn));
}

uint64_t Scheduler::currentStep() const {
    // Without a Director the step is 0, so an entry armed then becomes due for advancing in the
    // first pass whose step is above 0.
    Director* director = Director::existingInstance();
    return director ? director->getTotalFrames() : 0;
}

void Scheduler::schedule(const Callback& callback, const void* owner, const std::string& key, float interval,
                         unsigned repeat, float delay, Node* node) {
    unschedule(owner, key);
    uint64_t seq = _nextSeq++;
    Timer timer{std::make_shared<const Callback>(callback),
                owner,
                key,
                node,
                std::max(0.0, double(interval)),
                std::max(0.0, double(delay)),
                0,
                0,
                repeat,
                0,
                currentStep()};
    _timers.emplace(seq, std::move(timer));
    _timerIndex[{owner, key}] = seq;
    _timersByOwner[owner].push_back(seq);
}

void Scheduler::unschedule(const void* owner, const std::string& key) {
    auto it = _timerIndex.find({owner, key});
    if (it == _timerIndex.end()) return;
    uint64_t seq = it->second;
    _timerIndex.erase(it);
    _timers.erase(seq);
    auto byOwner = _timersByOwner.find(owner);
    if (byOwner != _timersByOwner.end()) {
        auto& seqs = byOwner->second;
        seqs.erase(std::remove(seqs.begin(), seqs.end(), seq), seqs.end());
        if (seqs.empty()) _timersByOwner.erase(byOwner);
    }
}

void Scheduler::unscheduleAllForTarget(const void* owner) {
    auto byOwner = _timersByOwner.find(owner);
    if (byOwner == _timersByOwner.end()) return;
    std::vector<uint64_t> seqs;
    // The list is detached before the loop, so nothing that happens while timers are destroyed can
    // change the vector being walked.
    seqs.swap(byOwner->second);
    _timersByOwner.erase(byOwner);
    for (uint64_t seq : seqs) {
        auto it = _timers.find(seq);
        if (it == _timers.end()) continue;
        _timerIndex.erase({owner, it->second.key});
        _timers.erase(it);
    }
}

void Scheduler::unscheduleArmedSince(const void* owner, uint64_t sequence) {
    auto byOwner = _timersByOwner.find(owner);
    if (byOwner == _timersByOwner.end()) return;
    // Keys are gathered first because unschedule edits the very vector walked here. With sequence
    // 7, an owner's timers 5, 7 and 9 lose 7 and 9.
    std::vector<std::string> keys;
    for (uint64_t seq : byOwner->second) {
        auto it = _timers.find(seq);
        if (seq >= sequence && it != _timers.end()) keys.push_back(it->second.key);
    }
    for (const std::string& key : keys) unschedule(owner, key);
}

bool Scheduler::isScheduled(const void* owner, const std::string& key) const {
    return _timerIndex.count({owner, key}) != 0;
}

void Scheduler::scheduleUpdate(const Callback& callback, const void* owner, int priority, Node* node) {
    unscheduleUpdate(owner);
    // The pair sorts by priority and then by number, so registering again moves an owner behind
    // others of equal priority.
    std::pair<int, uint64_t> slot{priority, _nextSeq++};
    _updates.emplace(slot, Update{std::make_shared<const Callback>(callback), owner, node, currentStep()});
    _updateIndex[owner] = slot;
}

void Scheduler::unscheduleUpdate(const void* owner) {
    auto it = _updateIndex.find(owner);
    if (it == _updateIndex.end()) return;
    _updates.erase(it->second);
    _updateIndex.erase(it);
}

bool Scheduler::isUpdateScheduled(const void* owner) const { return _updateIndex.count(owner) != 0; }

void Scheduler::performFunctionInMainThread(std::function<void()> fn) { engine::performFunctionInMainThread(std::move(fn)); }

void Scheduler::runQueuedFunctions() {
    std::vector<std::function<void()>> batch;
    {
        MainQueue& queue = mainQueue();
        std::lock_guard<std::mutex> lock(queue.mutex);
        // Functions run after the lock is released, so they may post again without deadlock; what
        // they post waits for the next call.
        batch.swap(queue.functions);
    }
    for (auto& fn : batch)
        if (fn) fn();
}

void Scheduler::runUpdates(float dt) {
    const uint64_t step = currentStep();
    // Walk by key so that updates added or removed by callbacks are handled without dangling iterators.
    auto it = _updates.begin();
    while (it != _updates.end()) {
        const auto slot = it->first;
        const Update& u = it->second;
        if (u.armedStep < step && !paused(u.node)) {
            auto callback = u.callback;
            (*callback)(dt);
        }
        // Finds the next key even if the callback removed this entry; one added with a later key
        // is reached but skipped by its step stamp.
        it = _updates.upper_bound(slot);
    }
}

void Scheduler::runTimers(double dt) {
    const uint64_t step = currentStep();
    auto it = _timers.begin();
    while (it != _timers.end()) {
        const uint64_t seq = it->first;
        Timer& t = it->second;
        if (t.armedStep < step && !paused(t.node)) {
            t.elapsed += dt;
            t.sinceFiring += dt;
            // The delay replaces the interval for the first firing only: delay 0.5 and interval
            // 0.2 give targets 0.5, 0.2, 0.2.
            const double target = (t.fired == 0 && t.delay > 0) ? t.delay : t.interval;
            if (t.elapsed >= target - kTolerance) {
                // A kept surplus counts towards the next firing but not towards its argument, so the
                // arguments add up to the time that passed.
                const float argument = static_cast<float>(t.sinceFiring);
                t.sinceFiring = 0;
                const double surplus = t.elapsed - target;
                // With interval 0.1, elapsed 0.125 carries 0.025 over, while 0.25 leaves 0.15,
                // which is not below the interval and is dropped. An interval of 0 carries nothing
                // and fires once per step.
                t.elapsed = (surplus > 0 && surplus < t.interval) ? surplus : 0;
                ++t.fired;
                // repeat counts the firings after the first: 0 ends the timer at one firing, 2 at
                // three.
                const bool last = t.repeat != REPEAT_FOREVER && t.fired > t.repeat;
                // The callback may cancel this timer and so destroy t. Owner, key and callback are
                // copied out first, and the shared_ptr copy keeps the running function alive.
                const void* owner = t.owner;
                const std::string key = t.key;
                auto callback = t.callback;
                (*callback)(argument);
                // The callback may have re-armed or cancelled the timer; only this very arming ends here.
                if (last) {
                    auto found = _timerIndex.find({owner, key});
                    if (found != _timerIndex.end() && found->second == seq) unschedule(owner, key);
                }
            }
        }
        it = _timers.upper_bound(seq);
    }
}

void Scheduler::clear() {
    // _nextSeq is not reset, so a sequence number taken before a clear cannot match a later
    // arming.
    _timers.clear();
    _timerIndex.clear();
    _timersByOwner.clear();
    _updates.clear();
    _updateIndex.clear();
    // Destroyed outside the lock: a captured object's destructor may post again.
    std::vector<std::function<void()>> dropped;
    {
        MainQueue& queue = mainQueue();
        std::lock_guard<std::mutex> lock(queue.mutex);
        dropped.swap(queue.functions);
    }
}

}  // namespace engine
