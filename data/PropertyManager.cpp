/*
 * Passes reads and writes of single settings and of pairs straight to LocalDBManager, whose bool
 * result goes back to the caller. It also converts the ad network states between an array and one
 * text of digits. SetAdNetworksState writes the form that GetAdNetworksState parses, so the two
 * must change together.
 */
#include "data/PropertyManager.h"

#include "data/LocalDBManager.h"

namespace {
const int kAdNetworksRow = 1;
const int kAdNetworksColumn = 1;
}  // namespace

PropertyManager* PropertyManager::ptrInstance = nullptr;

PropertyManager* PropertyManager::getInstance() {
    if (!ptrInstance) ptrInstance = new PropertyManager();
    return ptrInstance;
}

bool PropertyManager::GetProperty(int id, int column, std::string& out) {
    return LocalDBManager::getInstance()->getSettingsState(out, id, column);
}

bool PropertyManager::SetProperty(int id, int column, std::string& text) {
    return LocalDBManager::getInstance()->setSettingsState(text, id, column);
}

bool PropertyManager::GetProperties(int id, int firstColumn, std::string& firstOut, int secondColumn,
                                    std::string& secondOut) {
    return LocalDBManager::getInstance()->getProperties(id, firstColumn, firstOut, secondColumn, secondOut);
}

bool PropertyManager::SetProperties(int id, int firstColumn, std::string& firstText, int secondColumn,
                                    std::string& secondText) {
    return LocalDBManager::getInstance()->setProperties(id, firstColumn, firstText, secondColumn, secondText);
}

bool PropertyManager::GetAdNetworksState(std::array<signed char, 10>& states) {
    std::string text;
    if (!LocalDBManager::getInstance()->getSettingsState(text, kAdNetworksRow, kAdNetworksColumn)) return false;
    // A text that is too short fails before states is touched; characters beyond the tenth are
    // ignored.
    if (text.size() < states.size()) return false;
    // Subtracting '0' turns a digit into its number, so '7' gives 7; any other character counts as
    // 0.
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i] = static_cast<signed char>(text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : 0);
    return true;
}

bool PropertyManager::SetAdNetworksState(const std::array<signed char, 10>& states) {
    std::string text;
    // Relies on states of 0 to 9: each then adds one character, and character i belongs to state
    // i.
    for (signed char state : states) text += std::to_string(static_cast<int>(state));
    return LocalDBManager::getInstance()->setSettingsState(text, kAdNetworksRow, kAdNetworksColumn);
}
