// Music by screen and the puzzle-track cycle, the ad pause, the sound and music switches, every effect's file
// and the bomb tick.
#include <gtest/gtest.h>

#include "core/AudioManager.h"
#include "core/Events.h"
#include "data/LocalDBManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

// Exercises the audio manager against the recording audio backend of a fully loaded game. A test
// calls the manager or fires a switch event, then reads two things from the recorder: the call
// log, for what was requested, and the state of the music and effects, for what is sounding now.
// Clearing the log leaves the sounds alone, so a test can build up a situation, clear, and then
// judge just the next action. The manager's remembered track, its puzzle cycle and the stored bomb
// tick id carry over between calls, so the order of calls within a test matters.
const std::string kMain = "sounds/Main.mp3";
std::string puzzle(int n) { return "sounds/Puzzle" + std::to_string(n) + ".mp3"; }

// Each test begins with the game loaded, its menu theme chosen and the call log empty; several
// tests compare the log without clearing it first and rely on that.
class AudioTest : public uikittest::LoadedGameTest {
protected:
    AudioManager* audio() { return AudioManager::getInstance(); }
    const engine::RecordingAudio::Sound& music() { return driver().audio().music(); }
    // The recorder keeps the resolved path of the current music, while the play log is compared by
    // relative name, so the name is resolved here before comparing. A track that plays without
    // looping counts as not playing.
    bool musicPlaying(const std::string& file) {
        const auto& now = music();
        return now.state == engine::PlayState::Playing && now.loop &&
               now.file == engine::FileUtils::getInstance()->fullPathForFilename(file);
    }
    // Fires the event instead of calling the handler, so the manager's subscription is covered as
    // well as its reaction.
    void switchSound(bool on) {
        EventSignalSoundStateChange event(on);
        EventManager::FireEvent(event);
    }
    void switchMusic(bool on) {
        EventSignalMusicStateChange event(on);
        EventManager::FireEvent(event);
    }
};

TEST_F(AudioTest, StartUpPreloadsTheMusicAndThreeEffectsAtFullVolume) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> music{files->fullPathForFilename(kMain)};
    // The comparison is of whole vectors, so the order (main theme, then puzzle tracks 1 to 5) and
    // the absence of extra preloads are checked too.
    for (int n = 1; n <= 5; ++n) music.push_back(files->fullPathForFilename(puzzle(n)));
    EXPECT_EQ(driver().audio().preloadedMusic(), music);
    EXPECT_EQ(driver().audio().preloadedEffects(),
              (std::vector<std::string>{files->fullPathForFilename("sounds/sfx/click.mp3"),
                                        files->fullPathForFilename("sounds/sfx/UIPopup2.mp3"),
                                        files->fullPathForFilename("sounds/sfx/shuffle.mp3")}));
    EXPECT_FLOAT_EQ(driver().audio().musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(driver().audio().effectsVolume(), 1.0f);
    EXPECT_TRUE(audio()->IsSoundOn());
    EXPECT_TRUE(audio()->IsMusicOn());
}

TEST_F(AudioTest, PuzzleTracksCycleOneToFiveWhateverTheArgument) {
    // Six calls for five tracks, so the wrap shows: 7, 1, 300, 0, -2, 12 give tracks 1, 2, 3, 4,
    // 5, 1. Zero and a negative number are included because the argument must not influence the
    // choice.
    for (int childlevel : {7, 1, 300, 0, -2, 12}) audio()->PlayPuzzleTheme(childlevel);
    EXPECT_EQ(playedMusic(), (std::vector<std::string>{puzzle(1), puzzle(2), puzzle(3), puzzle(4), puzzle(5),
                                                       puzzle(1)}));
    EXPECT_TRUE(musicPlaying(puzzle(1)));
}

TEST_F(AudioTest, EachScreenRestartsTheMainThemeFromItsBeginning) {
    // With the menu theme silenced and that stop cleared from the log, the first play below finds
    // nothing to stop and the second stops the first: two plays, one stop. Asking for the track
    // that is already playing is not skipped.
    audio()->StopBackgroundMusic();  // the main menu's theme
    driver().audio().clearCalls();
    audio()->PlayMainTheme();
    audio()->PlayMainTheme();
    EXPECT_EQ(playedMusic(), (std::vector<std::string>{kMain, kMain}));
    EXPECT_EQ(driver().audio().callsOf("stopBackgroundMusic").size(), 1u);  // the playing track stops first
    EXPECT_TRUE(musicPlaying(kMain));
    EXPECT_EQ(audio()->GetCurrentTrack(), kMain);
}

