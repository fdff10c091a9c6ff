#pragma once
// Records that carry stored rows between the store and the rest of the game. Plain values.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class ParticleSystem;
}

// The `User` row.
struct _UserInfo {
    std::string Guid, Fbid, Name, Email, Token;
    int32_t LoginType = 0, OsType = 0, IDay = 0, IMonth = 0, IYear = 0;
};

// The balances of the `UserData` row.
struct _UserDetails {
    int32_t Coins = 0, Hints = 0, Arrows = 0, Bombs = 0, Rockets = 0, Wheels = 0, BookViews = 0, Points = 0,
            EnableAds = 0, CurrentBadge = 0, CurrentBadgeDays = 0;
};

struct _SublevelData {
    int32_t Sublevelid = 0, Started = 0, Completed = 0, HintsUsed = 0, PointsWon = 0, StarsWon = 0;
    engine::Color3B Color;
    std::string Name, Icon;
};

struct _LevelData {
    int32_t Levelid = 0, Points = 0, Languageid = 0, Completed = 0, Started = 0;
    engine::Color3B Color;
    std::string Name, Icon, Image;
    std::vector<_SublevelData> Sublevels;
};

struct _ChildlevelData {
    int32_t Childlevelid = 0, Sublevelid = 0, Started = 0, Completed = 0, HintsUsed = 0, PointsWon = 0, StarsWon = 0;
    std::string Name, Word, Icon;
    engine::Color3B LineColor;
};

struct _BadgeData {
    int32_t Id = 0, UnlockDays = 0, CurrentDays = 0, Started = 0, Unlocked = 0;
    std::string Name, Image;
};

// One `ParticleEffect` row; the particle system is attached by the effects player, never by the store.
struct _ParticleEffects {
    engine::ParticleSystem* particleSystem = nullptr;
    std::string Effect, Image1, Image2;
    int32_t Type = 0;
    float PosX = 0, PosY = 0, SDPosX = 0, SDPosY = 0, HDPosX = 0, HDPosY = 0;
    int32_t MoveEffect = 0, TriggerReset = 0;
};

// One place of the "Guess The Bird" mini-game.
struct _GuessBird {
    int32_t Id = 0;
    std::string Place, Img;
};

// Dialogs whose surfacing is counted in SurfaceDialogData.
enum _enumSurfaceDialog { SURFACE_DIALOG_FB_CONNECT = 2 };

// One reward row of a schedule as read: the readers fill Type, Id and Quantity and leave the rest 0.
struct _DailyRewards {
    int32_t Type = 0, Id = 0, Quantity = 0, Day = 0, Month = 0, Year = 0, Extra = 0;
};
