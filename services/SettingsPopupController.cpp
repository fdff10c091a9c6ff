#include "services/SettingsPopupController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "services/FirebaseEventsManager.h"
#include "services/SettingsPopupModel.h"

namespace {

// Stores a changed choice and announces it; a failed write still announces it, since the model then shows what
// the database holds. Returns false when nothing changed.
template <class Event>
bool apply(SettingsPopupModel* model, bool (SettingsPopupModel::*held)() const,
           bool (SettingsPopupModel::*store)(bool), bool on) {
    if ((model->*held)() == on) return false;
    (model->*store)(on);
    Event event(on);
    EventManager::FireEvent(event);
    return true;
}

}  // namespace

void SettingsPopupController::EnableMusic(bool on) {
    if (apply<EventSignalMusicStateChange>(_model, &SettingsPopupModel::getMusicEnabled,
                                           &SettingsPopupModel::SetMusicState, on))
        FirebaseEventsManager::LogEventOneParam("event_music_change", "state", on ? 1 : 0);
}

void SettingsPopupController::EnableSound(bool on) {
    if (apply<EventSignalSoundStateChange>(_model, &SettingsPopupModel::getSoundEnabled,
                                           &SettingsPopupModel::SetSoundState, on))
        FirebaseEventsManager::LogEventOneParam("event_sound_change", "state", on ? 1 : 0);
}

void SettingsPopupController::EnableNotif(bool on) {
    apply<EventSignalNotifStateChange>(_model, &SettingsPopupModel::getNotifEnabled, &SettingsPopupModel::SetNotifState,
                                       on);
}
