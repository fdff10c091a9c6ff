/*
 * Defines what can be sent over the event bus. The bus looks handlers up by the class named at
 * compile time, so the class itself is the message and even an event without data needs its own
 * type. A handler registered for one class is not called for another, however alike they are.
 * FireEvent takes a non-const reference, so a firer needs a named event, filled through the
 * constructor. Handlers run before the firing returns and must copy what they want to keep.
 */
#pragma once
// The event classes of the game (EventEconomyChanged lives with the economy). Payloads are plain fields; texts
// are owned copies. Each event lives on its firer's stack for one firing.
#include <cstdint>
#include <string>

#include "core/EventManager.h"

// Events without payload.
class EventAdAvailableCheck : public EventBase {};
class EventArrowFoundLetter : public EventBase {};
class EventBannerAdAvailable : public EventBase {};
class EventBonusWordAlreadyFoundInGameGrid : public EventBase {};
class EventCheckNotifyLaunch : public EventBase {};
class EventDailyPuzzleAlreadyCompleted : public EventBase {};
class EventDailyPuzzleAvailable : public EventBase {};
class EventFBLoginFailure : public EventBase {};
// A player's data was restored from a server answer and written to the database.
class EventFBLoginUpdatesAvailable : public EventBase {};
class EventForceGuestLogin : public EventBase {};
class EventGameGridComplete : public EventBase {};
class EventGameModeDailyPuzzle : public EventBase {};
class EventGameViewShowDict : public EventBase {};
class EventGamelevelCompleted : public EventBase {};
class EventGuestLoginFailure : public EventBase {};
class EventGuestPerformDailyTasks : public EventBase {};
class EventHandlePrefChanges : public EventBase {};
class EventHideWait : public EventBase {};
// Fired by the handler that GameApplication gives to the connectivity monitor at launch.
class EventInternetAvailable : public EventBase {};
class EventLoginFailure : public EventBase {};
class EventLoginSuccess : public EventBase {};
class EventOnGameEnter : public EventBase {};
class EventOpenSublevelPlace : public EventBase {};
class EventRefreshGameGrid : public EventBase {};
class EventResetGameIAPFlags : public EventBase {};
class EventShowWait : public EventBase {};
class EventShuffleBoardLetters : public EventBase {};

// One number.
class EventBonusWordFoundInGameGrid : public EventBase {
public:
    // The explicit keyword keeps a bare number from turning into an event by accident; an event
    // built without an argument carries 0.
    explicit EventBonusWordFoundInGameGrid(int32_t count = 0) : bonusWordsFound(count) {}
    int32_t bonusWordsFound;
};

class EventLevelChanged : public EventBase {
public:
    // The number is a sublevel id, although the class is named after the level.
    explicit EventLevelChanged(int32_t sublevel = 0) : sublevelId(sublevel) {}
    int32_t sublevelId;
};

class EventWordAlreadyFoundInGameGrid : public EventBase {
public:
    // Three events carry a word index in this form; being separate types, they reach separate
    // handlers. An index left out reads as 0, the same as an index given as 0.
    explicit EventWordAlreadyFoundInGameGrid(int32_t index = 0) : wordIndex(index) {}
    int32_t wordIndex;
};

class EventWordFoundInGameGrid : public EventBase {
public:
    explicit EventWordFoundInGameGrid(int32_t index = 0) : wordIndex(index) {}
    int32_t wordIndex;
};

class EventWordFoundInTileRack : public EventBase {
public:
    explicit EventWordFoundInTileRack(int32_t index = 0) : wordIndex(index) {}
    int32_t wordIndex;
};

// One flag.
class EventEmptyLetterRack : public EventBase {
public:
    explicit EventEmptyLetterRack(bool wrong = false) : wrongWord(wrong) {}
    bool wrongWord;
};

class EventSignalMusicStateChange : public EventBase {
public:
    // Music, notifications and sound have a class each, so a handler for one switch is not called
    // for the others.
    explicit EventSignalMusicStateChange(bool on = false) : musicOn(on) {}
    bool musicOn;
};

class EventSignalNotifStateChange : public EventBase {
public:
    explicit EventSignalNotifStateChange(bool on = false) : notificationsOn(on) {}
    bool notificationsOn;
};

class EventSignalSoundStateChange : public EventBase {
public:
    explicit EventSignalSoundStateChange(bool on = false) : soundOn(on) {}
    bool soundOn;
};

// One text.
class EventGuestLoginSuccess : public EventBase {
public:
    // In guid(std::move(guid)) the outer name is the member and the inner one the parameter, so
    // the text is taken into the parameter and then moved, not copied again, into the event.
    explicit EventGuestLoginSuccess(std::string guid = {}) : guid(std::move(guid)) {}
    std::string guid;
};

