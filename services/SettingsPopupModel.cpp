/*
 * Holds a copy of the preference row and keeps it in step with the database. Each setter writes
 * through LocalDBManager and then reloads, so the getters answer with what was stored, not with
 * what was asked for.
 */
#include "services/SettingsPopupModel.h"

#include "data/LocalDBManager.h"

void SettingsPopupModel::LoadData() {
    // The read fills locals that start from the held values, so a read that fails halfway cannot
    // leave the members partly changed.
    bool sound = _sound, music = _music, notif = _notif;
    std::string language = _language;
    if (!LocalDBManager::getInstance()->getUserPreference(sound, music, notif, language)) return;
    _sound = sound;
    _music = music;
    _notif = notif;
    _language = language;
}

bool SettingsPopupModel::SetSoundState(bool on) {
    bool written = LocalDBManager::getInstance()->setUserSoundPreference(on);
    LoadData();
    return written;
}

bool SettingsPopupModel::SetMusicState(bool on) {
    bool written = LocalDBManager::getInstance()->setUserMusicPreference(on);
    LoadData();
    return written;
}

bool SettingsPopupModel::SetNotifState(bool on) {
    bool written = LocalDBManager::getInstance()->setUserNotifPreference(on);
    LoadData();
    return written;
}

bool SettingsPopupModel::SetCurrentLang(std::string& language) {
    bool written = LocalDBManager::getInstance()->setUserLangPreference(language);
    LoadData();
    return written;
}

void SettingsPopupModel::getAllPrefs(bool& sound, bool& music, bool& notif) const {
    sound = _sound;
    music = _music;
    notif = _notif;
}
