#pragma once

enum _enumOSType { OS_ANDROID = 0, OS_IOS = 1 };

enum _enumClientLoginType { LOGIN_NONE = 0, LOGIN_FACEBOOK = 1, LOGIN_GUEST = 2 };
// The kind of login as the server knows it (the same numbers as the client's).
enum _typeOfServerLogin { SERVER_LOGIN_FACEBOOK = 1, SERVER_LOGIN_GUEST = 2 };

enum _typeOfGameMode { GAMEMODE_LEVEL = 0, GAMEMODE_DAILY_PUZZLE = 1 };

// Every screen and popup: its registry key in ViewManager and its child tag in the scene.
enum _viewtypes {
    VIEW_BASE = 10,
    VIEW_LOADING = 11,
    VIEW_PROCESSING = 12,
    VIEW_SURFACE_DIALOG = 13,
    VIEW_FTUE_LAUNCH = 14,
    VIEW_LAUNCH = 15,
    VIEW_SETTINGS = 16,
    VIEW_LEVEL = 17,
    VIEW_BADGE = 18,
    VIEW_SUBLEVEL = 19,
    VIEW_GAME = 20,
    VIEW_QUEST = 21,
    VIEW_GUESS_WORD = 22,
    VIEW_GUESS_BIRD = 23,
    VIEW_LEVEL_SUBLEVEL_COMPLETED = 24,
    POPUP_RATING = 25,
    POPUP_NOTIFICATION = 26,
    POPUP_ATT = 27,
    POPUP_BOOK = 29,
    POPUP_NOTIFY_BOOK = 30,
    POPUP_BONUS_WORDS = 31,
    POPUP_BADGES = 32,
    POPUP_WAIT = 33,
    POPUP_SETTINGS = 34,
    POPUP_FB_CONNECT = 35,
    POPUP_INVITE_USER = 36,
    POPUP_EARN_COINS = 37,
    POPUP_BUY_HEARTS = 38,
    POPUP_DAILY_REWARD = 39,
    POPUP_CLAIM_REWARD = 40,
    POPUP_OPT_OUT = 41,
    POPUP_PROMO = 42,
    POPUP_MESSAGE = 44,
    VIEW_TOAST = 45,
    POPUP_CONSENT = 46,
};
