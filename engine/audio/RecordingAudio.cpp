/*
 * Imitates a player by changing stored states instead of making sound. Playing or resuming a sound
 * that does not loop queues a finish notice on the main thread, which later marks it Stopped and
 * calls the finish handler. Pausing and stopping do not cancel notices; each notice checks the
 * state when it runs and does nothing unless the sound is playing.
 */
#include "engine/audio/RecordingAudio.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace engine {

// _self is the only strong owner of this pointer, so the weak copies in queued notices expire
// together with the object.
RecordingAudio::RecordingAudio() : _self(std::make_shared<RecordingAudio*>(this)) {}

std::vector<AudioCall> RecordingAudio::callsOf(const std::string& op) const {
    std::vector<AudioCall> out;
    for (const auto& call : _calls)
        if (call.op == op) out.push_back(call);
    return out;
}

const RecordingAudio::Sound* RecordingAudio::effect(unsigned id) const {
    auto it = _effects.find(id);
    return it == _effects.end() ? nullptr : &it->second;
}

std::vector<unsigned> RecordingAudio::playingEffects() const {
    std::vector<unsigned> ids;
    for (const auto& [id, sound] : _effects)
        if (sound.state == PlayState::Playing) ids.push_back(id);
    return ids;
}

void RecordingAudio::setState(Sound* sound, PlayState from, PlayState to) {
    if (sound && sound->state == from) sound->state = to;
}

void RecordingAudio::finishAtNextStep(unsigned id) {
    std::weak_ptr<RecordingAudio*> self = _self;
    unsigned play = _musicPlays;
    Director::getInstance()->getScheduler()->performFunctionInMainThread([self, id, play] {
        auto alive = self.lock();
        if (!alive) return;
        RecordingAudio& audio = **alive;
        Sound* sound = nullptr;
        if (id == 0) {
            // All music shares id 0, so the play count tells tracks apart. If track one queued its
            // notice at count 1 and track two has raised it to 2, the old notice is dropped.
            if (play == audio._musicPlays) sound = &audio._music;
        } else if (auto it = audio._effects.find(id); it != audio._effects.end()) {
            sound = &it->second;
        }
        if (!sound || sound->state != PlayState::Playing) return;
        // The state changes before the handler runs, so a second notice queued for the same sound
        // finds it Stopped and does not report it again.
        sound->state = PlayState::Stopped;
        if (audio._onFinish) audio._onFinish(id);
    });
}

bool RecordingAudio::preloadMusic(const std::string& path) {
    _preloadedMusic.push_back(path);
    return true;
}

bool RecordingAudio::playMusic(const std::string& path, bool loop) {
    _music = Sound{path, loop, PlayState::Playing};
    // The count must rise before finishAtNextStep copies it, or the notice would carry the
    // previous play's number.
    ++_musicPlays;
    if (!loop) finishAtNextStep(0);
    return true;
}

void RecordingAudio::stopMusic(bool release) {
    _music.state = PlayState::Stopped;
    if (release) _preloadedMusic.clear();
}

void RecordingAudio::pauseMusic() { setState(&_music, PlayState::Playing, PlayState::Paused); }

void RecordingAudio::resumeMusic() {
    setState(&_music, PlayState::Paused, PlayState::Playing);
    // The notice from the original play may have passed while the music was paused, so a new one
    // is queued.
    if (!_music.loop) finishAtNextStep(0);
}

bool RecordingAudio::preloadEffect(const std::string& path) {
    _preloadedEffects.push_back(path);
    return true;
}

bool RecordingAudio::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) {
    _effects[id] = Sound{path, loop, PlayState::Playing, pitch, pan, gain};
    if (!loop) finishAtNextStep(id);
    return true;
}

void RecordingAudio::stopEffect(unsigned id) {
    auto it = _effects.find(id);
    if (it != _effects.end()) it->second.state = PlayState::Stopped;
}

void RecordingAudio::pauseEffect(unsigned id) {
    auto it = _effects.find(id);
    if (it != _effects.end()) setState(&it->second, PlayState::Playing, PlayState::Paused);
}

void RecordingAudio::resumeEffect(unsigned id) {
    auto it = _effects.find(id);
    if (it == _effects.end()) return;
    setState(&it->second, PlayState::Paused, PlayState::Playing);
    if (!it->second.loop) finishAtNextStep(id);
}

// Effects are marked Stopped but not erased, and the recorded calls are kept, so both can still be
// inspected afterwards.
void RecordingAudio::end() {
    ++_endCount;
    _music.state = PlayState::Stopped;
    for (auto& entry : _effects) entry.second.state = PlayState::Stopped;
    _preloadedMusic.clear();
    _preloadedEffects.clear();
    _musicVolume = _effectsVolume = 1;
}

}  // namespace engine
