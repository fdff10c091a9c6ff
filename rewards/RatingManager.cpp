#include "rewards/RatingManager.h"

#include <string>

#include "data/PropertyManager.h"

namespace {
constexpr int kRatingRow = 1, kRatingColumn = 2;
}

RatingManager* RatingManager::ptrInstance = nullptr;

RatingManager* RatingManager::GetInstance() {
    if (!ptrInstance) ptrInstance = new RatingManager();
    return ptrInstance;
}

void RatingManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

bool RatingManager::Initialize() {
    std::string state;
    bool read = PropertyManager::getInstance()->GetProperty(kRatingRow, kRatingColumn, state);
    _checkRequired = read && state != "1";
    return read;
}
