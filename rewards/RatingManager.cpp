/*
 * Decides when the store-rating prompt is due, from one stored text property. The text written
 * here is "1" after acceptance or "0,<childlevel>," after a showing; a plain "0" is understood
 * too. Initialize derives the flag for the run from it, while IsRatingShow reads the text afresh
 * on each call.
 */
#include "rewards/RatingManager.h"

#include <cstdlib>
#include <string>

#include "data/LocalDBManager.h"
#include "data/PropertyManager.h"
#include "data/StoredNumber.h"

namespace {
constexpr int kRatingRow = 1, kRatingColumn = 2;
}

RatingManager* RatingManager::ptrInstance = nullptr;

RatingManager* RatingManager::GetInstance() {
    if (!ptrInstance) ptrInstance = new RatingManager();
    return ptrInstance;
}

// Clearing the pointer lets the next GetInstance build a new manager, whose flag stays false until
// Initialize runs.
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

bool RatingManager::IsRatingShowLevel(int childlevel) {
    // Only exact matches count: 700 and 900 are not listed, and nothing past 6000 is.
    static const int kMilestones[] = {20,   40,   60,   80,   100,  200,  300,  400,  500,  600,  800, 1000,
                                      1250, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500, 6000};
    for (int milestone : kMilestones)
        if (milestone == childlevel) return true;
    return false;
}

bool RatingManager::IsRatingShow() {
    std::string state;
    if (!PropertyManager::getInstance()->GetProperty(kRatingRow, kRatingColumn, state)) return false;
    if (state == "1") return false;
    int level = 0, sublevel = 0, childlevel = 0;
    if (!LocalDBManager::getInstance()->getCurrentLevelSublevel(level, sublevel, childlevel)) return false;
    if (!IsRatingShowLevel(childlevel)) return false;
    // A plain "0" remembers no childlevel, so the milestone alone decides.
    if (state == "0") return true;
    std::size_t first = state.find(',');
    if (first == std::string::npos) return false;
    std::size_t second = state.find(',', first + 1);
    if (second == std::string::npos) return false;
    // The number between the two commas: "0,40," gives "40", so the prompt stays away at 40 and is
    // due again at 60.
    std::string shownAt = state.substr(first + 1, second - first - 1);
    if (shownAt.empty()) return false;
    return ReadStoredNumber(shownAt) != childlevel;
}

void RatingManager::RatingShownForLevel() {
    int level = 0, sublevel = 0, childlevel = 0;
    // Childlevel 0 is no milestone, so the resulting "0,0," holds back no later prompt.
    if (!LocalDBManager::getInstance()->getCurrentLevelSublevel(level, sublevel, childlevel)) childlevel = 0;
    std::string state = "0," + std::to_string(childlevel) + ",";
    PropertyManager::getInstance()->SetProperty(kRatingRow, kRatingColumn, state);
}

void RatingManager::SetRatingDone() {
    std::string accepted = "1";
    PropertyManager::getInstance()->SetProperty(kRatingRow, kRatingColumn, accepted);
    _checkRequired = false;
}
