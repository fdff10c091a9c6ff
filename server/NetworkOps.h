#pragma once
// One request class per server endpoint: its op name, type code, method and path. Each sends its body in Execute;
// the answer readers read the answer document of the base.
#include <string>
#include <vector>

#include "server/BaseNetworkOp.h"
#include "server/ServerRecords.h"

class _GameData;

// Endpoint type codes.
enum _enumServerOpType {
    OP_LOGIN = 0,
    OP_SUBLEVEL_START = 1,
    OP_SUBLEVEL_COMPLETE = 2,
    OP_SET_USER_PREF = 3,
    OP_GET_DAILY_PUZZLE = 7,
    OP_DAILY_PUZZLE_START = 8,
    OP_DAILY_PUZZLE_COMPLETE = 9,
    OP_GET_USER_CMDS = 10,
    OP_MARK_USER_CMD = 11,
    OP_GET_GLOBAL_CMDS = 12,
    OP_SET_USER_NTOKEN = 13,
    OP_SEND_USER_PREF_LANG = 14,
    OP_SEND_USER_REFER_GRANT = 15,
    OP_GET_SETTINGS_STATE = 16,
    OP_SEND_USER_QUESTS_DATA = 17,
};

#define LEXAVINE_POST_OP(Class, Name, Code, Path)                                                                 \
    class Class : public BaseNetworkOp {                                                                          \
    public:                                                                                                       \
        Class(std::string body, IRequestCallBack* receiver, std::string userData)                                \
            : BaseNetworkOp(Name, Code, std::move(body), receiver, std::move(userData)) {}                         \
        uint32_t Execute() override { return Send(Method::Post, Path); }                                          \
        LEXAVINE_OP_EXTRA_##Class                                                                                 \
    };

#define LEXAVINE_PUT_OP(Class, Name, Code, Path)                                                                  \
    class Class : public BaseNetworkOp {                                                                          \
    public:                                                                                                       \
        Class(std::string id, std::string body, IRequestCallBack* receiver, std::string userData)                 \
            : BaseNetworkOp(Name, Code, std::move(body), receiver, std::move(userData), std::move(id)) {}          \
        uint32_t Execute() override { return Send(Method::Put, Path); }                                           \
    };

// The answer's "type": 2 when missing or not a string, else the number at the start of the text.
#define LEXAVINE_OP_EXTRA_LoginOp int GetLoginReturnType() const;
// The daily puzzle of the answer; false when the answer holds none.
#define LEXAVINE_OP_EXTRA_GetDailyPuzzleDataOp bool getDailyPuzzleData(_GameData& out) const;
// The "userCmd" entries of the answer's "commands" list; true when at least one was appended.
#define LEXAVINE_OP_EXTRA_GetUserCommandsOp bool GetUserCommand(std::vector<_UserGlobalCommand>& commands) const;
// The "globalCmd" entries of the answer's "commands" list; true when at least one was appended.
#define LEXAVINE_OP_EXTRA_GetGlobalCommandsOp bool GetGlobalCommand(std::vector<_UserGlobalCommand>& commands) const;
#define LEXAVINE_OP_EXTRA_SublevelStartOp
#define LEXAVINE_OP_EXTRA_SetUserPreferenceOp
#define LEXAVINE_OP_EXTRA_DailyPuzzleStartOp
#define LEXAVINE_OP_EXTRA_MarkUserCommandsOp
#define LEXAVINE_OP_EXTRA_SetUserNTokenCommandsOp
#define LEXAVINE_OP_EXTRA_SendUserPrefLangOp
#define LEXAVINE_OP_EXTRA_SendUserReferGrantOp
#define LEXAVINE_OP_EXTRA_GetSettingsStateOp
#define LEXAVINE_OP_EXTRA_SendUserQuestsDataOp

LEXAVINE_POST_OP(LoginOp, "Login", OP_LOGIN, "login")
LEXAVINE_POST_OP(SublevelStartOp, "SublevelStart", OP_SUBLEVEL_START, "userlevel")
LEXAVINE_PUT_OP(SublevelCompleteOp, "SublevelComplete", OP_SUBLEVEL_COMPLETE, "userlevel/")
LEXAVINE_POST_OP(SetUserPreferenceOp, "SetUserPref", OP_SET_USER_PREF, "userpref")
LEXAVINE_POST_OP(GetDailyPuzzleDataOp, "GetDailyPuzzle", OP_GET_DAILY_PUZZLE, "getdailypuzzle")
LEXAVINE_POST_OP(DailyPuzzleStartOp, "DailyPuzzleStart", OP_DAILY_PUZZLE_START, "userdailypuzzle")
LEXAVINE_PUT_OP(DailyPuzzleCompleteOp, "DailyPuzzleComplete", OP_DAILY_PUZZLE_COMPLETE, "userdailypuzzle/")
LEXAVINE_POST_OP(GetUserCommandsOp, "GetUserCmds", OP_GET_USER_CMDS, "usergetcmd")
LEXAVINE_POST_OP(MarkUserCommandsOp, "MarkUserCmd", OP_MARK_USER_CMD, "usermarkcmd")
LEXAVINE_POST_OP(GetGlobalCommandsOp, "GetGlobalCmds", OP_GET_GLOBAL_CMDS, "glgetcmd")
LEXAVINE_POST_OP(SetUserNTokenCommandsOp, "SetUserNToken", OP_SET_USER_NTOKEN, "userntoken")
LEXAVINE_POST_OP(SendUserPrefLangOp, "SendUserPrefLang", OP_SEND_USER_PREF_LANG, "userreqlang")
LEXAVINE_POST_OP(SendUserReferGrantOp, "SendUserReferGrant", OP_SEND_USER_REFER_GRANT, "refergrant")
LEXAVINE_POST_OP(GetSettingsStateOp, "GetSettingsState", OP_GET_SETTINGS_STATE, "getsettings")
LEXAVINE_POST_OP(SendUserQuestsDataOp, "SendUserQuestsData", OP_SEND_USER_QUESTS_DATA, "setuserquestsdata")

#undef LEXAVINE_POST_OP
#undef LEXAVINE_PUT_OP
