// The level-1 upgrade step: rebuilds the file from the template and carries the player's own state over.
#include "core/GlobalSettingManager.h"
#include "data/LocalDBHelper.h"

bool LocalDBHelper::PerformDBLevel1Update() {
    // Without the old file there is nothing to carry over, and it must not be replaced by an empty profile.
    sqlite3* old = nullptr;
    if (!GetDBConnection(old)) return false;

    // What the rebuild carries over, read from the old file.
    int days = GlobalSettingManager::getInstance()->GetDaysPassedInstall();
    _UserInfo user;
    GetDBUserInfo(user);
    int level = 1, sublevel = 1, childlevel = 1;
    GetCurrentLevelSublevel(level, sublevel, childlevel);
    _UserDetails kept;
    kept.Coins = 500;
    kept.Hints = kept.Arrows = kept.Bombs = kept.Rockets = 5;
    kept.EnableAds = kept.CurrentBadge = 1;
    GetUserDetails(user.Guid, kept);
    std::map<int, _QuestData> quests;
    GetAllQuests(quests);
    bool sound = true, music = true, notif = true;
    std::string language;
    GetUserPreference(user.Guid, sound, music, notif, language);

    // The new file is written completely beside the old one, which it replaces only once it is whole.
    return InstallNewDB([&] {
        return Write("INSERT INTO User (Guid,Fbid,Token,OsType,IDay,IMonth,IYear,Name,Email,LoginType) "
                     "VALUES (?,?,?,?,?,?,?,?,?,2)",
                     {user.Guid, user.Fbid, user.Token, user.OsType, user.IDay, user.IMonth, user.IYear, user.Name,
                      user.Email}) &&
               InsertFirstUserData(user.Guid) &&
               Write("UPDATE DailyBenefitsData SET Completed=1 WHERE Id<=?", {days}) &&
               SetAllCurrentLevelSublevelUpdates(level, sublevel, childlevel) &&
               SetUserDetails(user.Guid, kept.Hints, kept.Arrows, kept.Bombs, kept.Rockets, kept.Coins, kept.Points,
                              kept.EnableAds, kept.CurrentBadge, kept.CurrentBadgeDays) &&
               AddInitQuests("") && SaveAllQuests(quests) &&
               Write("INSERT INTO UserPref (Guid,Sound,Music,Notif,Language) VALUES (?,?,?,1,'en_us')",
                     {user.Guid, sound ? 1 : 0, music ? 1 : 0});
    });
}
