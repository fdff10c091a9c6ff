#include "data/UserDefaultStorage.h"

#include "engine/io/UserDefault.h"

namespace {
engine::UserDefault* preferences() { return engine::UserDefault::getInstance(); }
}  // namespace

bool UserDefaultStorage::setBool(const std::string& key, bool value) {
    preferences()->setBoolForKey(key, value);
    return true;
}

bool UserDefaultStorage::getBool(const std::string& key, bool& out) {
    out = preferences()->getBoolForKey(key);
    return true;
}

bool UserDefaultStorage::setString(const std::string& key, const std::string& value) {
    preferences()->setStringForKey(key, value);
    return true;
}

bool UserDefaultStorage::getString(const std::string& key, std::string& out) {
    out = preferences()->getStringForKey(key);
    return true;
}

bool UserDefaultStorage::setInt(const std::string& key, int value) {
    preferences()->setIntegerForKey(key, value);
    return true;
}

bool UserDefaultStorage::getInt(const std::string& key, int& out) {
    out = preferences()->getIntegerForKey(key);
    return true;
}
