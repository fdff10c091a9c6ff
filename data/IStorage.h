/*
 * Getters deliver the value through out and keep the return value for a separate bool, so a stored
 * false or 0 can be told apart from it.
 */
#pragma once
// A key/value store of booleans, texts and integers.
#include <string>

class IStorage {
public:
    virtual ~IStorage() = default;
    virtual bool LoadAll() = 0;
    virtual bool SaveAll() = 0;
    virtual bool setBool(const std::string& key, bool value) = 0;
    virtual bool getBool(const std::string& key, bool& out) = 0;
    virtual bool setString(const std::string& key, const std::string& value) = 0;
    virtual bool getString(const std::string& key, std::string& out) = 0;
    virtual bool setInt(const std::string& key, int value) = 0;
    virtual bool getInt(const std::string& key, int& out) = 0;
};
