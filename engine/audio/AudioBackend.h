#pragma once
// What the audio engine asks of a player. The engine keeps the rules (states, ids, missing files); a backend
// only makes sound, or records what it was asked to do. Main thread only.
#include <functional>
#include <string>

namespace engine {

enum class PlayState { Stopped, Playing, Paused };

// One call of the audio engine's API, as the caller made it.
struct AudioCall {
    std::string op;     // "playEffect", "stopBackgroundMusic", ...
    std::string path;   // file argument as given
    bool flag = false;  // loop, or release for stopBackgroundMusic
    float volume = 0;   // setBackgroundMusicVolume / setEffectsVolume
    float pitch = 1, pan = 0, gain = 1;
    unsigned id = 0;  // effect id passed in, or returned by playEffect (0: nothing plays)
};

class AudioBackend {
public:
    // Reports that a sound ended by itself; id 0 is the music. Always called on the main thread, in a later frame.
    using FinishHandler = std::function<void(unsigned id)>;

    virtual ~AudioBackend() = default;
    virtual void setFinishHandler(FinishHandler handler) = 0;
    // Every API call reaches the backend here first (the recording backend keeps them).
    virtual void noteCall(const AudioCall&) {}

    // Paths are full paths of existing files. Failures log one line and return false.
    virtual bool preloadMusic(const std::string& path) = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool release) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual bool preloadEffect(const std::string& path) = 0;
    virtual bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // Stops everything and frees what was loaded (the engine's end()).
    virtual void end() = 0;
};

}  // namespace engine
