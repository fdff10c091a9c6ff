#pragma once
// Key/value user preferences in the writable directory's "UserDefault.xml", written on every change.
// Keys and texts may hold any bytes but NUL, which the file cannot carry: a set with a NUL in its key or text is
// refused (false, nothing kept) rather than stored as something else. Main thread only.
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
    // True when the value is kept and the file was written.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setStringForKey(const std::string& key, const std::string& value);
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
    bool set(const std::string& key, const char* type, std::string text);
    void load();
    bool save() const;

    std::string _path;
    std::map<std::string, Entry> _entries;
};

}  // namespace engine
