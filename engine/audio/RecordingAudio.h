#pragma once
// An audio backend that plays nothing and keeps every call and the resulting state, for tests and for machines
// without an audio device. A one-shot sound ends at the next frame step (through the main-thread queue); a
// looping one plays until it is stopped.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudio : public AudioBackend {
public:
    struct Sound {
        std::string file;  // full path
        bool loop = false;
        PlayState state = PlayState::Stopped;
        float pitch = 1, pan = 0, gain = 1;
    };

    RecordingAudio();

    // Every API call of the audio engine, in order, with its arguments and the id playEffect returned.
    const std::vector<AudioCall>& calls() const { return _calls; }
    std::vector<AudioCall> callsOf(const std::string& op) const;
    void clearCalls() { _calls.clear(); }

    const Sound& music() const { return _music; }
    // Every effect played, by id; stopped and finished ones stay with state Stopped.
    const std::map<unsigned, Sound>& effects() const { return _effects; }
    const Sound* effect(unsigned id) const;
    // Ids whose state is Playing, ascending.
    std::vector<unsigned> playingEffects() const;
    float musicVolume() const { return _musicVolume; }
    float effectsVolume() const { return _effectsVolume; }
    int endCount() const { return _endCount; }
    const std::vector<std::string>& preloadedMusic() const { return _preloadedMusic; }
    const std::vector<std::string>& preloadedEffects() const { return _preloadedEffects; }

    void setFinishHandler(FinishHandler handler) override { _onFinish = std::move(handler); }
    void noteCall(const AudioCall& call) override { _calls.push_back(call); }
    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override { _musicVolume = volume; }
    bool preloadEffect(const std::string& path) override;
    bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void setEffectsVolume(float volume) override { _effectsVolume = volume; }
    void end() override;

private:
    static void setState(Sound* sound, PlayState from, PlayState to);
    // Ends the sound at the next frame step if it is still playing then (id 0: the music, of this play only).
    void finishAtNextStep(unsigned id);

    std::vector<AudioCall> _calls;
    Sound _music;
    unsigned _musicPlays = 0;
    std::map<unsigned, Sound> _effects;
    std::vector<std::string> _preloadedMusic, _preloadedEffects;
    float _musicVolume = 1, _effectsVolume = 1;
    int _endCount = 0;
    FinishHandler _onFinish;
    // Queued finish notices outlive nothing: they hold this only weakly.
    std::shared_ptr<RecordingAudio*> _self;
};

}  // namespace engine
