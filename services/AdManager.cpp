#include "services/AdManager.h"

#include "engine/base/Clock.h"

AdManager* AdManager::ptrInstance = nullptr;

AdManager* AdManager::getInstance() {
    if (!ptrInstance) ptrInstance = new AdManager();
    return ptrInstance;
}

void AdManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void AdManager::Initialize() { _rewardStamp = engine::clock().nowSeconds(); }
