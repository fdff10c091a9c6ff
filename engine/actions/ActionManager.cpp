/*
 * Keeps a list of actions for each node and advances them once per update. _elements finds a
 * node's Element by pointer, while _order holds the same Elements in stepping order and is what
 * update walks. Removal goes through removeAt, which empties a slot instead of erasing it, so
 * indexes held by running loops stay valid. While _stepping is set, removeAt also leaves emptied
 * Elements in place, and compact drops them and the empty slots once the loops are done.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
uint64_t currentStep() {
    Director* director = Director::existingInstance();
    return director ? director->getTotalFrames() : 0;
}
}  // namespace

ActionManager::~ActionManager() { clear(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _elements.find(target);
    return it == _elements.end() ? nullptr : it->second;
}

// The manager takes its own reference on the action, and one reference on the target for as long
// as its Element has live actions, not one per action.
void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    if (action->isRunning()) {
        logWithTag(LogLevel::Error, "engine", "runAction: the action already runs on a node; run a clone()");
        return;
    }
    Element* e = find(target);
    if (!e) {
        e = new Element{target, {}, 0, false};
        _elements[target] = e;
    }
    if (!e->queued) {
        _order.push_back(e);
        e->queued = true;
    }
    // A zero count means the Element is new or was emptied earlier in the current step. In the
    // second case removeAt has already given up the node reference, so it is taken again here.
    if (e->live == 0) {
        e->target = target;
        target->retain();
    }
    action->retain();
    action->_target = target;
    action->_done = false;
    action->awaitingStart = true;
    // update skips an action until the frame count has passed this stamp: one added at frame 10 is
    // skipped while the step is 10 and first runs at 11.
    action->addedStep = currentStep();
    action->addedSequence = _nextSequence++;
    e->actions.push_back(action);
    ++e->live;
}

// The slot is cleared before stop() runs, so a removal made from inside stop() cannot find the
// same action and release it twice. The node is released last, after the bookkeeping, because that
// may destroy it.
void ActionManager::removeAt(Element& e, std::size_t index) {
    Action* action = e.actions[index];
    e.actions[index] = nullptr;
    action->awaitingStart = false;
    action->stop();
    action->release();
    if (--e.live == 0) {
        Node* target = e.target;
        if (!_stepping) {
            _elements.erase(target);
            _order.erase(std::find(_order.begin(), _order.end(), &e));
            delete &e;
        }
        target->release();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getTarget());
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it != e->actions.end()) removeAt(*e, static_cast<std::size_t>(it - e->actions.begin()));
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    // Outside a step, removing the last action deletes the Element, so the lookup must come before
    // e->actions is read again.
    for (std::size_t i = 0; find(target) == e && i < e->actions.size(); ++i)
        if (e->actions[i]) removeAt(*e, i);
}

// With actions numbered 3, 5 and 6, a sequence of 5 removes the last two and leaves 3 running.
void ActionManager::removeActionsAddedSince(Node* target, uint64_t sequence) {
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; find(target) == e && i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->addedSequence >= sequence) removeAt(*e, i);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            // The Element may be gone after this call, hence the immediate return.
            removeAt(*e, i);
            return;
        }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; find(target) == e && i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) removeAt(*e, i);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Element* e = find(target))
        for (Action* a : e->actions)
            if (a && a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    return e ? e->live : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (Element* e : _order) n += e->live;
    return n;
}

void ActionManager::update(double dt) {
    const uint64_t step = currentStep();
    _stepping = true;
    // Index loops: callbacks may add targets and actions (those wait for the next step) or remove any of them.
    for (std::size_t i = 0; i < _order.size(); ++i) {
        Element* e = _order[i];
        // The count is tested first because an emptied Element no longer holds its node, and the
        // pointer may be stale. Nodes that are not running keep their actions for a later step.
        if (e->live == 0 || !e->target->isRunning()) continue;
        Node* target = e->target;
        target->retain();
        for (std::size_t j = 0; j < e->actions.size() && e->live > 0 && target->isRunning(); ++j) {
            Action* action = e->actions[j];
            if (!action || action->addedStep >= step) continue;
            // This reference keeps the action alive through its own step, even if a callback
            // removes it and the list's reference is dropped.
            action->retain();
            if (action->awaitingStart) {
                action->awaitingStart = false;
                action->startWithTarget(target);
            }
            if (action->getTarget() == target) action->step(dt);
            // A callback may have emptied this slot already, so the action is removed only if it
            // still sits there.
            if (e->actions[j] == action && action->isDone()) removeAt(*e, j);
            action->release();
        }
        target->release();
    }
    _stepping = false;
    compact();
}

void ActionManager::compact() {
    std::vector<Element*> kept;
    kept.reserve(_order.size());
    for (Element* e : _order) {
        if (e->live == 0) {
            _elements.erase(e->target);
            delete e;
            continue;
        }
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
        kept.push_back(e);
    }
    _order.swap(kept);
}

void ActionManager::clear() {
    while (!_order.empty()) {
        Element* e = _order.front();
        auto it = std::find_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; });
        if (it != e->actions.end()) {
            removeAt(*e, static_cast<std::size_t>(it - e->actions.begin()));
        } else {
            _elements.erase(e->target);
            _order.erase(_order.begin());
            delete e;
        }
    }
}

}  // namespace engine
