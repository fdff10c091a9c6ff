/*
 * Turns game events and screen changes into calls on the audio engine, filtered by three switches:
 * sound, music and the ad pause. Music requests first record the wanted track and the kind of
 * screen, and only then test the switches, so a request made in silence can be honoured later.
 * Switching music on, the end of an ad and the return to the foreground work from that record.
 * Effects keep no such record: one asked for in silence is dropped. Initialize must run to replace
 * the default switches with the stored choices.
 */
#include "core/AudioManager.h"

#include <cstdio>

#include "core/Events.h"
#include "data/LocalDBManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"

AudioManager* AudioManager::ptrAudioMgr = nullptr;

namespace {
const char* const kMainTheme = "sounds/Main.mp3";

engine::AudioEngine* player() { return engine::AudioEngine::getInstance(); }

// The longest int takes 11 characters, which makes 28 with the fixed text and 29 with the
// terminator, so 32 bytes hold every number.
std::string puzzleTrack(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "sounds/Puzzle%d.mp3", number);
    return name;
}
}  // namespace

AudioManager* AudioManager::getInstance() {
    if (!ptrAudioMgr) ptrAudioMgr = new AudioManager();
    return ptrAudioMgr;
}

// Clearing the pointer after the delete lets getInstance build a new object; deleting a null
// pointer does nothing, so a second call is harmless.
void AudioManager::destroyInstance() {
    delete ptrAudioMgr;
    ptrAudioMgr = nullptr;
}

AudioManager::AudioManager() {
    EventManager::RegisterForEvent(this, &AudioManager::OnSignalSoundChange);
    EventManager::RegisterForEvent(this, &AudioManager::OnSignalMusicChange);
    EventManager::RegisterForEvent(this, &AudioManager::OnHandlePrefChanges);
}

// Mirrors the constructor: each handler registered there must be removed here, or an event could
// reach a deleted object.
AudioManager::~AudioManager() {
    EventManager::UnRegisterForEvent(this, &AudioManager::OnSignalSoundChange);
    EventManager::UnRegisterForEvent(this, &AudioManager::OnSignalMusicChange);
    EventManager::UnRegisterForEvent(this, &AudioManager::OnHandlePrefChanges);
}

void AudioManager::Initialize() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The tracks and a few effects are loaded ahead by full path; the other effects are first
    // handed to the engine when they are played.
    player()->preloadBackgroundMusic(files->fullPathForFilename(kMainTheme));
    for (int track = 1; track <= 5; ++track) player()->preloadBackgroundMusic(files->fullPathForFilename(puzzleTrack(track)));
    for (const char* effect : {"sounds/sfx/click.mp3", "sounds/sfx/UIPopup2.mp3", "sounds/sfx/shuffle.mp3"})
        player()->preloadEffect(files->fullPathForFilename(effect));
    player()->setBackgroundMusicVolume(1.0f);
    player()->setEffectsVolume(1.0f);
    readPreferences();
}

void AudioManager::readPreferences() {
    // A failed read leaves both switches on.
    bool sound = true, music = true, notifications = true;
    std::string language;
    // The read fills four values at once; only sound and music are kept here, the other two are
    // needed just for the call.
    LocalDBManager::getInstance()->getUserPreference(sound, music, notifications, language);
    _sound = sound;
    _music = music;
}

// Does not test the switches, so callers must have decided that music may play.
void AudioManager::startTrack(const std::string& track) {
    if (player()->isBackgroundMusicPlaying()) player()->stopBackgroundMusic(false);
    player()->playBackgroundMusic(track, true);
    _started = true;
}

// Switching off clears _started, so switching on again starts the current track from its
// beginning. When _started is still set, the engine is asked to resume instead. With no track
// chosen yet, switching on does nothing.
void AudioManager::applyMusicSwitch(bool on) {
    if (!on) {
        player()->stopBackgroundMusic(false);
        _started = false;
    } else if (_started) {
        player()->resumeBackgroundMusic();
    } else if (!_currentTrack.empty()) {
        startTrack(_currentTrack);
    }
}

void AudioManager::OnSignalSoundChange(EventSignalSoundStateChange* event) {
    if (!event) return;
    if (event->soundOn)
        player()->resumeAllEffects();
    else
        player()->stopAllEffects();
    _sound = event->soundOn;
}

void AudioManager::OnSignalMusicChange(EventSignalMusicStateChange* event) {
    if (!event) return;
    applyMusicSwitch(event->musicOn);
    _music = event->musicOn;
}

// The event's content is not read, so a null event is accepted here, unlike in the two handlers
// above.
void AudioManager::OnHandlePrefChanges(EventHandlePrefChanges*) {
    readPreferences();
    if (_sound)
        player()->resumeAllEffects();
    else
        player()->stopAllEffects();
    applyMusicSwitch(_music);
}

void AudioManager::PlayMainTheme() {
    _currentTrack = kMainTheme;
    // Remembered also while silent, so that the end of an ad resumes the last screen's kind of music.
    _mainTheme = true;
    if (!_music || _adPause) return;
    startTrack(_currentTrack);
}

