#include "minigames/GuessBirdManager.h"

GuessBirdManager* GuessBirdManager::ptrInstance = nullptr;

GuessBirdManager* GuessBirdManager::getInstance() {
    if (!ptrInstance) ptrInstance = new GuessBirdManager();
    return ptrInstance;
}

void GuessBirdManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}
