// The audio engine's own rules, seen through the recording backend the test driver installs.
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/base/Director.h"
#include "engine/testing/Driver.h"

namespace {
namespace fs = std::filesystem;
using engine::AudioEngine;
using engine::PlayState;
using engine::RecordingAudio;

// A directory of sound files (the recording backend never decodes them).
class SoundFiles {
public:
    SoundFiles() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array and not a string literal. The result is a fresh directory per fixture, which keeps
        // tests that run at the same time apart.
        char pattern[] = "/tmp/lexavine-audio-XXXXXX";
        _dir = mkdtemp(pattern);
        // Each file holds the single byte "x": enough to exist, but nothing a real decoder
        // accepts. SdlMixerTest uses the same files as undecodable input. path() reads _dir, so
        // _dir must be set before this loop.
        for (const char* name : {"music.mp3", "other.mp3", "click.mp3", "tick.mp3"}) std::ofstream(path(name)) << "x";
    }
    // Removes the whole directory, including the WAV files SdlMixerTest writes into it.
    ~SoundFiles() { fs::remove_all(_dir); }
    std::string path(const std::string& name) const { return _dir + "/" + name; }

private:
    std::string _dir;
};

// Members are built in declaration order, and that order matters: driver comes first so that the
// recording backend is installed before audio and rec are fetched.
class AudioTest : public ::testing::Test {
protected:
    engine::testing::Driver driver;
    SoundFiles files;
    // Fetched once per test. After AudioEngine::end() the tests ask getInstance() again instead of
    // going on with this pointer.
    AudioEngine* audio = AudioEngine::getInstance();
    RecordingAudio& rec = driver.audio();
};

// Walks music through never played, stopped, paused and playing, and checks that only the paused
// state reacts to a resume. Backend state and engine answer are compared separately, since a wrong
// resume could show in just one of them.
TEST_F(AudioTest, ResumeActsOnlyOnPausedMusic) {
    audio->resumeBackgroundMusic();  // never played
    EXPECT_EQ(rec.music().state, PlayState::Stopped);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic(files.path("music.mp3"), true);
    audio->stopBackgroundMusic();
    audio->resumeBackgroundMusic();
    EXPECT_EQ(rec.music().state, PlayState::Stopped);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->pauseBackgroundMusic();  // pause of stopped music does nothing either
    audio->resumeBackgroundMusic();
    EXPECT_EQ(rec.music().state, PlayState::Stopped);

    audio->playBackgroundMusic(files.path("music.mp3"), true);
    audio->pauseBackgroundMusic();
    EXPECT_EQ(rec.music().state, PlayState::Paused);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_EQ(rec.music().state, PlayState::Playing);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // The four resumes are the one before any play, the one after the stop, the one after the
    // pause without effect and the one that really resumed.
    EXPECT_EQ(rec.callsOf("resumeBackgroundMusic").size(), 4u);  // every call is kept, also the no-ops
}

TEST_F(AudioTest, PlayReplacesTheTrackAndLoopingMusicKeepsPlaying) {
    audio->playBackgroundMusic(files.path("music.mp3"), true);
    // The first track is left paused on purpose: Playing after the next call then shows that a new
    // track starts afresh and does not inherit the pause.
    audio->pauseBackgroundMusic();
    audio->playBackgroundMusic(files.path("other.mp3"), true);
    EXPECT_EQ(rec.music().file, files.path("other.mp3"));
    EXPECT_EQ(rec.music().state, PlayState::Playing);
    // A one-shot effect is over after a single step, so 120 steps would expose music that wrongly
    // ends the same way.
    driver.stepFrames(120);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, EffectIdsAreUniqueAndNeverReusedAcrossEnd) {
    std::set<unsigned> ids;
    // Lives outside the round loop, so the first id of a round must also exceed the last id given
    // out before end(). Starting at 0 makes the very first id at least 1.
    unsigned last = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i) {
            // The engine is fetched anew for each call because the previous round finished with
            // end(). Even values of i loop and odd ones do not, giving two of each kind per round.
            unsigned id = AudioEngine::getInstance()->playEffect(files.path("click.mp3"), i % 2 == 0);
            EXPECT_GT(id, last);
            last = id;
            ids.insert(id);
        }
        // The step finishes the two one-shots, so end() meets finished and still looping effects
        // together.
        driver.step();
        AudioEngine::end();
    }
    // Three rounds of four effects make 12 ids. The set swallows duplicates, so a reused id would
    // make it smaller.
    EXPECT_EQ(ids.size(), 12u);
    EXPECT_EQ(ids.count(0), 0u);
    EXPECT_EQ(rec.endCount(), 3);
}

