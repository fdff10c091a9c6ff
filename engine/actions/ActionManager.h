#pragma once
// Steps every running action once per frame. Nodes step in the order they first received an action, each node's
// actions in the order they were run. A node is retained while it has actions and until its step returns, so a
// node may remove itself from its own CallFunc.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ~ActionManager() override;
    // Refused (logged) when the action already runs on a node.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;
    // Actions are numbered in the order they are handed to nodes: the number the next one will get, and the
    // removal of a target's actions handed over from `sequence` on (those of earlier handings keep running).
    uint64_t nextSequence() const { return _nextSequence; }
    void removeActionsAddedSince(Node* target, uint64_t sequence);

    void update(double dt);
    void clear();

private:
    struct Element {
        Node* target;
        std::vector<Action*> actions;  // retained; nullptr once removed
        std::size_t live = 0;
        bool queued = false;  // in _order
    };
    Element* find(const Node* target) const;
    void removeAt(Element& e, std::size_t index);
    void compact();

    std::unordered_map<const Node*, Element*> _elements;
    std::vector<Element*> _order;
    bool _stepping = false;
    uint64_t _nextSequence = 1;
};

}  // namespace engine
