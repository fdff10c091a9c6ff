#pragma once
// IStorage over the engine's user-preferences store; a missing key reads as false, "" or 0.
#include "data/IStorage.h"

class UserDefaultStorage : public IStorage {
public:
    bool LoadAll() override { return true; }
    bool SaveAll() override { return true; }
    bool setBool(const std::string& key, bool value) override;
    bool getBool(const std::string& key, bool& out) override;
    bool setString(const std::string& key, const std::string& value) override;
    bool getString(const std::string& key, std::string& out) override;
    bool setInt(const std::string& key, int value) override;
    bool getInt(const std::string& key, int& out) override;
};
