// Player identity, balances and preferences (tables User, UserData, UserPref).
#include "data/LocalDBHelper.h"

// LocalDBManager::InitializeLocalDB calls this from inside the InstallNewDB callback, so a false
// result here makes the whole installation report failure. The literal '0', '' and 'Default'
// values stand in until the setters below replace them, and LoginType is left to the table's own
// default.
bool LocalDBHelper::InitializeLocalDB(const std::string& guid, int osType, int day, int month, int year) {
    bool user = Write("INSERT INTO User (Guid,Fbid,Token,OsType,IDay,IMonth,IYear,Name,Email) "
                      "VALUES (?,'0','',?,?,?,?,'Default','Default')",
                      {guid, osType, day, month, year});
    // The && skips the UserData row when the User row could not be written. The UserPref row is
    // attempted in either case, and the result still needs both.
    bool userData = user && InsertFirstUserData(guid);
    bool preferences =
        Write("INSERT INTO UserPref (Guid,Sound,Music,Notif,Language) VALUES (?,1,1,1,'en_us')", {guid});
    // A first file lacking any of its three rows is not the player's file yet.
    return userData && preferences;
}

// Sets the opening balances: 500 coins, 5 each of hints, arrows, bombs, rockets and wheels, and no
// points or book views. Ads start enabled, and the player begins on badge 1 with 0 days.
bool LocalDBHelper::InsertFirstUserData(const std::string& guid) {
    return Write("INSERT INTO UserData (Guid,Coins,Hints,Arrows,Bombs,Rockets,Wheels,Points,BookViews,"
                 "PrevDoubleRewards,EnableAds,CurrentBadge,CurrentBadgeDays) VALUES (?,500,5,5,5,5,5,0,0,0,1,1,0)",
                 {guid});
}

// The query has no WHERE clause, so it relies on the User table holding the one player's row.
bool LocalDBHelper::GetDBUserInfo(_UserInfo& info) {
    return Read("SELECT Guid,Fbid,Token,Name,Email,OsType,LoginType,IDay,IMonth,IYear FROM User", {},
                [&](const DBRow& row) {
                    // Column numbers count from 0 in the order of the SELECT list, so Email is 4
                    // and OsType is 5. Adding or moving a column there means renumbering these
                    // lines.
                    info.Guid = row.text(0);
                    info.Fbid = row.text(1);
                    info.Token = row.text(2);
                    info.Name = row.text(3);
                    info.Email = row.text(4);
                    info.OsType = row.integer(5);
                    info.LoginType = row.integer(6);
                    info.IDay = row.integer(7);
                    info.IMonth = row.integer(8);
                    info.IYear = row.integer(9);
                })
        .found();
}

// LocalDBManager::getDBData refills its cached identity through this overload. The outputs are
// assigned only inside the row callback, so without a row they keep what the caller had in them.
// OsType is not selected here, which puts LoginType at 5 instead of 6.
bool LocalDBHelper::GetDBUserInfo(std::string& guid, std::string& fbid, std::string& name, std::string& email,
                                  std::string& token, int& loginType) {
    return Read("SELECT Guid,Fbid,Token,Name,Email,LoginType FROM User", {},
                [&](const DBRow& row) {
                    guid = row.text(0);
                    fbid = row.text(1);
                    token = row.text(2);
                    name = row.text(3);
                    email = row.text(4);
                    loginType = row.integer(5);
                })
        .found();
}

// The id plays no part in choosing the row. The pointers must follow the SELECT order, in which
// BookViews comes before Points, the reverse of the INSERT in InsertFirstUserData.
bool LocalDBHelper::GetUserDetails(const std::string&, _UserDetails& d) {
    return ReadInts("SELECT Coins,Hints,Arrows,Bombs,Rockets,Wheels,BookViews,Points,EnableAds,CurrentBadge,"
                    "CurrentBadgeDays FROM UserData",
                    {},
                    {&d.Coins, &d.Hints, &d.Arrows, &d.Bombs, &d.Rockets, &d.Wheels, &d.BookViews, &d.Points,
                     &d.EnableAds, &d.CurrentBadge, &d.CurrentBadgeDays});
}

// Reads back what SetUserAllPreference stores, where each switch is 1 for on and 0 for off.
bool LocalDBHelper::GetUserPreference(const std::string&, bool& sound, bool& music, bool& notif,
                                      std::string& language) {
    return Read("SELECT Sound,Music,Notif,Language FROM UserPref", {},
                [&](const DBRow& row) {
                    sound = row.flag(0);
                    music = row.flag(1);
                    notif = row.flag(2);
                    language = row.text(3);
                })
        .found();
}

// These columns are filled when InitializeLocalDB creates the User row, and the setters below
// leave them alone.
bool LocalDBHelper::GetInstallDate(int& day, int& month, int& year) {
    return ReadInts("SELECT IDay,IMonth,IYear FROM User", {}, {&day, &month, &year});
}

// Values bind to the question marks from left to right, so guid comes last in the list although it
// is the first parameter. The setters below that filter on Guid follow the same order.
bool LocalDBHelper::SetLoginType(const std::string& guid, int loginType) {
    return WriteRow("UPDATE User SET LoginType=? WHERE Guid=?", {loginType, guid});
}

bool LocalDBHelper::SetUserFBID(const std::string& guid, const std::string& fbid) {
    return WriteRow("UPDATE User SET Fbid=? WHERE Guid=?", {fbid, guid});
}

// One statement carries both columns, so a name is never stored without its email.
bool LocalDBHelper::SetUserNameEmail(const std::string& guid, const std::string& name, const std::string& email) {
    return WriteRow("UPDATE User SET Name=?,Email=? WHERE Guid=?", {name, email, guid});
}

