#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RuntimeLibrary.h"
#include "engine/base/Scheduler.h"

namespace engine {
namespace {
const char* const kTag = "audio";

// SDL_mixer and the codecs it brings (some thirty libraries) are loaded when a window first opens sound, not
// by every start of the program: offscreen runs and tests never play sound, and resolving those libraries
// costs a start several milliseconds.
#define LEXAVINE_MIXER_FUNCTIONS(X)                                                                            \
    X(Mix_Init) \
    X(Mix_Quit) \
    X(Mix_OpenAudio) \
    X(Mix_CloseAudio) \
    X(Mix_AllocateChannels) \
    X(Mix_ChannelFinished) \
    X(Mix_HookMusicFinished) \
    X(Mix_LoadMUS) \
    X(Mix_LoadWAV) \
    X(Mix_FreeMusic) \
    X(Mix_FreeChunk) \
    X(Mix_PlayMusic) \
    X(Mix_HaltMusic) \
    X(Mix_PauseMusic) \
    X(Mix_ResumeMusic) \
    X(Mix_VolumeMusic) \
    X(Mix_SetPanning) \
    X(Mix_PlayChannel) \
    X(Mix_Volume) \
    X(Mix_HaltChannel) \
    X(Mix_Pause) \
    X(Mix_Resume)

struct MixerApi {
#define LEXAVINE_MIXER_POINTER(name) decltype(&::name) name = nullptr;
    LEXAVINE_MIXER_FUNCTIONS(LEXAVINE_MIXER_POINTER)
#undef LEXAVINE_MIXER_POINTER
    bool loaded = false;
};

// The library's functions, loaded on the first call (`loaded` false when it or one of them is missing, logged).
const MixerApi& mixer() {
    static const MixerApi api = [] {
        MixerApi loading;
        RuntimeLibrary library;
        std::string why;
        if (!library.open("libSDL2_mixer-2.0.so.0", why)) {
            logWithTag(LogLevel::Warn, kTag, "SDL_mixer cannot be loaded (%s); sound is recorded, not played", why.c_str());
            return loading;
        }
#define LEXAVINE_MIXER_LOAD(name) library.find(#name, loading.name);
        LEXAVINE_MIXER_FUNCTIONS(LEXAVINE_MIXER_LOAD)
#undef LEXAVINE_MIXER_LOAD
        const bool all = library.complete();
        if (!all) logWithTag(LogLevel::Warn, kTag, "this SDL_mixer lacks functions the game uses; sound is recorded, not played");
        loading.loaded = all;
        return loading;  // the library stays loaded for the process
    }();
    return api;
}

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
    if (!mixer().loaded) return nullptr;  // logged; sound is recorded
    silenceAlsa();
    // Up without a device after an open that found none (see below): not counted up again.
    static bool upWithoutDevice = false;
    if (!upWithoutDevice && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWithTag(LogLevel::Warn, kTag, "no audio device (%s); sound is recorded, not played", SDL_GetError());
        return nullptr;
    }
    mixer().Mix_Init(MIX_INIT_MP3);
    if (mixer().Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        logWithTag(LogLevel::Warn, kTag, "no audio device (%s); sound is recorded, not played", SDL_GetError());
        mixer().Mix_Quit();
        // The subsystem stays up, to end with SDL_Quit: quitting it now joins SDL's device watcher, which sleeps a
        // tenth of a second at a time, and every start of a machine without sound would wait for it.
        upWithoutDevice = true;
        return nullptr;
    }
    mixer().Mix_AllocateChannels(kChannels);
    upWithoutDevice = false;
    std::shared_ptr<SdlMixerAudio> audio(new SdlMixerAudio());
    active = audio.get();
    ++activeSerial;
    mixer().Mix_ChannelFinished(&SdlMixerAudio::onChannelFinished);
    mixer().Mix_HookMusicFinished(&SdlMixerAudio::onMusicFinished);
    return audio;
}

SdlMixerAudio::~SdlMixerAudio() {
    end();
    mixer().Mix_ChannelFinished(nullptr);
    mixer().Mix_HookMusicFinished(nullptr);
    active = nullptr;
    ++activeSerial;
    mixer().Mix_CloseAudio();
    mixer().Mix_Quit();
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
        logWithTag(LogLevel::Error, kTag, "cannot decode sound \"%s\": %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    return cache[path] = sound;
}
}  // namespace

Mix_Music* SdlMixerAudio::music(const std::string& path) { return loadOnce(_music, path, mixer().Mix_LoadMUS); }

Mix_Chunk* SdlMixerAudio::chunk(const std::string& path) {
    return loadOnce(_chunks, path, [](const char* file) { return mixer().Mix_LoadWAV(file); });
}

bool SdlMixerAudio::preloadMusic(const std::string& path) { return music(path) != nullptr; }

bool SdlMixerAudio::playMusic(const std::string& path, bool loop) {
    mixer().Mix_HaltMusic();
    ++musicPlay;
    Mix_Music* track = music(path);
    if (!track) return false;
    if (mixer().Mix_PlayMusic(track, loop ? -1 : 0) != 0) {
        logWithTag(LogLevel::Error, kTag, "cannot play music \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    _currentPath = path;
    return true;
}

void SdlMixerAudio::stopMusic(bool release) {
    mixer().Mix_HaltMusic();
    if (!release) return;
    auto it = _music.find(_currentPath);
    if (it != _music.end()) {
        mixer().Mix_FreeMusic(it->second);
        _music.erase(it);
    }
    _currentPath.clear();
}

void SdlMixerAudio::pauseMusic() { mixer().Mix_PauseMusic(); }
void SdlMixerAudio::resumeMusic() { mixer().Mix_ResumeMusic(); }
void SdlMixerAudio::setMusicVolume(float volume) { mixer().Mix_VolumeMusic(mixVolume(volume)); }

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
    mixer().Mix_SetPanning(channel, side(1 - pan), side(1 + pan));
    _channels[channel] = Channel{id, true, gain};
    applyVolume(channel);
    ++channelPlay[channel];
    if (mixer().Mix_PlayChannel(channel, sound, loop ? -1 : 0) < 0) {
        logWithTag(LogLevel::Error, kTag, "cannot play effect \"%s\": %s", path.c_str(), SDL_GetError());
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
    mixer().Mix_Volume(channel, mixVolume(_effectsVolume * _channels[channel].gain));
}

void SdlMixerAudio::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel < 0) return;
    _channels[channel].id = 0;  // the halt's own notice reports nothing
    mixer().Mix_HaltChannel(channel);
}

void SdlMixerAudio::pauseEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) mixer().Mix_Pause(channel);
}

void SdlMixerAudio::resumeEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) mixer().Mix_Resume(channel);
}

void SdlMixerAudio::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    for (int channel = 0; channel < kChannels; ++channel)
        if (_channels[channel].busy) applyVolume(channel);
}

void SdlMixerAudio::end() {
    // Halted channels are free at once; their late notices no longer match a play.
    mixer().Mix_HaltChannel(-1);
    _channels.fill(Channel{});
    mixer().Mix_HaltMusic();
    for (auto& entry : _chunks) mixer().Mix_FreeChunk(entry.second);
    for (auto& entry : _music) mixer().Mix_FreeMusic(entry.second);
    _chunks.clear();
    _music.clear();
    _currentPath.clear();
}

}  // namespace engine