TEST_F(AudioTest, MusicOffAndOnRestartsTheCurrentTrack) {
    audio()->PlayPuzzleTheme(1);
    switchMusic(false);
    EXPECT_EQ(music().state, engine::PlayState::Stopped);
    EXPECT_FALSE(audio()->IsMusicOn());
    // Replaces puzzle track 1 as the remembered track without starting it, which is why switching
    // on later plays the main theme and not the puzzle track.
    audio()->PlayMainTheme();  // chosen while off: only remembered
    EXPECT_EQ(music().state, engine::PlayState::Stopped);
    driver().audio().clearCalls();
    switchMusic(true);
    EXPECT_EQ(playedMusic(), std::vector<std::string>{kMain});
    EXPECT_TRUE(musicPlaying(kMain));
}

TEST_F(AudioTest, MusicOnBeforeAnyScreenChoseATrackPlaysNothing) {
    // A fresh audio service: the main menu of the loaded game chose its track already.
    AudioManager::destroyInstance();
    audio()->Initialize();
    // Switched off first so that switching on is a real change, the case that would restart a
    // remembered track. The new instance remembers none, so only the switch itself changes.
    switchMusic(false);
    driver().audio().clearCalls();
    switchMusic(true);
    EXPECT_TRUE(playedMusic().empty());
    EXPECT_EQ(music().state, engine::PlayState::Stopped);
    EXPECT_TRUE(audio()->IsMusicOn());
}

TEST_F(AudioTest, NullEventsAreIgnored) {
    audio()->PlayMainTheme();
    // A fired event always refers to an object, so the handlers are called directly to reach the
    // null case. It must neither stop the music nor flip a switch.
    audio()->OnSignalMusicChange(nullptr);
    audio()->OnSignalSoundChange(nullptr);
    EXPECT_TRUE(musicPlaying(kMain));
    EXPECT_TRUE(audio()->IsSoundOn());
}

TEST_F(AudioTest, AfterAnAdAPuzzleScreenGoesOnWithTheNextTrackAndOtherScreensWithTheMainTheme) {
    audio()->PlayPuzzleTheme(1);
    audio()->OnPauseBackgroundMusic();
    EXPECT_EQ(music().state, engine::PlayState::Stopped);
    // The ad pause silences effects as well, although the sound switch is still on.
    audio()->PlayClick1();
    EXPECT_TRUE(playedEffects().empty());
    // Resuming after a puzzle screen takes the next number of the cycle: track 1 was stopped, so
    // track 2 starts.
    audio()->OnResumeBackgroundMusic();
    EXPECT_TRUE(musicPlaying(puzzle(2)));

    audio()->PlayMainTheme();
    audio()->OnPauseBackgroundMusic();
    driver().audio().clearCalls();
    audio()->OnResumeBackgroundMusic();
    EXPECT_EQ(playedMusic(), std::vector<std::string>{kMain});
    EXPECT_FALSE(audio()->IsAdPaused());
}

TEST_F(AudioTest, DuringAnAdScreensOnlyRecordTheirTrackAndTheCycleStillAdvances) {
    audio()->OnPauseBackgroundMusic();
    audio()->PlayPuzzleTheme(1);
    EXPECT_EQ(audio()->GetCurrentTrack(), puzzle(1));
    audio()->PlayMainTheme();
    EXPECT_EQ(audio()->GetCurrentTrack(), kMain);
    EXPECT_TRUE(playedMusic().empty());
    // Takes number 2 of the cycle without playing it; number 1 went to the first puzzle screen
    // above, and the main theme in between did not reset the count.
    audio()->PlayPuzzleTheme(1);
    EXPECT_TRUE(playedMusic().empty());
    audio()->OnResumeBackgroundMusic();  // the last screen was a puzzle: the cycle goes on at 3
    EXPECT_EQ(playedMusic(), std::vector<std::string>{puzzle(3)});
}

