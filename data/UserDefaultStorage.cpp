/*
 * Forwards typed reads and writes to the engine's UserDefault singleton and keeps no values of its
 * own. Setters return the result of the store's call.
 */
#include "data/UserDefaultStorage.h"

#include "engine/io/UserDefault.h"

namespace {
engine::UserDefault* preferences() { return engine::UserDefault::getInstance(); }
}  // namespace

bool UserDefaultStorage::setBool(const std::string& key, bool value) {
    return preferences()->setBoolForKey(key, value);
}

// The result is true even for a key that was never stored, so it cannot tell a stored false from a
// missing key. The same holds for getString and getInt.
bool UserDefaultStorage::getBool(const std::string& key, bool& out) {
    out = preferences()->getBoolForKey(key);
    return true;
}

bool UserDefaultStorage::setString(const std::string& key, const std::string& value) {
    return preferences()->setStringForKey(key, value);
}

bool UserDefaultStorage::getString(const std::string& key, std::string& out) {
    out = preferences()->getStringForKey(key);
    return true;
}

bool UserDefaultStorage::setInt(const std::string& key, int value) {
    return preferences()->setIntegerForKey(key, value);
}

bool UserDefaultStorage::getInt(const std::string& key, int& out) {
    out = preferences()->getIntegerForKey(key);
    return true;
}