TEST_F(AudioTest, EndStopsEverythingAndTheNextPlayerHasDefaultVolumes) {
    audio->setBackgroundMusicVolume(0.25f);
    audio->setEffectsVolume(0.5f);
    audio->playBackgroundMusic(files.path("music.mp3"), true);
    unsigned tick = audio->playEffect(files.path("tick.mp3"), true);
    AudioEngine::end();
    // The backend outlives the engine's end(), so the old music and effect can still be inspected
    // through rec.
    EXPECT_EQ(rec.music().state, PlayState::Stopped);
    EXPECT_EQ(rec.effect(tick)->state, PlayState::Stopped);

    AudioEngine* next = AudioEngine::getInstance();
    EXPECT_FLOAT_EQ(next->getBackgroundMusicVolume(), 1);
    EXPECT_FLOAT_EQ(next->getEffectsVolume(), 1);
    // The volumes are checked in the backend too: it is the same object as before, so the 0.25 and
    // 0.5 set above would carry over if nobody reset them.
    EXPECT_FLOAT_EQ(rec.musicVolume(), 1);
    EXPECT_FLOAT_EQ(rec.effectsVolume(), 1);
    EXPECT_EQ(next->getEffectState(tick), PlayState::Stopped);
    // The tick was looping when the engine ended. Resuming all effects must not bring it back
    // under the new engine.
    next->resumeAllEffects();
    EXPECT_TRUE(rec.playingEffects().empty());
}

TEST_F(AudioTest, ResumeAllRevivesPausedEffectsButNeverStoppedOnes) {
    unsigned a = audio->playEffect(files.path("tick.mp3"), true);
    unsigned b = audio->playEffect(files.path("tick.mp3"), true);
    unsigned c = audio->playEffect(files.path("tick.mp3"), true);
    // The three effects take different routes: a is paused alone, b is stopped, and c is paused by
    // pauseAllEffects(), which also meets a already paused and b already stopped.
    audio->pauseEffect(a);
    audio->stopEffect(b);
    audio->pauseAllEffects();
    EXPECT_EQ(rec.effect(c)->state, PlayState::Paused);
    audio->resumeAllEffects();
    // The comparison is exact, so it also fixes the order of the ids: a before c, as they were
    // started.
    EXPECT_EQ(rec.playingEffects(), (std::vector<unsigned>{a, c}));
    EXPECT_EQ(rec.effect(b)->state, PlayState::Stopped);

    audio->stopAllEffects();
    // After a stop both forms of resume are tried, for all effects and for the single id a, which
    // had been paused and resumed earlier.
    audio->resumeAllEffects();
    audio->resumeEffect(a);
    EXPECT_TRUE(rec.playingEffects().empty());
}

