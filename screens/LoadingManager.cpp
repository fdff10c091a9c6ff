/*
 * Creates the shared loading state on first request; after destroyInstance the next request starts
 * idle again.
 */
#include "screens/LoadingManager.h"

LoadingManager* LoadingManager::ptrInstance = nullptr;

LoadingManager* LoadingManager::GetInstance() {
    if (!ptrInstance) ptrInstance = new LoadingManager();
    return ptrInstance;
}

void LoadingManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}
