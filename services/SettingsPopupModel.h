#pragma once
// The player's stored preferences as the settings popup shows them; read again after every write.
#include <string>

class SettingsPopupModel {
public:
    SettingsPopupModel() { LoadData(); }

    // A failed read keeps the values held.
    void LoadData();
    bool GetSoundCurrentState(bool& on) const { on = _sound; return true; }
    bool GetMusicCurrentState(bool& on) const { on = _music; return true; }
    bool GetNotifCurrentState(bool& on) const { on = _notif; return true; }
    // Each writes one column, reads all again and answers the write's result.
    bool SetSoundState(bool on);
    bool SetMusicState(bool on);
    bool SetNotifState(bool on);
    bool getSoundEnabled() const { return _sound; }
    bool getMusicEnabled() const { return _music; }
    bool getNotifEnabled() const { return _notif; }
    void GetCurrentLang(std::string& language) const { language = _language; }
    bool SetCurrentLang(std::string& language);
    void getAllPrefs(bool& sound, bool& music, bool& notif) const;

private:
    bool _sound = true;
    bool _music = true;
    bool _notif = true;
    std::string _language;
};