TEST_F(AudioTest, SoundOffSilencesEveryEffectAndStopsThePlayingOnes) {
    audio()->PlayBombTick();
    ASSERT_NE(audio()->GetBombTickId(), 0u);
    switchSound(false);
    EXPECT_TRUE(driver().audio().playingEffects().empty());
    driver().audio().clearCalls();
    audio()->PlayClick1();
    audio()->PlayCorrectWord();
    audio()->PlayBombExplode();  // leaves the stored tick alone
    EXPECT_TRUE(playedEffects().empty());
    // Switching sound off stops the tick but keeps its id, so a nonzero id does not prove that a
    // tick is sounding.
    EXPECT_NE(audio()->GetBombTickId(), 0u);
    switchSound(true);
    // The click is the only effect logged after sound returns: the stopped tick is not started
    // again.
    audio()->PlayClick1();
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"sounds/sfx/click.mp3"});
}

using Effect = void (AudioManager::*)();
// Pairs a member function of the manager with the file it must play, named relative to the effects
// folder.
struct EffectCase {
    Effect play;
    const char* file;
};

TEST_F(AudioTest, EveryEffectPlaysItsOwnFileOnceUnlessSoundIsOff) {
    const EffectCase cases[] = {
        {&AudioManager::PlayClick1, "click.mp3"},
        {&AudioManager::PlayCorrectWord, "correctword.mp3"},
        {&AudioManager::PlayWrongWord, "wrongword3_4.mp3"},
        {&AudioManager::PlayBonusWord, "bonusword.mp3"},
        {&AudioManager::PlayAlreadyFoundWord, "alreadyfoundword.mp3"},
        {&AudioManager::PlayPopupItem, "UIPopup2.mp3"},
        {&AudioManager::PlayShuffle, "shuffle.mp3"},
        {&AudioManager::PlayGlassBreak, "glassbreak.mp3"},
        {&AudioManager::PlayBombExplode, "bombexplode.mp3"},
        {&AudioManager::PlayRocketLaunch, "rocketlaunch.mp3"},
        {&AudioManager::PlayRocketExplode, "rocketburst.mp3"},
        {&AudioManager::PlayRocketRevealLetter, "rocketrevealletter.mp3"},
        {&AudioManager::PlayHint, "hintexplode.mp3"},
        {&AudioManager::PlayArrowHit, "arrowhit.mp3"},
        {&AudioManager::PlayTileSelect, "tileselect.mp3"},
        {&AudioManager::PlayTileDeselect, "tiledeselect.mp3"},
        {&AudioManager::PlayLevelStart, "levelstart2.mp3"},
        {&AudioManager::PlayLevelEnd, "levelend2.mp3"},
        {&AudioManager::PlayLevelDoneMessage, "leveldonemessage2_2.mp3"},
        {&AudioManager::PlayIncrementPoints, "incrementcounter.mp3"},
        {&AudioManager::PlayIncrementProgress, "levelprogressbar.mp3"},
        {&AudioManager::PlayDropCoins, "coindrop.mp3"},
        {&AudioManager::PlayLevelCompleteFirework, "leveloverfirework1.mp3"},
        {&AudioManager::PlayShowLevelDoneReward, "dailyrewardwon3.mp3"},
        {&AudioManager::PlayLevelStamped, "levelcompletestamp.mp3"},
        {&AudioManager::PlayAlreadyFoundBonusWord, "bonuswordalreadyfound.mp3"},
        {&AudioManager::PlayCoinPicked, "singlecoinselect2_3.mp3"},
        {&AudioManager::PlayCoinDropped, "singlecoindrop.mp3"},
        {&AudioManager::PlayRotatelevel, "rotatelevel.mp3"},
        {&AudioManager::PlayBadgeReveal, "showbadge.mp3"},
    };
    for (const EffectCase& c : cases) {
        // Cleared for each case, so the count below belongs to this effect alone.
        driver().audio().clearCalls();
        (audio()->*c.play)();
        auto calls = driver().audio().callsOf("playEffect");
        // Must hold before going on, because the checks below read the first element.
        ASSERT_EQ(calls.size(), 1u) << c.file;
        EXPECT_EQ(calls[0].path, std::string("sounds/sfx/") + c.file);
        EXPECT_FALSE(calls[0].flag) << c.file;
        EXPECT_NE(calls[0].id, 0u) << c.file << " exists";
        EXPECT_FLOAT_EQ(calls[0].pitch, 1.0f);
        EXPECT_FLOAT_EQ(calls[0].pan, 0.0f);
        EXPECT_FLOAT_EQ(calls[0].gain, 1.0f);
    }
    // Second pass with sound off: the log is cleared once before the loop, so a single check
    // covers all the effects and the tick. No tick was stored earlier, and one requested in
    // silence leaves the id at 0.
    switchSound(false);
    driver().audio().clearCalls();
    for (const EffectCase& c : cases) (audio()->*c.play)();
    audio()->PlayBombTick();
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(audio()->GetBombTickId(), 0u);
}