void AudioManager::PlayPuzzleTheme(int) {
    // The counter may stand at 6 after track 5 and is wrapped on the next call: 5 plays and stores
    // 6, then 6 becomes track 1 and stores 2. It advances before the switches are tested, so
    // silent screens also use up a track.
    int track = _nextPuzzleTrack > 5 ? 1 : _nextPuzzleTrack;
    _nextPuzzleTrack = track + 1;
    _currentTrack = puzzleTrack(track);
    _mainTheme = false;
    if (!_music || _adPause) return;
    startTrack(_currentTrack);
}

void AudioManager::StopBackgroundMusic() {
    if (_music && !_adPause && player()->isBackgroundMusicPlaying()) player()->stopBackgroundMusic(false);
}

void AudioManager::OnPauseBackgroundMusic() {
    // The engine is stopped directly because StopBackgroundMusic does nothing once _adPause is
    // set. _currentTrack and _mainTheme stay as they were for the resume.
    if (_music) player()->stopBackgroundMusic(false);
    _adPause = true;
}

void AudioManager::OnResumeBackgroundMusic() {
    // Cleared before the theme is played, since both theme methods return early while it is set. A
    // puzzle screen gets the next track in turn, not the one the ad interrupted.
    _adPause = false;
    if (!_music) return;
    if (_mainTheme)
        PlayMainTheme();
    else
        PlayPuzzleTheme(0);
}

void AudioManager::OnResumeBackgroundMusicForPollfish() {
    if (!_adPause) return;
    if (_music) applyMusicSwitch(true);
    _adPause = false;
}

void AudioManager::HandleForegroundSetup() {
    engine::AudioEngine::end();
    if (!_music) return;
    _adPause = false;
    if (_mainTheme)
        PlayMainTheme();
    else
        PlayPuzzleTheme(0);
}

// Gate for all effects. A return of 0 means silence, which is why StopBombTick can use 0 for "no
// tick stored".
unsigned AudioManager::playEffect(const char* file, bool loop) {
    if (!_sound || _adPause) return 0;
    return player()->playEffect(std::string("sounds/sfx/") + file, loop, 1.0f, 0.0f, 1.0f);
}

void AudioManager::StopBombTick() {
    if (_bombTickId == 0) return;
    player()->stopEffect(_bombTickId);
    _bombTickId = 0;
}

// The old tick is stopped first because its id is about to be replaced, and a looping effect whose
// id is lost could no longer be stopped singly. When the new one does not start, the id stays 0.
void AudioManager::PlayBombTick() {
    StopBombTick();
    if (unsigned id = playEffect("bombtick.mp3", true)) _bombTickId = id;
}

void AudioManager::PlayBombExplode() {
    if (!_sound || _adPause) return;
    StopBombTick();
    playEffect("bombexplode.mp3");
}

// Each of the one-shot effects below plays once and drops its id, so it cannot be stopped on its
// own later.
void AudioManager::PlayClick1() { playEffect("click.mp3"); }
void AudioManager::PlayCorrectWord() { playEffect("correctword.mp3"); }
void AudioManager::PlayWrongWord() { playEffect("wrongword3_4.mp3"); }
void AudioManager::PlayBonusWord() { playEffect("bonusword.mp3"); }
void AudioManager::PlayAlreadyFoundWord() { playEffect("alreadyfoundword.mp3"); }
void AudioManager::PlayPopupItem() { playEffect("UIPopup2.mp3"); }
void AudioManager::PlayShuffle() { playEffect("shuffle.mp3"); }
void AudioManager::PlayGlassBreak() { playEffect("glassbreak.mp3"); }
void AudioManager::PlayRocketLaunch() { playEffect("rocketlaunch.mp3"); }
void AudioManager::PlayRocketExplode() { playEffect("rocketburst.mp3"); }
void AudioManager::PlayRocketRevealLetter() { playEffect("rocketrevealletter.mp3"); }
void AudioManager::PlayHint() { playEffect("hintexplode.mp3"); }
void AudioManager::PlayArrowHit() { playEffect("arrowhit.mp3"); }
void AudioManager::PlayTileSelect() { playEffect("tileselect.mp3"); }
void AudioManager::PlayTileDeselect() { playEffect("tiledeselect.mp3"); }
void AudioManager::PlayLevelStart() { playEffect("levelstart2.mp3"); }
void AudioManager::PlayLevelEnd() { playEffect("levelend2.mp3"); }
void AudioManager::PlayLevelDoneMessage() { playEffect("leveldonemessage2_2.mp3"); }
void AudioManager::PlayIncrementPoints() { playEffect("incrementcounter.mp3"); }
void AudioManager::PlayIncrementProgress() { playEffect("levelprogressbar.mp3"); }
void AudioManager::PlayDropCoins() { playEffect("coindrop.mp3"); }
void AudioManager::PlayLevelCompleteFirework() { playEffect("leveloverfirework1.mp3"); }
void AudioManager::PlayShowLevelDoneReward() { playEffect("dailyrewardwon3.mp3"); }
void AudioManager::PlayLevelStamped() { playEffect("levelcompletestamp.mp3"); }
void AudioManager::PlayAlreadyFoundBonusWord() { playEffect("bonuswordalreadyfound.mp3"); }
void AudioManager::PlayCoinPicked() { playEffect("singlecoinselect2_3.mp3"); }
void AudioManager::PlayCoinDropped() { playEffect("singlecoindrop.mp3"); }
void AudioManager::PlayRotatelevel() { playEffect("rotatelevel.mp3"); }
void AudioManager::PlayBadgeReveal() { playEffect("showbadge.mp3"); }
