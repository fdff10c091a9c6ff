#include "services/SettingsPopupController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "services/FirebaseEventsManager.h"
#include "services/SettingsPopupModel.h"

// A failed write still announces the change: the model then shows what the database holds.
void SettingsPopupController::EnableMusic(bool on) {
    if (_model->getMusicEnabled() == on) return;
    _model->SetMusicState(on);
    EventSignalMusicStateChange event(on);
    EventManager::FireEvent(event);
    FirebaseEventsManager::LogEventOneParam("event_music_change", "state", on ? 1 : 0);
}

void SettingsPopupController::EnableSound(bool on) {
    if (_model->getSoundEnabled() == on) return;
    _model->SetSoundState(on);
    EventSignalSoundStateChange event(on);
    EventManager::FireEvent(event);
    FirebaseEventsManager::LogEventOneParam("event_sound_change", "state", on ? 1 : 0);
}

void SettingsPopupController::EnableNotif(bool on) {
    if (_model->getNotifEnabled() == on) return;
    _model->SetNotifState(on);
    EventSignalNotifStateChange event(on);
    EventManager::FireEvent(event);
}