class EventRemoveDeselectedLetter : public EventBase {
public:
    explicit EventRemoveDeselectedLetter(std::string letter = {}) : letter(std::move(letter)) {}
    std::string letter;
};

class EventSelectedLetter : public EventBase {
public:
    explicit EventSelectedLetter(std::string letter = {}) : letter(std::move(letter)) {}
    std::string letter;
};

class EventShowBookForBonusWord : public EventBase {
public:
    explicit EventShowBookForBonusWord(std::string word = {}) : word(std::move(word)) {}
    std::string word;
};

class EventShowNotifyWord : public EventBase {
public:
    // Carries the word's id as text, whereas EventShowBookForBonusWord carries the word.
    explicit EventShowNotifyWord(std::string wordId = {}) : wordId(std::move(wordId)) {}
    std::string wordId;
};

// Several values.
class EventFBLoginSuccess : public EventBase {
public:
    // All three are strings, so swapped arguments still compile; the order is id, name, email.
    EventFBLoginSuccess(std::string fbid = {}, std::string name = {}, std::string email = {})
        : fbid(std::move(fbid)), name(std::move(name)), email(std::move(email)) {}
    std::string fbid;
    std::string name;
    std::string email;
};

class EventShowBadge : public EventBase {
public:
    EventShowBadge(int32_t badge = 0, bool isNew = false) : badgeId(badge), isNew(isNew) {}
    int32_t badgeId;
    bool isNew;
};

class EventSublevelChanged : public EventBase {
public:
    EventSublevelChanged(int32_t sublevel = 0, int32_t childlevel = 0) : sublevelId(sublevel), childlevelId(childlevel) {}
    int32_t sublevelId;
    int32_t childlevelId;
};

class EventChildlevelAlreadyCompleted : public EventBase {
public:
    // The ids run from the inside out here: childlevel, sublevel, level. EventLevelCompleted takes
    // them the other way round, and as all are int32_t the compiler does not notice a mix-up.
    EventChildlevelAlreadyCompleted(int32_t childlevel = 0, int32_t sublevel = 0, int32_t level = 0)
        : childlevelId(childlevel), sublevelId(sublevel), levelId(level) {}
    int32_t childlevelId;
    int32_t sublevelId;
    int32_t levelId;
};

class EventChildlevelCompleted : public EventBase {
public:
    // Points and stars come first, as in the level and sublevel completion events, but the third
    // number differs: a childlevel here, a level in EventLevelCompleted, a sublevel in
    // EventSublevelCompleted.
    EventChildlevelCompleted(int32_t points = 0, int32_t stars = 0, int32_t childlevel = 0)
        : points(points), stars(stars), childlevelId(childlevel) {}
    int32_t points;
    int32_t stars;
    int32_t childlevelId;
};

class EventDailyPuzzleCompleted : public EventBase {
public:
    EventDailyPuzzleCompleted(int32_t points = 0, int32_t stars = 0) : points(points), stars(stars) {}
    int32_t points;
    int32_t stars;
};

class EventLevelAlreadyCompleted : public EventBase {
public:
    EventLevelAlreadyCompleted(int32_t sublevel = 0, int32_t level = 0) : sublevelId(sublevel), levelId(level) {}
    int32_t sublevelId;
    int32_t levelId;
};

class EventSublevelAlreadyCompleted : public EventBase {
public:
    EventSublevelAlreadyCompleted(int32_t sublevel = 0, int32_t level = 0) : sublevelId(sublevel), levelId(level) {}
    int32_t sublevelId;
    int32_t levelId;
};

class EventLevelCompleted : public EventBase {
public:
    // For example, EventLevelCompleted(120, 3, 2, 14, 55) means 120 points, 3 stars, level 2,
    // sublevel 14 and childlevel 55.
    EventLevelCompleted(int32_t points = 0, int32_t stars = 0, int32_t level = 0, int32_t sublevel = 0,
                        int32_t childlevel = 0)
        : points(points), stars(stars), levelId(level), sublevelId(sublevel), childlevelId(childlevel) {}
    int32_t points;
    int32_t stars;
    int32_t levelId;
    int32_t sublevelId;
    int32_t childlevelId;
};

class EventSublevelCompleted : public EventBase {
public:
    // Carries no level id, so a handler that needs the level has to get it elsewhere.
    EventSublevelCompleted(int32_t points = 0, int32_t stars = 0, int32_t sublevel = 0, int32_t childlevel = 0)
        : points(points), stars(stars), sublevelId(sublevel), childlevelId(childlevel) {}
    int32_t points;
    int32_t stars;
    int32_t sublevelId;
    int32_t childlevelId;
};
