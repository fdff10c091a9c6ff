#pragma once
// Sound through SDL_mixer: one Mix_Music track and 32 effect channels; pan and gain applied, pitch ignored.
// Finish notices come from the audio thread and reach the main thread through the main-thread queue.
// One instance at a time.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlMixerAudio : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    // Opens the audio device (44.1 kHz stereo); null, after one log line, when none opens.
    static std::shared_ptr<SdlMixerAudio> open();
    ~SdlMixerAudio() override;

    void setFinishHandler(FinishHandler handler) override { _onFinish = std::move(handler); }
    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool preloadEffect(const std::string& path) override;
    bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void setEffectsVolume(float volume) override;
    void end() override;

private:
    struct Channel {
        unsigned id = 0;    // the effect on it; 0 once stopped
        bool busy = false;  // until its finish notice has been handled, so a late notice never hits a newer effect
        float gain = 1;
    };
    SdlMixerAudio() = default;
    _Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    int channelOf(unsigned id) const;
    void applyVolume(int channel);
    // Main thread, from the queue.
    void channelDone(int channel, uint64_t play);
    void musicDone(uint64_t play);
    static void onChannelFinished(int channel);
    static void onMusicFinished();

    FinishHandler _onFinish;
    std::map<std::string, _Mix_Music*> _music;
    std::map<std::string, Mix_Chunk*> _chunks;
    std::string _currentPath;
    std::array<Channel, kChannels> _channels{};
    float _effectsVolume = 1;
    bool _pitchLogged = false;
};

}  // namespace engine
