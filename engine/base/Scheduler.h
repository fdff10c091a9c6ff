#pragma once
// Timers, per-frame updates and the main-thread queue.
//
// Timing rules: a timer first fires at `delay` when > 0, else at `interval`, then every interval, repeat + 1
// times in all; one timer per (owner, key): arming it again restarts it. A timer armed during frame step N is
// first advanced in step N + 1 (armed between steps: the next step, with its full dt). A timer completes when
// elapsed >= target - 1e-6; the surplus is kept when below the interval, else dropped. Due timers fire in arming
// order, at most once per step. Timers of a node that is not running are paused (no time accrues).
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;

    // Arms (or re-arms) the timer (owner, key). `node`, when given, pauses it while the node is not running.
    void schedule(const Callback& callback, const void* owner, const std::string& key, float interval, unsigned repeat,
                  float delay, Node* node = nullptr);
    void unschedule(const void* owner, const std::string& key);
    void unscheduleAllForTarget(const void* owner);
    bool isScheduled(const void* owner, const std::string& key) const;
    // Timers are numbered in arming order (a re-arming takes a new number): the number the next arming will
    // get, and the removal of the owner's timers armed from `sequence` on. Per-frame updates are not touched.
    uint64_t nextSequence() const { return _nextSeq; }
    void unscheduleArmedSince(const void* owner, uint64_t sequence);

    // A per-frame update: priority ascending, then registration order. One per owner.
    void scheduleUpdate(const Callback& callback, const void* owner, int priority, Node* node = nullptr);
    void unscheduleUpdate(const void* owner);
    bool isUpdateScheduled(const void* owner) const;

    // Any thread. Runs `fn` on the main thread at the start of the next frame step, in arrival order.
    // The queue is process-wide, so other threads never need to reach a Director that may be going away;
    // see engine::performFunctionInMainThread.
    void performFunctionInMainThread(std::function<void()> fn);

    // --- frame step (Director) ---
    void runQueuedFunctions();
    void runUpdates(float dt);
    void runTimers(double dt);
    // Drops timers, updates and queued functions.
    void clear();
    std::size_t timerCount() const { return _timers.size(); }

    // Turns a member-function selector into a key distinct from every string key.
    template <class Selector>
    static std::string selectorKey(Selector selector) {
        std::string key(1 + sizeof(selector), '\x01');
        std::memcpy(&key[1], &selector, sizeof(selector));
        return key;
    }

private:
    struct Timer {
        std::shared_ptr<const Callback> callback;
        const void* owner;
        std::string key;
        Node* node;
        double interval, delay, elapsed = 0;
        double sinceFiring = 0;  // the callback's argument: time since arming or the previous firing
        unsigned repeat;
        unsigned fired = 0;
        uint64_t armedStep;
    };
    struct Update {
        std::shared_ptr<const Callback> callback;
        const void* owner;
        Node* node;
        uint64_t armedStep;
    };
    struct KeyHash {
        std::size_t operator()(const std::pair<const void*, std::string>& k) const {
            return std::hash<const void*>()(k.first) ^ (std::hash<std::string>()(k.second) * 31);
        }
    };
    uint64_t currentStep() const;

    uint64_t _nextSeq = 1;
    std::map<uint64_t, Timer> _timers;  // by arming order
    std::unordered_map<std::pair<const void*, std::string>, uint64_t, KeyHash> _timerIndex;
    std::unordered_map<const void*, std::vector<uint64_t>> _timersByOwner;
    std::map<std::pair<int, uint64_t>, Update> _updates;  // by (priority, registration)
    std::unordered_map<const void*, std::pair<int, uint64_t>> _updateIndex;

};

// Any thread, with or without a Director: queues `fn` for the start of the next frame step.
// Functions still queued when the Director ends are dropped.
void performFunctionInMainThread(std::function<void()> fn);

}  // namespace engine
