#pragma once
// Key/value user preferences in the writable directory's "UserDefault.xml", written on every change.
// Keys may be any text. Main thread only.
#include <map>
#include <string>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Drops the instance; the next getInstance() reads the file again (under the writable path of that moment).
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    // Every set already wrote the file.
    void flush() {}

    const std::string& getFilePath() const { return _path; }

private:
    struct Entry {
        std::string type;  // "bool", "integer" or "string"
        std::string text;
    };
    UserDefault();
    const Entry* find(const std::string& key) const;
    void set(const std::string& key, const char* type, std::string text);
    void load();
    void save() const;

    std::string _path;
    std::map<std::string, Entry> _entries;
};

}  // namespace engine
