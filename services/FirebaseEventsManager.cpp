/*
 * Turns each analytics event into one synchronous call on a single Java object. The static methods
 * share the bridge in bridge(), which is built on first use and bound by Init; each passes a
 * Method index and its arguments in the order of the Java signature. The level events first go
 * through levelName and reduce their daily flag to an integer.
 */
#include "services/FirebaseEventsManager.h"

#include "services/JavaBridge.h"

namespace {
// The values index the method table in bridge() by position, so a new event needs an entry at the
// same place in both: kLogLevelBegin is 7 and selects "LogLevelBegin".
enum Method {
    kLogScreenName,
    kLogBeforeLogin,
    kLogLoginSuccess,
    kLogLoginFailed,
    kLogLoginChanged,
    kLogTutorialBegin,
    kLogTutorialEnd,
    kLogLevelBegin,
    kLogLevelEnd,
    kLogEarnedIAP,
    kLogSpendIAP,
    kLogEventOneParam,
    kLogEventTwoParam,
};

// Adjacent string literals join at compile time, so "(" S "I)V" becomes "(Ljava/lang/String;I)V".
// The macro is undefined after the table to keep so short a name from leaking into later code.
#define S "Ljava/lang/String;"
JavaBridge& bridge() {
    // The last entry, one text in and a boolean out, is the form that makes bind pass its text to
    // Java's Init. The arguments of each call must agree in number, order and type with the
    // signature here, since the compiler cannot check them against it.
    static JavaBridge b(JavaBinding{"com/corvantel/FirebaseEvents/FirebaseEventsHandler",
                                    {{"LogScreenName", "(" S ")V"},
                                     {"LogBeforeLogin", "(" S S ")V"},
                                     {"LogLoginSuccess", "(" S ")V"},
                                     {"LogLoginFailed", "(" S ")V"},
                                     {"LogLoginChanged", "(" S S S S ")V"},
                                     {"LogTutorialBegin", "()V"},
                                     {"LogTutorialEnd", "()V"},
                                     {"LogLevelBegin", "(" S "I)V"},
                                     {"LogLevelEnd", "(" S "I)V"},
                                     {"LogEarnedIAP", "(" S S "II)V"},
                                     {"LogSpendIAP", "(" S S "III)V"},
                                     {"LogEventOneParam", "(" S S "I)V"},
                                     {"LogEventTwoParam", "(" S S S "II)V"}},
                                    {},
                                    false,
                                    "(" S ")Z"});
    return b;
}
#undef S

// With replay set, "abc" becomes "abc_again"; otherwise the name goes out unchanged.
std::string levelName(std::string puzzle, bool replay) { return replay ? puzzle + "_again" : puzzle; }
}  // namespace

// A second call drops the old Java object and binds a new one with the new guid.
bool FirebaseEventsManager::Init(std::string guid) { return bridge().bind(guid); }

void FirebaseEventsManager::LogScreenName(std::string screen) { bridge().callVoid(kLogScreenName, screen); }

void FirebaseEventsManager::LogBeforeLogin(std::string route, std::string connection) {
    bridge().callVoid(kLogBeforeLogin, route, connection);
}

void FirebaseEventsManager::LogLoginSuccess(std::string route) { bridge().callVoid(kLogLoginSuccess, route); }

void FirebaseEventsManager::LogLoginFailed(std::string route) { bridge().callVoid(kLogLoginFailed, route); }

void FirebaseEventsManager::LogLoginChanged(std::string previousRoute, std::string previousId,
                                            std::string newRoute, std::string newId) {
    bridge().callVoid(kLogLoginChanged, previousRoute, previousId, newRoute, newId);
}

void FirebaseEventsManager::LogTutorialBegin() { bridge().callVoid(kLogTutorialBegin); }

void FirebaseEventsManager::LogTutorialEnd() { bridge().callVoid(kLogTutorialEnd); }

void FirebaseEventsManager::LogLevelBegin(std::string puzzle, bool replay, bool daily) {
    // The signature ends in I, a Java int, so the flag is turned into an int rather than passed as
    // a bool.
    bridge().callVoid(kLogLevelBegin, levelName(puzzle, replay), daily ? 1 : 0);
}

void FirebaseEventsManager::LogLevelEnd(std::string puzzle, bool replay, bool daily) {
    bridge().callVoid(kLogLevelEnd, levelName(puzzle, replay), daily ? 1 : 0);
}

void FirebaseEventsManager::LogEarnedIAP(std::string source, std::string currency, int amount, int second) {
    bridge().callVoid(kLogEarnedIAP, source, currency, amount, second);
}

// Here the currency comes first, whereas LogEarnedIAP takes it second; both leading arguments are
// strings, so a swap compiles unnoticed.
void FirebaseEventsManager::LogSpendIAP(std::string currency, std::string item, int amount, int puzzle, int daily) {
    bridge().callVoid(kLogSpendIAP, currency, item, amount, puzzle, daily);
}

void FirebaseEventsManager::LogEventOneParam(std::string event, std::string param, int value) {
    bridge().callVoid(kLogEventOneParam, event, param, value);
}

void FirebaseEventsManager::LogEventTwoParam(std::string event, std::string from, std::string to, int value,
                                             int second) {
    bridge().callVoid(kLogEventTwoParam, event, from, to, value, second);
}

const JavaBridge& FirebaseEventsManager::Bridge() { return bridge(); }