bool LocalDBHelper::SetUserToken(const std::string& guid, const std::string& token) {
    return WriteRow("UPDATE User SET Token=? WHERE Guid=?", {token, guid});
}

// Stores the new balance itself and not a change to it: a player with 500 coins who spends 100 is
// saved by passing 400. The item, book view and point setters below work the same way.
bool LocalDBHelper::SetUserCoins(const std::string& guid, int value) {
    return WriteRow("UPDATE UserData SET Coins=? WHERE Guid=?", {value, guid});
}

bool LocalDBHelper::SetUserHints(const std::string& guid, int value) {
    return WriteRow("UPDATE UserData SET Hints=? WHERE Guid=?", {value, guid});
}

bool LocalDBHelper::SetUserArrows(const std::string& guid, int value) {
    return WriteRow("UPDATE UserData SET Arrows=? WHERE Guid=?", {value, guid});
}

bool LocalDBHelper::SetUserBombs(const std::string& guid, int value) {
    return WriteRow("UPDATE UserData SET Bombs=? WHERE Guid=?", {value, guid});
}

bool LocalDBHelper::SetUserRockets(const std::string& guid, int value) {
    return WriteRow("UPDATE UserData SET Rockets=? WHERE Guid=?", {value, guid});
}

bool LocalDBHelper::SetUserWheels(const std::string& guid, int value) {
    return WriteRow("UPDATE UserData SET Wheels=? WHERE Guid=?", {value, guid});
}

bool LocalDBHelper::SetUserBookViews(const std::string& guid, int value) {
    return WriteRow("UPDATE UserData SET BookViews=? WHERE Guid=?", {value, guid});
}

bool LocalDBHelper::SetUserPoints(const std::string& guid, int value) {
    return WriteRow("UPDATE UserData SET Points=? WHERE Guid=?", {value, guid});
}

// Touches UserData alone. The rows of the Badges table keep their state, unlike in SetUserDetails.
bool LocalDBHelper::SetCurrentBadge(const std::string& guid, int badge) {
    return WriteRow("UPDATE UserData SET CurrentBadge=? WHERE Guid=?", {badge, guid});
}

bool LocalDBHelper::SetCurrentBadgeDays(const std::string& guid, int days) {
    return WriteRow("UPDATE UserData SET CurrentBadgeDays=? WHERE Guid=?", {days, guid});
}

// Writes the badge and its day count in one statement, so the days can't end up beside the wrong
// badge.
bool LocalDBHelper::SetCurrentBadgeAndDays(const std::string& guid, int badge, int days) {
    return WriteRow("UPDATE UserData SET CurrentBadge=?,CurrentBadgeDays=? WHERE Guid=?", {badge, days, guid});
}

bool LocalDBHelper::SetAdsEnabled(const std::string& guid, bool enabled) {
    return WriteRow("UPDATE UserData SET EnableAds=? WHERE Guid=?", {enabled ? 1 : 0, guid});
}

// Overwrites the balances in one go and then brings the Badges table into line with the current
// badge. Wheels and BookViews are not among the columns, so they keep their stored values.
bool LocalDBHelper::SetUserDetails(const std::string& guid, int hints, int arrows, int bombs, int rockets, int coins,
                                   int points, int enableAds, int currentBadge, int currentBadgeDays) {
    // The balances must reach the player's row; the badge statements report as before.
    bool balances = WriteRow("UPDATE UserData SET Hints=?,Arrows=?,Bombs=?,Rockets=?,Coins=?,Points=?,EnableAds=?,"
                             "CurrentBadge=?,CurrentBadgeDays=? WHERE Guid=?",
                             {hints, arrows, bombs, rockets, coins, points, enableAds, currentBadge, currentBadgeDays,
                              guid});
    // With currentBadge 3 and currentBadgeDays 2, badges 1 and 2 become unlocked with their full
    // UnlockDays, badge 3 is started with 2 days, and higher badges are left alone. RunEach stands
    // to the left of && so that the badge statements run even when the balances failed.
    return RunEach({
        {"UPDATE Badges SET Started=1,CurrentDays=UnlockDays,Unlocked=1 WHERE Id<?", {currentBadge}},
        {"UPDATE Badges SET Started=1,CurrentDays=? WHERE Id=?", {currentBadgeDays, currentBadge}},
    }) && balances;
}

// Replaces the four preferences together, while the setters below change one column and leave the
// other three.
bool LocalDBHelper::SetUserAllPreference(const std::string& guid, bool sound, bool music, bool notif,
                                         const std::string& language) {
    return WriteRow("UPDATE UserPref SET Sound=?,Music=?,Notif=?,Language=? WHERE Guid=?",
                 {sound ? 1 : 0, music ? 1 : 0, notif ? 1 : 0, language, guid});
}

bool LocalDBHelper::SetUserSoundPreference(const std::string& guid, bool on) {
    return WriteRow("UPDATE UserPref SET Sound=? WHERE Guid=?", {on ? 1 : 0, guid});
}

bool LocalDBHelper::SetUserMusicPreference(const std::string& guid, bool on) {
    return WriteRow("UPDATE UserPref SET Music=? WHERE Guid=?", {on ? 1 : 0, guid});
}

bool LocalDBHelper::SetUserNotifPreference(const std::string& guid, bool on) {
    return WriteRow("UPDATE UserPref SET Notif=? WHERE Guid=?", {on ? 1 : 0, guid});
}

// The language is stored as the text given, in the same column that starts out as 'en_us'.
bool LocalDBHelper::SetUserLangPreference(const std::string& guid, const std::string& language) {
    return WriteRow("UPDATE UserPref SET Language=? WHERE Guid=?", {language, guid});
}
