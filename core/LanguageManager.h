#pragma once
// The texts the game shows by key, per language; the game carries one language, "en_us".
#include <map>
#include <string>

class LanguageManager {
public:
    static LanguageManager* getInstance();
    static void destroyInstance();

    // Fills the "en_us" table.
    void Initialize();
    // The text of the key in the current language; empty for a key that is not in the table.
    std::string getLangString(const std::string& key) const;

private:
    LanguageManager() : _currentLanguage("en_us") {}
    static LanguageManager* ptrInstance;

    std::map<std::string, std::map<std::string, std::string>> _tables;
    std::string _currentLanguage;
};
