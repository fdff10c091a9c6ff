#pragma once
// Every analytics event of the game goes through here to the Java analytics handler, synchronously on the main
// thread. Events logged before the bridge is bound are dropped.
#include <string>

class JavaBridge;

class FirebaseEventsManager {
public:
    // Binds the bridge and hands the player's Guid to the handler's Init; answers what Init answers.
    static bool Init(std::string guid);

    static void LogScreenName(std::string screen);
    static void LogBeforeLogin(std::string route, std::string connection);
    static void LogLoginSuccess(std::string route);
    static void LogLoginFailed(std::string route);
    static void LogLoginChanged(std::string previousRoute, std::string previousId, std::string newRoute,
                                std::string newId);
    static void LogTutorialBegin();
    static void LogTutorialEnd();
    // A replay appends "_again" to the puzzle name; the daily flag goes as 1 or 0.
    static void LogLevelBegin(std::string puzzle, bool replay, bool daily);
    static void LogLevelEnd(std::string puzzle, bool replay, bool daily);
    static void LogEarnedIAP(std::string source, std::string currency, int amount, int second);
    static void LogSpendIAP(std::string currency, std::string item, int amount, int puzzle, int daily);
    static void LogEventOneParam(std::string event, std::string param, int value);
    static void LogEventTwoParam(std::string event, std::string from, std::string to, int value, int second);

    static const JavaBridge& Bridge();
};
