#pragma once
// The simple audio engine: one music track and any number of sound effects. Main thread only.
//
// Music is Stopped, Playing or Paused: play stops the current track and starts from the beginning; pause acts only
// when Playing, resume only when Paused. Effect ids start at 1 and are never reused, also across end(); a failed
// play returns 0. Stopping an unknown or finished id does nothing; resumeAllEffects resumes paused effects only.
// File names resolve through FileUtils; a missing or undecodable file logs one line and plays nothing.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Stops and releases the player; the next getInstance() makes a new one with default volumes.
    static void end();
    // The backend of the players made from now on (the current one is ended first). Null: the default, a recording
    // backend (the desktop backend installs SDL_mixer while it runs a window with an audio device).
    static void setBackend(std::shared_ptr<AudioBackend> backend);

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return _music == PlayState::Playing; }
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);  // 0..1

    void preloadEffect(const std::string& path);
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    float getEffectsVolume() const { return _effectsVolume; }
    void setEffectsVolume(float volume);  // 0..1
    // Stopped for unknown and finished ids.
    PlayState getEffectState(unsigned id) const;

private:
    explicit AudioEngine(std::shared_ptr<AudioBackend> backend);
    ~AudioEngine();
    // Full path of an existing file, or "" after one log line.
    static std::string resolve(const std::string& path);
    void note(AudioCall call) { _backend->noteCall(call); }
    void finished(unsigned id);
    // Pauses or resumes the effect when it is in state `from`.
    void move(unsigned id, PlayState& state, PlayState from, PlayState to);

    std::shared_ptr<AudioBackend> _backend;
    PlayState _music = PlayState::Stopped;
    std::map<unsigned, PlayState> _effects;  // live effects only (playing or paused)
    float _musicVolume = 1, _effectsVolume = 1;
};

}  // namespace engine