TEST_F(AudioTest, OneShotEffectsEndAtTheNextStepLoopingOnesWhenStopped) {
    unsigned once = audio->playEffect(files.path("click.mp3"));
    unsigned loop = audio->playEffect(files.path("tick.mp3"), true);
    EXPECT_EQ(rec.effect(once)->state, PlayState::Playing);
    driver.step();
    EXPECT_EQ(rec.effect(once)->state, PlayState::Stopped);
    EXPECT_EQ(audio->getEffectState(once), PlayState::Stopped);
    // The looping effect has already outlived one step; 300 more show that only the explicit stop
    // ends it.
    driver.stepFrames(300);
    EXPECT_EQ(audio->getEffectState(loop), PlayState::Playing);
    audio->stopEffect(loop);
    EXPECT_EQ(rec.effect(loop)->state, PlayState::Stopped);
    EXPECT_EQ(audio->getEffectState(loop), PlayState::Stopped);
}

TEST_F(AudioTest, PausedOneShotEndsOnlyAfterItIsResumed) {
    unsigned id = audio->playEffect(files.path("click.mp3"));
    audio->pauseEffect(id);
    // One step would end a playing one-shot, so surviving five shows that the pause holds back its
    // end.
    driver.stepFrames(5);
    EXPECT_EQ(audio->getEffectState(id), PlayState::Paused);
    audio->resumeEffect(id);
    // Resuming does not finish the effect by itself; it counts as playing until the next step.
    EXPECT_EQ(audio->getEffectState(id), PlayState::Playing);
    driver.step();
    EXPECT_EQ(audio->getEffectState(id), PlayState::Stopped);
    EXPECT_EQ(rec.effect(id)->state, PlayState::Stopped);
}

TEST_F(AudioTest, StoppingUnknownOrFinishedIdsDoesNothing) {
    unsigned once = audio->playEffect(files.path("click.mp3"));
    unsigned loop = audio->playEffect(files.path("tick.mp3"), true);
    driver.step();
    audio->stopEffect(once);
    // 0 is what playEffect returns on failure, so callers may well pass it on. The id loop + 1000
    // was not handed out here, and the looping effect serves as the control that must keep
    // playing.
    audio->stopEffect(0);
    audio->stopEffect(loop + 1000);
    // Pausing a finished effect must leave it Stopped; if it became Paused, a later resume could
    // revive it.
    audio->pauseEffect(once);
    EXPECT_EQ(rec.playingEffects(), std::vector<unsigned>{loop});
    EXPECT_EQ(rec.effect(once)->state, PlayState::Stopped);
}

TEST_F(AudioTest, CallsAreRecordedWithArgumentsAndReturnedIds) {
    audio->preloadEffect(files.path("click.mp3"));
    unsigned id = audio->playEffect(files.path("click.mp3"), false, 1.5f, -0.5f, 0.8f);
    audio->stopBackgroundMusic(true);
    // Fatal on purpose, because the lines below index entries 1 and 2. The order is preload, play,
    // stop, with no extra entries in between.
    ASSERT_EQ(rec.calls().size(), 3u);
    const engine::AudioCall& play = rec.calls()[1];
    EXPECT_EQ(play.op, "playEffect");
    EXPECT_EQ(play.path, files.path("click.mp3"));
    // The flag field carries the call's boolean: the loop argument for playEffect, and the
    // argument of stopBackgroundMusic further down.
    EXPECT_FALSE(play.flag);
    EXPECT_FLOAT_EQ(play.pitch, 1.5f);
    EXPECT_FLOAT_EQ(play.pan, -0.5f);
    EXPECT_FLOAT_EQ(play.gain, 0.8f);
    EXPECT_EQ(play.id, id);
    EXPECT_EQ(rec.calls()[2].op, "stopBackgroundMusic");
    EXPECT_TRUE(rec.calls()[2].flag);
    EXPECT_EQ(rec.preloadedEffects(), std::vector<std::string>{files.path("click.mp3")});
}

