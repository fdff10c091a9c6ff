/*
 * Creates the bus on first use and, when the outermost firing ends, removes emptied slots and
 * destroys the handlers retired during it.
 */
#include "core/EventManager.h"

#include <algorithm>

EventManager* EventManager::eventManager = nullptr;

EventManager& EventManager::bus() {
    if (!eventManager) eventManager = new EventManager();
    return *eventManager;
}

void EventManager::compact() {
    for (auto& entry : _handlers) {
        auto& list = entry.second;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
    _retired.clear();
    _compactPending = false;
}
