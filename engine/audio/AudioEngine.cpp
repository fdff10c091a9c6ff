/*
 * Applies the playback rules and passes the resulting work to an AudioBackend. A public call is
 * noted with the caller's raw arguments, file names are resolved to full paths, and the backend is
 * asked to act only if the tracked state allows it. Music state lives in _music and live effects
 * in _effects. Sounds that end by themselves come back through the finish handler, which updates
 * the same state. The single instance is made on demand by getInstance and destroyed by end, while
 * an installed backend is kept for the next instance.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/RecordingAudio.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {
const char* const kTag = "audio";

AudioEngine*& instance() {
    static AudioEngine* engine = nullptr;
    return engine;
}

// The pointer is allocated once and never destroyed, so it stays usable while other statics are
// torn down at exit.
std::shared_ptr<AudioBackend>& installedBackend() {
    static auto* backend = new std::shared_ptr<AudioBackend>();
    return *backend;
}

// Process-wide, so ids stay unique across end().
unsigned nextEffectId = 1;

AudioCall callOf(const char* op, const std::string& path = {}) {
    AudioCall call;
    call.op = op;
    call.path = path;
    return call;
}

// Values outside the range move to the nearest end: a pan of 1.5 limited to -1..1 becomes 1.
float clamp(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }

// Until a backend installs a player (the desktop one installs the mixer), sound is recorded.
std::shared_ptr<AudioBackend> defaultBackend() { return std::make_shared<RecordingAudio>(); }
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!instance()) {
        // The static makes the hook register once per process, however often the engine is ended
        // and made again.
        static const int endHook = Director::getInstance()->addEndHook(&AudioEngine::end);
        (void)endHook;
        auto backend = installedBackend();
        instance() = new AudioEngine(backend ? backend : defaultBackend());
    }
    return instance();
}

void AudioEngine::end() {
    delete instance();
    instance() = nullptr;
}

// The running engine is ended first, so it shuts down the backend it was using before the new one
// takes its place.
void AudioEngine::setBackend(std::shared_ptr<AudioBackend> backend) {
    end();
    installedBackend() = std::move(backend);
}

// The volumes are sent at once because an installed backend can be reused after end() and must
// match this engine's fresh defaults. The handler captures this, so it must not outlive the
// engine.
AudioEngine::AudioEngine(std::shared_ptr<AudioBackend> backend) : _backend(std::move(backend)) {
    _backend->setFinishHandler([this](unsigned id) { finished(id); });
    _backend->setMusicVolume(_musicVolume);
    _backend->setEffectsVolume(_effectsVolume);
}

AudioEngine::~AudioEngine() {
    // The backend may outlive this object through installedBackend, so the handler is detached
    // before end() stops the sounds.
    _backend->setFinishHandler(nullptr);
    _backend->end();
}

std::string AudioEngine::resolve(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    if (full.empty() || !files->isFileExist(full)) {
        full.clear();
        logWithTag(LogLevel::Error, kTag, "cannot find sound \"%s\"", path.c_str());
    }
    return full;
}

// Id 0 can stand for the music because effect ids start at 1. Erasing an effect is enough to make
// getEffectState report Stopped, and an id that is already gone changes nothing.
void AudioEngine::finished(unsigned id) {
    if (id == 0)
        _music = PlayState::Stopped;
    else
        _effects.erase(id);
}

// The reference points into _effects, so writing it updates the stored state. An effect in another
// state is left alone, so pausing twice reaches the backend once.
void AudioEngine::move(unsigned id, PlayState& state, PlayState from, PlayState to) {
    if (state != from) return;
    if (to == PlayState::Paused)
        _backend->pauseEffect(id);
    else
        _backend->resumeEffect(id);
    state = to;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    note(callOf("preloadBackgroundMusic", path));
    std::string full = resolve(path);
    if (!full.empty()) _backend->preloadMusic(full);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    AudioCall call = callOf("playBackgroundMusic", path);
    call.flag = loop;
    note(call);
    // The old track stops before the new name is resolved, so asking for a missing file ends in
    // silence and not in the old music playing on.
    if (_music != PlayState::Stopped) _backend->stopMusic(false);
    _music = PlayState::Stopped;
    std::string full = resolve(path);
    if (!full.empty() && _backend->playMusic(full, loop)) _music = PlayState::Playing;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    AudioCall call = callOf("stopBackgroundMusic");
    call.flag = releaseData;
    note(call);
    // A release request goes through even when nothing plays, so the data of a track that has
    // already ended can still be freed.
    if (_music != PlayState::Stopped || releaseData) _backend->stopMusic(releaseData);
    _music = PlayState::Stopped;
}

void AudioEngine::pauseBackgroundMusic() {
    note(callOf("pauseBackgroundMusic"));
    if (_music != PlayState::Playing) return;
    _backend->pauseMusic();
    _music = PlayState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    note(callOf("resumeBackgroundMusic"));
    if (_music != PlayState::Paused) return;
    _backend->resumeMusic();
    _music = PlayState::Playing;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    AudioCall call = callOf("setBackgroundMusicVolume");
    call.volume = volume;
    note(call);
    // The note above keeps the value as given, while the engine and backend use the limited one:
    // 1.5 is noted as 1.5 and applied as 1.
    _musicVolume = clamp(volume, 0, 1);
    _backend->setMusicVolume(_musicVolume);
}

void AudioEngine::preloadEffect(const std::string& path) {
    note(callOf("preloadEffect", path));
    std::string full = resolve(path);
    if (!full.empty()) _backend->preloadEffect(full);
}

// Unlike the other calls, this one is noted at the end, because the record carries the resulting
// id. A missing file uses up no id, but a refusal by the backend does: if 5 is refused, the caller
// gets 0 and the next attempt uses 6.
unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    AudioCall call = callOf("playEffect", path);
    call.flag = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    std::string full = resolve(path);
    if (!full.empty()) {
        unsigned id = nextEffectId++;
        if (_backend->playEffect(id, full, loop, pitch, clamp(pan, -1, 1), clamp(gain, 0, 1))) {
            _effects[id] = PlayState::Playing;
            call.id = id;
        }
    }
    note(call);
    return call.id;
}

void AudioEngine::stopEffect(unsigned id) {
    AudioCall call = callOf("stopEffect");
    call.id = id;
    note(call);
    // erase returns 0 for unknown or finished ids, so the backend is asked to stop only effects
    // still tracked here.
    if (_effects.erase(id)) _backend->stopEffect(id);
}

void AudioEngine::pauseEffect(unsigned id) {
    AudioCall call = callOf("pauseEffect");
    call.id = id;
    note(call);
    auto it = _effects.find(id);
    if (it != _effects.end()) move(id, it->second, PlayState::Playing, PlayState::Paused);
}

void AudioEngine::resumeEffect(unsigned id) {
    AudioCall call = callOf("resumeEffect");
    call.id = id;
    note(call);
    auto it = _effects.find(id);
    if (it != _effects.end()) move(id, it->second, PlayState::Paused, PlayState::Playing);
}

void AudioEngine::pauseAllEffects() {
    note(callOf("pauseAllEffects"));
    for (auto& [id, state] : _effects) move(id, state, PlayState::Playing, PlayState::Paused);
}

void AudioEngine::resumeAllEffects() {
    note(callOf("resumeAllEffects"));
    for (auto& [id, state] : _effects) move(id, state, PlayState::Paused, PlayState::Playing);
}

void AudioEngine::stopAllEffects() {
    note(callOf("stopAllEffects"));
    // The map is emptied before the backend is called, so the loop runs over a local copy that
    // changes to _effects cannot disturb. The clear() is needed because a moved-from map has no
    // guaranteed content.
    auto effects = std::move(_effects);
    _effects.clear();
    for (const auto& entry : effects) _backend->stopEffect(entry.first);
}

void AudioEngine::setEffectsVolume(float volume) {
    AudioCall call = callOf("setEffectsVolume");
    call.volume = volume;
    note(call);
    _effectsVolume = clamp(volume, 0, 1);
    _backend->setEffectsVolume(_effectsVolume);
}

PlayState AudioEngine::getEffectState(unsigned id) const {
    auto it = _effects.find(id);
    return it == _effects.end() ? PlayState::Stopped : it->second;
}

}  // namespace engine