TEST_F(AudioTest, MissingFileLogsOneLineAndPlaysNothing) {
    // Drops whatever was logged earlier, so the counts below cover just these three calls.
    driver.logCapture().clear();
    EXPECT_EQ(audio->playEffect(files.path("gone.mp3")), 0u);
    EXPECT_EQ(audio->playEffect("sounds/none.mp3"), 0u);
    audio->playBackgroundMusic(files.path("gone.mp3"), true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(rec.effects().empty());
    // Two lines, one from the effect and one from the music, since both were given the same
    // missing file.
    EXPECT_EQ(driver.logCapture().count("gone.mp3"), 2u);
    EXPECT_EQ(driver.logCapture().count("sounds/none.mp3"), 1u);
    EXPECT_EQ(rec.calls().back().id, 0u);
}

// The SDL_mixer backend on SDL's dummy device: real decoding and finish notices from the audio thread.
class SdlMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before open(), because SDL reads the variable when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = engine::SdlMixerAudio::open();
        // The skip leaves SetUp at once, so the backend is not swapped and the test body does not
        // run. TearDown still does.
        if (!mixer) GTEST_SKIP() << "SDL's dummy audio driver is not available";
        AudioEngine::setBackend(mixer);
    }
    // TearDown runs before the fixture's members are destroyed, so the backend is replaced while
    // driver and mixer are both still there.
    void TearDown() override { AudioEngine::setBackend(nullptr); }

    // A short mono 16-bit WAV of silence.
    std::string writeWav(const std::string& name, int samples) {
        std::string path = files.path(name);
        // The stream is flushed and closed when the function returns, so the file is complete
        // before the caller passes its path to the engine.
        std::ofstream out(path, std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out << "RIFF";
        // The RIFF size leaves out the first 8 bytes: 36 bytes of remaining header plus 2 per
        // sample. 441 samples give 882 data bytes and a size of 918.
        u32(36 + samples * 2);
        out << "WAVEfmt ";
        // A 16-byte format chunk: PCM, one channel, 44100 samples a second, 88200 bytes a second
        // (44100 x 2), 2 bytes per frame and 16 bits per sample. The derived values must change
        // along with the rate or width.
        u32(16), u16(1), u16(1), u32(44100), u32(88200), u16(2), u16(16);
        out << "data";
        u32(samples * 2);
        for (int i = 0; i < samples; ++i) u16(0);
        return path;
    }

    engine::testing::Driver driver;
    SoundFiles files;
    std::shared_ptr<engine::SdlMixerAudio> mixer;
};

TEST_F(SdlMixerTest, UndecodableFileLogsOneLineAndPlaysNothing) {
    AudioEngine* audio = AudioEngine::getInstance();
    driver.logCapture().clear();
    // The file exists but holds one byte, so the failure comes from decoding and not from a
    // missing path.
    EXPECT_EQ(audio->playEffect(files.path("click.mp3")), 0u);
    EXPECT_EQ(driver.logCapture().count("click.mp3"), 1u);
    audio->playBackgroundMusic(files.path("music.mp3"), true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(SdlMixerTest, OneShotEffectFinishesThroughTheMainThreadQueue) {
    AudioEngine* audio = AudioEngine::getInstance();
    // 441 samples at 44100 Hz last 10 ms, so the effect ends quickly; the looping one below is 100
    // ms long.
    unsigned id = audio->playEffect(writeWav("short.wav", 441), false, 2.0f, 0.5f);
    ASSERT_NE(id, 0u);
    unsigned loop = audio->playEffect(writeWav("loop.wav", 4410), true);
    // The finish is noticed on the audio thread but reaches the engine through the main thread, so
    // frames must be stepped until the state changes; just sleeping would not do.
    EXPECT_TRUE(driver.runUntil([&] { return audio->getEffectState(id) == PlayState::Stopped; }, 10));
    EXPECT_EQ(audio->getEffectState(loop), PlayState::Playing);
    // Only the first effect asks for a pitch other than the default, and it leaves exactly one
    // line about it in the log.
    EXPECT_EQ(driver.logCapture().count("pitch"), 1u);
    audio->stopEffect(loop);
    EXPECT_EQ(audio->getEffectState(loop), PlayState::Stopped);
}

}  // namespace
