#pragma once
// The game's only player of music and sound effects: keeps the player's sound and music choices in memory,
// chooses the music track (the main theme on non-puzzle screens, puzzle tracks 1 to 5 in turn on puzzle
// screens) and offers one operation per sound effect, so that no other class names a sound file.
// Main thread only.
#include <string>

class EventSignalSoundStateChange;
class EventSignalMusicStateChange;
class EventHandlePrefChanges;

class AudioManager {
public:
    static AudioManager* getInstance();
    // Unregisters and drops the instance; the next getInstance starts fresh (test isolation).
    static void destroyInstance();

    // Preloads the music and the first effects, sets full volumes and reads the stored sound and music choices
    // (they take effect at the next play).
    void Initialize();

    void OnSignalSoundChange(EventSignalSoundStateChange* event);
    void OnSignalMusicChange(EventSignalMusicStateChange* event);
    // Re-reads the stored choices and applies them at once.
    void OnHandlePrefChanges(EventHandlePrefChanges* event);

    // Music. Each screen change restarts its track from the beginning.
    void PlayMainTheme();
    // The argument is not used: the tracks follow each other 1, 2, 3, 4, 5, 1, ... for the whole run.
    void PlayPuzzleTheme(int childlevel);
    void StopBackgroundMusic();
    // Around a full-screen ad: the pause silences everything; the resume starts the screen's music afresh.
    void OnPauseBackgroundMusic();
    void OnResumeBackgroundMusic();
    void OnResumeBackgroundMusicForPollfish();
    void HandleForegroundSetup();

    // Effects: silent while sound is off or an ad has paused the music.
    void PlayClick1();
    void PlayCorrectWord();
    void PlayWrongWord();
    void PlayBonusWord();
    void PlayAlreadyFoundWord();
    void PlayPopupItem();
    void PlayShuffle();
    void PlayGlassBreak();
    // Loops until the bomb explodes; a tick still playing from an earlier bomb is stopped first.
    void PlayBombTick();
    void PlayBombExplode();
    // Stops a stored bomb tick without playing anything (the board was emptied before the bomb went off).
    void StopBombTick();
    void PlayRocketLaunch();
    void PlayRocketExplode();
    void PlayRocketRevealLetter();
    void PlayHint();
    void PlayArrowHit();
    void PlayTileSelect();
    void PlayTileDeselect();
    void PlayLevelStart();
    void PlayLevelEnd();
    void PlayLevelDoneMessage();
    void PlayIncrementPoints();
    void PlayIncrementProgress();
    void PlayDropCoins();
    void PlayLevelCompleteFirework();
    void PlayShowLevelDoneReward();
    void PlayLevelStamped();
    void PlayAlreadyFoundBonusWord();
    void PlayCoinPicked();
    void PlayCoinDropped();
    void PlayRotatelevel();
    void PlayBadgeReveal();
    void PlayPlacedTiles() {}

    bool IsSoundOn() const { return _sound; }
    bool IsMusicOn() const { return _music; }
    bool IsAdPaused() const { return _adPause; }
    const std::string& GetCurrentTrack() const { return _currentTrack; }
    unsigned GetBombTickId() const { return _bombTickId; }

private:
    AudioManager();
    ~AudioManager();
    static AudioManager* ptrAudioMgr;

    // The effect's id, or 0 when nothing plays.
    unsigned playEffect(const char* file, bool loop = false);
    // Stops any playing track, then plays `track` looped.
    void startTrack(const std::string& track);
    // Off stops the music; on resumes a started track or starts the current one.
    void applyMusicSwitch(bool on);
    void readPreferences();

    unsigned _bombTickId = 0;
    bool _sound = true;
    bool _music = true;
    bool _adPause = false;
    int _nextPuzzleTrack = 1;
    bool _started = false;
    bool _mainTheme = false;
    std::string _currentTrack;
};
