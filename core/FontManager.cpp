/*
 * Keeps one lazily created font manager, which can be destroyed and created anew.
 */
#include "core/FontManager.h"

FontManager* FontManager::ptrInstance = nullptr;

FontManager* FontManager::getInstance() {
    if (!ptrInstance) ptrInstance = new FontManager();
    return ptrInstance;
}

void FontManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}