TEST_F(AudioTest, PlacedTilesIsSilent) {
    audio()->PlayPlacedTiles();
    // Checks the whole log, not just the effects, so even a stop or a music call would fail.
    EXPECT_TRUE(driver().audio().calls().empty());
}

TEST_F(AudioTest, TheBombTickLoopsUntilTheExplosionStopsIt) {
    audio()->PlayBombTick();
    // Kept in a local because the explosion resets the manager's id to 0, and the stopped effect
    // is still looked up by it afterwards.
    unsigned tick = audio()->GetBombTickId();
    ASSERT_NE(tick, 0u);
    ASSERT_NE(driver().audio().effect(tick), nullptr);
    EXPECT_TRUE(driver().audio().effect(tick)->loop);
    driver().advance(2);
    EXPECT_EQ(driver().audio().effect(tick)->state, engine::PlayState::Playing);
    audio()->PlayBombExplode();
    EXPECT_EQ(driver().audio().effect(tick)->state, engine::PlayState::Stopped);
    EXPECT_EQ(audio()->GetBombTickId(), 0u);
    EXPECT_EQ(playedEffects().back(), "sounds/sfx/bombexplode.mp3");
}

TEST_F(AudioTest, ASecondBombStopsTheFirstTickAndAnEmptiedBoardStopsTheStoredOne) {
    audio()->PlayBombTick();
    unsigned first = audio()->GetBombTickId();
    audio()->PlayBombTick();
    unsigned second = audio()->GetBombTickId();
    EXPECT_NE(first, second);
    // Just one tick may sound at a time. The manager stores a single id, so a first tick left
    // running could no longer be stopped through it.
    EXPECT_EQ(driver().audio().playingEffects(), std::vector<unsigned>{second});
    driver().audio().clearCalls();
    // Unlike the explosion, this ends the tick without playing an effect of its own.
    audio()->StopBombTick();
    EXPECT_TRUE(driver().audio().playingEffects().empty());
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(audio()->GetBombTickId(), 0u);
    audio()->StopBombTick();  // nothing stored: nothing happens
    // Two stop requests but one backend call: the second finds the id at 0. The stop caused by the
    // second bomb was cleared from the log before.
    EXPECT_EQ(driver().audio().callsOf("stopEffect").size(), 1u);
}

TEST_F(AudioTest, StoredPreferencesApplyAtOnceWhenRestored) {
    audio()->PlayMainTheme();
    audio()->PlayBombTick();
    // Written before the event is fired: the event carries no values, so the manager has to read
    // the switches from the store.
    ASSERT_TRUE(LocalDBManager::getInstance()->setUserAllPreference(false, false, true, "en_us"));
    EventHandlePrefChanges changed;
    EventManager::FireEvent(changed);
    EXPECT_FALSE(audio()->IsSoundOn());
    EXPECT_FALSE(audio()->IsMusicOn());
    EXPECT_EQ(music().state, engine::PlayState::Stopped);
    EXPECT_TRUE(driver().audio().playingEffects().empty());

    ASSERT_TRUE(LocalDBManager::getInstance()->setUserAllPreference(true, true, true, "en_us"));
    driver().audio().clearCalls();
    EventManager::FireEvent(changed);
    EXPECT_TRUE(audio()->IsSoundOn());
    EXPECT_EQ(playedMusic(), std::vector<std::string>{kMain});  // the music was stopped, so it starts afresh
}

TEST_F(AudioTest, StoredSwitchesTakeEffectAtTheNextPlayAfterStartUp) {
    ASSERT_TRUE(LocalDBManager::getInstance()->setUserAllPreference(false, false, true, "en_us"));
    audio()->Initialize();
    // Cleared after initialising, so only what the two plays below request is judged, not whether
    // music already sounding was stopped.
    driver().audio().clearCalls();
    audio()->PlayMainTheme();
    audio()->PlayClick1();
    EXPECT_TRUE(driver().audio().callsOf("playBackgroundMusic").empty());
    EXPECT_TRUE(playedEffects().empty());
}

}  // namespace
