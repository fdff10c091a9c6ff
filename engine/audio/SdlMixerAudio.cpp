#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

namespace engine {
namespace {
const char* const kTag = "audio";

// The open instance (main thread only) and the serial of its opening, which notices from the audio thread carry so
// that a notice of an earlier device is dropped.
SdlMixerAudio* active = nullptr;
std::atomic<uint64_t> activeSerial{0};
// Bumped before each start, so the notice of a halted sound never ends the next one on that channel or track.
std::atomic<uint64_t> musicPlay{0};
std::array<std::atomic<uint64_t>, SdlMixerAudio::kChannels> channelPlay{};

void postToMain(std::function<void()> fn) { performFunctionInMainThread(std::move(fn)); }

int mixVolume(float volume) { return static_cast<int>(std::lround(MIX_MAX_VOLUME * volume)); }

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// alsa-lib writes its own lines to stderr for each device it looks for and cannot find, before SDL gives up on
// it; our one "no audio device" line says it to the user. SDL loads the library by its soname, so the handler set
// on the same library here is the one it uses; the library stays loaded for the handler's sake.
void silenceAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;  // an SDL without ALSA: nothing to silence
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&quietAlsa);
}
}  // namespace

std::shared_ptr<SdlMixerAudio> SdlMixerAudio::open() {
    if (active) return nullptr;
    silenceAlsa();
    // Up without a device after an open that found none (see below): not counted up again.
    static bool upWithoutDevice = false;
    if (!upWithoutDevice && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWithTag(LogLevel::Warn, kTag, "no audio device (%s); sound is recorded, not played", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        logWithTag(LogLevel::Warn, kTag, "no audio device (%s); sound is recorded, not played", Mix_GetError());
        Mix_Quit();
        // The subsystem stays up, to end with SDL_Quit: quitting it now joins SDL's device watcher, which sleeps a
        // tenth of a second at a time, and every start of a machine without sound would wait for it.
        upWithoutDevice = true;
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    upWithoutDevice = false;
    std::shared_ptr<SdlMixerAudio> audio(new SdlMixerAudio());
    active = audio.get();
    ++activeSerial;
    Mix_ChannelFinished(&SdlMixerAudio::onChannelFinished);
    Mix_HookMusicFinished(&SdlMixerAudio::onMusicFinished);
    return audio;
}

SdlMixerAudio::~SdlMixerAudio() {
    end();
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    active = nullptr;
    ++activeSerial;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::onChannelFinished(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    uint64_t serial = activeSerial.load(), play = channelPlay[channel].load();
    postToMain([serial, channel, play] {
        if (active && activeSerial.load() == serial) active->channelDone(channel, play);
    });
}

void SdlMixerAudio::onMusicFinished() {
    uint64_t serial = activeSerial.load(), play = musicPlay.load();
    postToMain([serial, play] {
        if (active && activeSerial.load() == serial) active->musicDone(play);
    });
}

void SdlMixerAudio::channelDone(int channel, uint64_t play) {
    if (play != channelPlay[channel].load()) return;
    unsigned id = _channels[channel].id;
    _channels[channel] = Channel{};
    if (id && _onFinish) _onFinish(id);
}

void SdlMixerAudio::musicDone(uint64_t play) {
    if (play == musicPlay.load() && _onFinish) _onFinish(0);
}

namespace {
// The loaded sound of the file, loading it on first use.
template <class Sound, class Load>
Sound* loadOnce(std::map<std::string, Sound*>& cache, const std::string& path, Load load) {
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    Sound* sound = load(path.c_str());
    if (!sound) {
        logWithTag(LogLevel::Error, kTag, "cannot decode sound \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    return cache[path] = sound;
}
}  // namespace

Mix_Music* SdlMixerAudio::music(const std::string& path) { return loadOnce(_music, path, &Mix_LoadMUS); }

Mix_Chunk* SdlMixerAudio::chunk(const std::string& path) {
    return loadOnce(_chunks, path, [](const char* file) { return Mix_LoadWAV(file); });
}

bool SdlMixerAudio::preloadMusic(const std::string& path) { return music(path) != nullptr; }

bool SdlMixerAudio::playMusic(const std::string& path, bool loop) {
    Mix_HaltMusic();
    ++musicPlay;
    Mix_Music* track = music(path);
    if (!track) return false;
    if (Mix_PlayMusic(track, loop ? -1 : 0) != 0) {
        logWithTag(LogLevel::Error, kTag, "cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
        return false;
    }
    _currentPath = path;
    return true;
}

void SdlMixerAudio::stopMusic(bool release) {
    Mix_HaltMusic();
    if (!release) return;
    auto it = _music.find(_currentPath);
    if (it != _music.end()) {
        Mix_FreeMusic(it->second);
        _music.erase(it);
    }
    _currentPath.clear();
}

void SdlMixerAudio::pauseMusic() { Mix_PauseMusic(); }
void SdlMixerAudio::resumeMusic() { Mix_ResumeMusic(); }
void SdlMixerAudio::setMusicVolume(float volume) { Mix_VolumeMusic(mixVolume(volume)); }

bool SdlMixerAudio::preloadEffect(const std::string& path) { return chunk(path) != nullptr; }

bool SdlMixerAudio::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) {
    Mix_Chunk* sound = chunk(path);
    if (!sound) return false;
    if (pitch != 1 && !_pitchLogged) {
        _pitchLogged = true;
        logWithTag(LogLevel::Info, kTag, "pitch is not supported; effects play at their own pitch");
    }
    int channel = 0;
    while (channel < kChannels && _channels[channel].busy) ++channel;
    if (channel == kChannels) {
        logWithTag(LogLevel::Warn, kTag, "all %d effect channels busy; \"%s\" not played", kChannels, path.c_str());
        return false;
    }
    auto side = [](float v) { return static_cast<Uint8>(std::lround(255 * std::min(1.0f, v))); };
    Mix_SetPanning(channel, side(1 - pan), side(1 + pan));
    _channels[channel] = Channel{id, true, gain};
    applyVolume(channel);
    ++channelPlay[channel];
    if (Mix_PlayChannel(channel, sound, loop ? -1 : 0) < 0) {
        logWithTag(LogLevel::Error, kTag, "cannot play effect \"%s\": %s", path.c_str(), Mix_GetError());
        _channels[channel] = Channel{};
        return false;
    }
    return true;
}

int SdlMixerAudio::channelOf(unsigned id) const {
    for (int channel = 0; channel < kChannels; ++channel)
        if (_channels[channel].busy && _channels[channel].id == id) return channel;
    return -1;
}

void SdlMixerAudio::applyVolume(int channel) {
    Mix_Volume(channel, mixVolume(_effectsVolume * _channels[channel].gain));
}

void SdlMixerAudio::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel < 0) return;
    _channels[channel].id = 0;  // the halt's own notice reports nothing
    Mix_HaltChannel(channel);
}

void SdlMixerAudio::pauseEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Pause(channel);
}

void SdlMixerAudio::resumeEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Resume(channel);
}

void SdlMixerAudio::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    for (int channel = 0; channel < kChannels; ++channel)
        if (_channels[channel].busy) applyVolume(channel);
}

void SdlMixerAudio::end() {
    // Halted channels are free at once; their late notices no longer match a play.
    Mix_HaltChannel(-1);
    _channels.fill(Channel{});
    Mix_HaltMusic();
    for (auto& entry : _chunks) Mix_FreeChunk(entry.second);
    for (auto& entry : _music) Mix_FreeMusic(entry.second);
    _chunks.clear();
    _music.clear();
    _currentPath.clear();
}

}  // namespace engine
