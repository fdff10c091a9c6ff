// The readers of an answer's "update" block, and the login answer's receiver restoring the player from it.
#include <gtest/gtest.h>

#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "screens/FTUELaunchController.h"
#include "screens/FTUELaunchView.h"
#include "data/EconomyManager.h"
#include "rewards/QuestManager.h"
#include "engine/scene/Label.h"
#include "screens/LaunchView.h"
#include "server/NetworkOps.h"
#include "server/NetworkServer.h"
#include "server/UpdateOpHelper.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/ParamNames.h"

namespace {

// A syntax error is recorded with the offending text but does not stop the test, because
// EXPECT_TRUE is non-fatal. The caller still gets a document, and the assertions after it run
// against whatever that document holds.
rapidjson::Document parse(const std::string& text) {
    rapidjson::Document document;
    EXPECT_TRUE(serverjson::Parse(text, document)) << text;
    return document;
}

// Takes bare members without their surrounding braces, so several blocks can be joined with commas
// before wrapping. For example, "fbid":"x" becomes {"update":{"fbid":"x"}}.
std::string update(const std::string& members) { return R"({"update":{)" + members + "}}"; }

// The nine values differ from one another, so two out-texts swapped by a reader, or two columns
// swapped by the restore, show up as a wrong number. They are JSON strings because the IAP reader
// refuses plain numbers.
const char* const kIAP =
    R"("IAP":{"hints":"1","arrows":"2","bombs":"3","rockets":"4","coins":"555","points":"66","enableads":"0",)"
    R"("currbadge":"7","currbadgedays":"8"})";

// Builds one sublevel with two childlevels held in parallel arrays, where index i of each array
// belongs to the same childlevel. Childlevel 1 has start and completion "a" and reads as not
// completed. Childlevel 2 has start "b" and an empty completion and reads as completed. The other
// numbers differ between the two, so reading the wrong index is noticed.
std::string levelEntry(const std::string& sublevel, const std::string& extra = "") {
    return R"({"sublevel_id":")" + sublevel + R"(","details":{"childlevel_id":["1","2"],"hint_used":["3","0"],)"
           R"("arrow_used":["1","0"],"bomb_used":["2","0"],"rocket_used":["0","1"],"coin_used":["40","0"],)"
           R"("gained_points":["120","80"],"stars_won":["3","2"],"starton":["a","b"],"completedon":["a",""])" +
           extra + "}}";
}

// The date and iteration are pasted in as raw JSON, so a caller passes the quotes itself and can
// also pass null or a bare number. An empty iteration drops the member altogether, which is a
// different case from null.
std::string quest(int id, const std::string& date = R"("1-3-2026")", const std::string& iteration = R"("2")") {
    std::string text = R"({"id":")" + std::to_string(id) + R"(","qtype":"1","atype":"11","target":"5","progress":"3",)";
    text += R"("date":)" + date + R"(,"lastdate":null)";
    if (!iteration.empty()) text += R"(,"iteration":)" + iteration;
    return text + "}";
}

TEST(UpdateOpHelperTest, WithoutUpdateEveryReaderFails) {
    // Three ways to have no usable block: the member is absent, it is a string, or the root is an
    // array. The last one matters because rapidjson's member lookup requires an object, so a
    // reader has to check the root's type before it looks for "update".
    for (const char* text : {R"({})", R"({"update":"x"})", R"([1])"}) {
        SCOPED_TRACE(text);
        rapidjson::Document document = parse(text);
        std::string s[9], name = "kept", email = "kept";
        int music = 7, sound = 7, notif = 7;
        std::vector<_SublevelDBData> records;
        std::map<int, _QuestData> quests;
        EXPECT_EQ(UpdateOpHelper::GetFBID(document), "");
        // This reader returns nothing, so the preset "kept" is how the test sees that the
        // out-parameter was left alone.
        UpdateOpHelper::GetFBNameEmail(document, name, email);
        EXPECT_EQ(name, "kept");
        EXPECT_FALSE(UpdateOpHelper::GetIAPDetails(document, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]));
        EXPECT_FALSE(UpdateOpHelper::GetPrefDetails(document, music, sound, notif, s[0]));
        EXPECT_FALSE(UpdateOpHelper::GetLevelDetails(document, records));
        EXPECT_FALSE(UpdateOpHelper::GetQuestDetails(document, quests));
    }
}

TEST(UpdateOpHelperTest, IdentityMembersAreTakenOnlyAsStrings) {
    // The name is a number and the email a string in the same block: the unusable member is
    // skipped on its own and does not keep its neighbour from being read.
    rapidjson::Document document = parse(update(R"("fbid":"fb-1","name":5,"email":"a@b.c")"));
    std::string name = "kept", email;
    EXPECT_EQ(UpdateOpHelper::GetFBID(document), "fb-1");
    UpdateOpHelper::GetFBNameEmail(document, name, email);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(email, "a@b.c");
    EXPECT_EQ(UpdateOpHelper::GetFBID(parse(update(R"("fbid":12)"))), "");
}

struct IAPCase {
    std::string iap;
    bool result;
    int written;  // out-texts written, in order
};

void PrintTo(const IAPCase& c, std::ostream* out) { *out << c.written << " written"; }

// Runs the IAP reader over blocks that break off at different places. The reader works in a fixed
// order and stops at the first member that is absent or not a string.
class IAPReaderTest : public ::testing::TestWithParam<IAPCase> {};

// The second block lacks only currbadgedays, the ninth text, so eight are written and the result
// is still false. In the third, hints is a number, so reading stops at once and the valid arrows
// text behind it is not taken. A list in place of the object writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, IAPReaderTest,
    ::testing::Values(IAPCase{kIAP, true, 9},
                      IAPCase{R"("IAP":{"hints":"1","arrows":"2","bombs":"3","rockets":"4","coins":"5","points":"6",)"
                              R"("enableads":"1","currbadge":"7"})",
                              false, 8},
                      IAPCase{R"("IAP":{"hints":5,"arrows":"2"})", false, 0}, IAPCase{R"("IAP":[])", false, 0}),
    paramnames::Printed());

TEST_P(IAPReaderTest, NineTextsInOrderUntilTheFirstMissing) {
    rapidjson::Document document = parse(update(GetParam().iap));
    std::string s[9];
    // The marker makes a written text distinguishable from one left alone, since no case carries
    // this value.
    for (auto& text : s) text = "untouched";
    EXPECT_EQ(UpdateOpHelper::GetIAPDetails(document, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]),
              GetParam().result);
    // Compares both directions for each position: texts before the stopping point must have
    // changed and those from it onwards must not. With written = 8, indexes 0 to 7 differ from the
    // marker and index 8 still equals it.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(s[i] != "untouched", i < GetParam().written) << i;
}

TEST(UpdateOpHelperTest, PreferencesKeepPresetValuesForAbsentOrWrongTypedMembers) {
    // The presets play the part of stored preferences. A block with a few members must overwrite
    // those and leave the rest, while the reader still returns true.
    int music = 1, sound = 1, notif = 1;
    std::string lang = "stored";
    EXPECT_TRUE(UpdateOpHelper::GetPrefDetails(parse(update(R"("Pref":{"lang":"fr_fr","sound":0})")), music, sound,
                                               notif, lang));
    EXPECT_EQ(lang, "fr_fr");
    // All three are still 1: music and notif are absent, and sound is the number 0 where a string
    // is needed. Had that number been taken, the sum would be 2.
    EXPECT_EQ(music + sound + notif, 3);
    // Texts are read leniently: " 0x" gives 0, with the leading blank skipped and reading ended at
    // the x. The 9 for notif comes through as it is, so this reader does not narrow the value to 0
    // or 1.
    EXPECT_TRUE(UpdateOpHelper::GetPrefDetails(parse(update(R"("Pref":{"music":" 0x","sound":"0","notif":"9"})")),
                                               music, sound, notif, lang));
    EXPECT_EQ(music, 0);
    EXPECT_EQ(sound, 0);
    EXPECT_EQ(notif, 9);
    EXPECT_EQ(lang, "fr_fr");
}

TEST(UpdateOpHelperTest, LevelEntriesWithMissingOrWrongTypedPartsAreSkipped) {
    // The three ids offer three candidate childlevels, but an index counts only if all the arrays
    // hold a string there. One bad index costs that childlevel, not the whole sublevel.
    std::string shortArrays = R"({"sublevel_id":"9","details":{"childlevel_id":["1","2","3"],"hint_used":["1","2"],)"
                              R"("arrow_used":["0",1,"0"],"bomb_used":["0","0","0"],"rocket_used":["0","0","0"],)"
                              R"("coin_used":["0","0","0"],"gained_points":["0","0","0"],"stars_won":["0","0","0"],)"
                              R"("starton":["s","s","s"],"completedon":["s","s","s"]}})";
    std::string noStars = R"({"sublevel_id":"8","details":{"childlevel_id":["1"]}})";
    // Six entries give three records: two from sublevel 4 and one from sublevel 9. The empty
    // sublevel id, the details without the remaining arrays, the bare 5 and the numeric sublevel
    // id contribute none, and none of them stops the entries after it.
    std::string levels = R"("levelData":[)" + levelEntry("4") + "," + levelEntry("") + "," + noStars + "," +
                         shortArrays + R"(,5,{"sublevel_id":4,"details":{}}])";
    std::vector<_SublevelDBData> records;
    ASSERT_TRUE(UpdateOpHelper::GetLevelDetails(parse(update(levels)), records));
    // Fatal on purpose, as the lines below index the records directly.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].sublevelId, 4);
    EXPECT_EQ(records[0].childlevelId, 1);
    EXPECT_EQ(records[0].coinsUsed, 40);
    EXPECT_EQ(records[0].pointsWon, 120);
    EXPECT_EQ(records[0].started, 1);
    EXPECT_EQ(records[0].completed, 0);  // same start and completion texts
    EXPECT_EQ(records[1].completed, 1);  // an empty completion beside a start
    EXPECT_EQ(records[1].rocketsUsed, 1);
    // Of the short arrays only index 0 has a string everywhere (index 1 holds a number, index 2 is missing).
    EXPECT_EQ(records[2].sublevelId, 9);
    EXPECT_EQ(records[2].childlevelId, 1);
    // An empty list counts as no level details, so the result is false, just as for an absent
    // block.
    EXPECT_FALSE(UpdateOpHelper::GetLevelDetails(parse(update(R"("levelData":[])")), records));
}

TEST(UpdateOpHelperTest, QuestsAreReadOneToSixteenAndRejectedWhole) {
    std::string members;
    // Builds quest1 to quest17, one more than the reader looks for, with a comma before each but
    // the first.
    for (int n = 1; n <= 17; ++n) members += (n > 1 ? "," : "") + ("\"quest" + std::to_string(n) + "\":") + quest(n);
    std::map<int, _QuestData> quests;
    ASSERT_TRUE(UpdateOpHelper::GetQuestDetails(parse(update(R"("quests":{)" + members + "}")), quests));
    EXPECT_EQ(quests.size(), 16u);
    // Uses count because operator[] would insert quest 17 into the map and hide the answer. The
    // size is checked before the indexing below for the same reason.
    EXPECT_EQ(quests.count(17), 0u);
    EXPECT_EQ(quests[5].actiontype, 11);
    EXPECT_EQ(quests[5].iteration, 2);
    EXPECT_EQ(quests[5].date, "1-3-2026");

    // Without this, the sixteen quests of the first answer would still be in the map and the
    // expected size of two would mean nothing.
    quests.clear();
    // Null is accepted for date and iteration, so quests 1 and 5 are read. Quest 2 has an empty
    // date, quest 3 has no iteration and quest 4 has a numeric date. Each of these loses the whole
    // quest, since no entry with part of its members filled is stored.
    std::string mixed = R"("quests":{"quest1":)" + quest(1, "null") + R"(,"quest2":)" + quest(2, R"("")") +
                        R"(,"quest3":)" + quest(3, R"("1-3-2026")", "") + R"(,"quest4":)" + quest(4, "7") +
                        R"(,"quest5":)" + quest(5, R"("1-3-2026")", "null") + "}";
    ASSERT_TRUE(UpdateOpHelper::GetQuestDetails(parse(update(mixed)), quests));
    ASSERT_EQ(quests.size(), 2u);
    EXPECT_EQ(quests[1].date, "");      // null reads as empty
    EXPECT_EQ(quests[5].iteration, 0);  // null number reads as 0
}

// Notes whether each answer asked for a restore.
struct ClientUpdateProbe : IRequestCallBack {
    // Copies the flag out during the callback. The op is gone once its answer has been delivered,
    // so its pointer must not be kept.
    void Callback(BaseNetworkOp* op, const void*) override { asked.push_back(op->GetClientUpdate()); }
    std::vector<bool> asked;
};

TEST(ClientUpdateTest, OnlyANonZeroIntegerAsksForARestore) {
    ClientUpdateProbe probe;
    // The order of the bodies is the order of the expected list below. Sign does not matter, so -2
    // asks for a restore, while the text "1" and the fraction 1.5 do not count as integers.
    for (const char* body : {R"({"updateClient":1})", R"({"updateClient":-2})", R"({"updateClient":0})",
                             R"({"updateClient":"1"})", R"({"updateClient":1.5})", R"({})"})
        servertest::deliver(new SublevelStartOp("{}", &probe, ""), 200, body);
    EXPECT_EQ(probe.asked, (std::vector<bool>{true, true, false, false, false, false}));
    // The ops are created with new and not deleted here. A count of zero shows that delivery ended
    // with each of them destroyed, failed requests for a restore included.
    EXPECT_EQ(BaseNetworkOp::LiveCount(), 0);
}

// Delivers login answers to the login screen's own controller, so a test covers the path from the
// answer's text through the stored player to the screen that follows.
class LoginAnswerTest : public servertest::ReceiverTest {
protected:
    // Looked up afresh on each call rather than stored, because a successful login moves on to
    // another view. The result is null when the login view does not exist.
    FTUELaunchController* controller() {
        auto* view = static_cast<FTUELaunchView*>(ViewManager::GetInstance()->GetView(VIEW_FTUE_LAUNCH));
        return view ? view->getController() : nullptr;
    }
    void answer(int status, const std::string& body) {
        // A fatal assertion leaves only this helper, not the calling test, which is also why the
        // helper returns void.
        ASSERT_NE(controller(), nullptr);
        exchange(NetworkServer::Login, controller(), status, body);
    }
    // Reads the stored row again each time, so values taken before and after an answer can be
    // compared. If the read fails, the zero-initialised struct is returned and the failure is
    // recorded.
    _UserDetails details() {
        _UserDetails d{};
        EXPECT_TRUE(LocalDBManager::getInstance()->getUserDetails(d));
        return d;
    }
};

// Quests dated today (10 March 2026): the daily reset after the restore keeps their progress. Quest 3, the
// days-in-a-row quest, was last counted yesterday: the restore counts today.
std::string restoredQuests() {
    // Quest 3 is written out by hand because quest() fixes the types and leaves lastdate null.
    // With lastdate 9-3-2026 and progress 2, today counts as the next day in a row, so the restore
    // should end at progress 3 with lastdate 10-3-2026.
    return R"("quests":{"quest1":)" + quest(1, R"("10-3-2026")") + R"(,"quest2":)" + quest(2, R"("10-3-2026")") +
           R"(,"quest3":{"id":"3","qtype":"2","atype":"14","target":"5","progress":"2","date":"1-3-2026",)"
           R"("lastdate":"9-3-2026","iteration":"2"}})";
}

// The type is pasted in raw, quotes included. A case can therefore send the number 9, or add a
// sibling member after it, as "9","error_code":"x" does.
std::string fullAnswer(const std::string& type) {
    return R"({"type":)" + type + R"(,"update":{"fbid":"fb-77","name":"Ann","email":"ann@example.test",)" + kIAP +
           R"(,"Pref":{"music":"0","sound":"1","notif":"0","lang":"en_us"},"levelData":[)" + levelEntry("1") + "]," +
           restoredQuests() + "}}";
}

TEST_F(LoginAnswerTest, FullAnswerWithIdentityRestoresThePlayerAndCompletesAFacebookLogin) {
    gametest::EventCounter<EventFBLoginUpdatesAvailable> updates;
    gametest::EventCounter<EventHandlePrefChanges> prefs;
    gametest::EventCounter<EventLoginSuccess> logins;
    // Pins down the quest's action before the answer. The 11 found afterwards can then only come
    // from the restore.
    ASSERT_EQ(QuestManager::getInstance()->GetAllQuests().at(1).actiontype, 1);
    answer(200, fullAnswer(R"("9")"));
    EXPECT_EQ(playerFileRows("SELECT Fbid,Name,Email,LoginType FROM User"), "fb-77,Ann,ann@example.test,1;");
    EXPECT_EQ(playerFileRows("SELECT Hints,Arrows,Bombs,Rockets,Coins,Points,EnableAds,CurrentBadge,"
                             "CurrentBadgeDays FROM UserData"),
              "1,2,3,4,555,66,0,7,8;");
    // The stored EnableAds is 0, and the setting used by the running game has to follow without a
    // restart.
    EXPECT_FALSE(GlobalSettingManager::getInstance()->IsAdsEnabled());
    EXPECT_EQ(playerFileRows("SELECT Sound,Music,Notif,Language FROM UserPref"), "1,0,0,en_us;");
    // Traces levelEntry through to the store: childlevel 1 keeps 3 hints, 40 coins, 120 points and
    // 3 stars, while childlevel 2 keeps 80 points and 2 stars.
    EXPECT_EQ(playerFileRows("SELECT HintsUsed,CoinsUsed,PointsWon,StarsWon,Started,Completed FROM Childlevel "
                             "WHERE Childlevelid<=2"),
              "3,40,120,3,1,0;0,0,80,2,1,1;");
    // With childlevels 1 and 2 restored, the stored position moves on to 3.
    EXPECT_EQ(playerFileRows("SELECT Childlevel FROM LevelInfo"), "3;");
    // The restored quests are stored and taken up; those the answer lacks start anew after the wipe.
    EXPECT_EQ(playerFileRows("SELECT Id,questtype,actiontype,target,progress,date,lastdate,iteration FROM Quest "
                             "WHERE Id<=4"),
              "1,1,11,5,3,10-3-2026,,2;2,1,11,5,3,10-3-2026,,2;3,2,14,5,3,1-3-2026,10-3-2026,2;"
              "4,2,12,50,0,,,1;");
    EXPECT_EQ(playerFileRows("SELECT count(*) FROM Quest"), "16;");
    const std::map<int, _QuestData>& quests = QuestManager::getInstance()->GetAllQuests();
    ASSERT_EQ(quests.size(), 16u);
    EXPECT_EQ(quests.at(1).actiontype, 11);
    // The answer carries no quest name, so this text has to be put together from the restored
    // action and target 5.
    EXPECT_EQ(quests.at(1).name, "Collect 5 Bonus words in puzzles");
    EXPECT_EQ(quests.at(3).progress, 3);
    EXPECT_EQ(QuestManager::getInstance()->GetDailyQuests().at(2).progress, 3);
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(prefs.count, 1);
    EXPECT_EQ(logins.count, 1);
    EXPECT_EQ(LocalDBManager::getInstance()->getLoginType(), LOGIN_FACEBOOK);
    // Must hold before the next line, because the static_cast does not check the view's real type.
    ASSERT_EQ(ViewManager::GetInstance()->GetCurrentViewType(), VIEW_LAUNCH);
    auto* menu = static_cast<LaunchView*>(ViewManager::GetInstance()->GetCurrentView());
    // The new screen shows the restored points, not those from before the login.
    EXPECT_EQ(driver().textOf(menu->getPointsLabel()), "66");
}

// The three flags separate the effects of an answer: login is the success event, restored is the
// player data replaced from the update block, and granted is 200 coins that arrive through the
// command queue.
struct LoginCase {
    const char* name;
    int status;
    std::string type;
    bool login, restored, granted;
};

void PrintTo(const LoginCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from the gtest base class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in that base a second time.
class LoginAnswerKindTest : public LoginAnswerTest, public ::testing::WithParamInterface<LoginCase> {};

// Each answer carries the complete update block, so a case without a restore shows that the type
// decides, not the data's presence. An error code defeats status 200. The number 9 is handled as
// type 2, which logs in and grants coins. The text " 7 days" reads as 7 and restores without the
// identity.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LoginAnswerKindTest,
    ::testing::Values(LoginCase{"Status2", 400, R"("9")", false, false, false},
                      LoginCase{"ErrorCode", 200, R"("9","error_code":"x")", false, false, false},
                      LoginCase{"NumericTypeCountsAsTwo", 200, "9", true, false, true},
                      LoginCase{"Four", 200, R"("4")", true, false, false},
                      LoginCase{"SevenWithoutIdentity", 200, R"(" 7 days")", true, true, false},
                      LoginCase{"Other", 200, R"("5")", false, false, false}),
    [](const ::testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

TEST_P(LoginAnswerKindTest, OnlyASuccessfulAnswerActsByItsType) {
    const LoginCase& c = GetParam();
    const int coinsBefore = details().Coins;
    gametest::EventCounter<EventLoginSuccess> logins;
    answer(c.status, fullAnswer(c.type));
    EXPECT_EQ(logins.count, c.login ? 1 : 0);
    // Checked before the queue runs, so the granted coins cannot be mistaken for restored ones.
    EXPECT_EQ(details().Coins, c.restored ? 555 : coinsBefore);
    EXPECT_EQ(LocalDBManager::getInstance()->getUserFBid(), "0");  // the identity only with type 9
    // Restored progress is 3 of 5. The other answers leave the quest at 0 of 5, its state before
    // the answer.
    EXPECT_EQ(playerFileRows("SELECT progress,target FROM Quest WHERE Id=2"), c.restored ? "3,5;" : "0,5;");
    runQueue();
    // The grant appears only now. For the numeric type the total is the earlier coins plus 200,
    // while for type 7 it stays at 555.
    EXPECT_EQ(details().Coins, (c.restored ? 555 : coinsBefore) + (c.granted ? 200 : 0));
}

struct MalformedCase {
    const char* name;
    std::string answer;
};

void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

class MalformedRestoreTest : public LoginAnswerTest, public ::testing::WithParamInterface<MalformedCase> {};

// A restore the answer cannot carry changes nothing in the file, before or after a wipe, and the login ends as
// a failed one.
TEST_P(MalformedRestoreTest, ChangesNothingAndFailsTheLogin) {
    // The snapshot has to precede the answer. Comparing the whole state afterwards also catches a
    // restore that wrote some tables before it met the bad part.
    const std::string before = playerState();
    const int points = details().Points;
    gametest::EventCounter<EventLoginSuccess> logins;
    gametest::EventCounter<EventFBLoginFailure> failures;
    gametest::EventCounter<EventFBLoginUpdatesAvailable> updates;
    answer(200, GetParam().answer);
    EXPECT_EQ(playerState(), before);
    EXPECT_EQ(logins.count, 0);
    EXPECT_EQ(failures.count, 1);
    EXPECT_EQ(updates.count, 0);
    // Starts at a value that no points total is expected to have, so a read that leaves it
    // unwritten fails the comparison.
    int shownPoints = -1;
    EXPECT_TRUE(EconomyManager::getInstance()->GetPoints(shownPoints));
    // The file alone is not enough: the managers serving the running game must also still hold the
    // old points and, below, the old quest.
    EXPECT_EQ(shownPoints, points);
    EXPECT_EQ(QuestManager::getInstance()->GetAllQuests().at(1).actiontype, 1);
}

// The full type-9 answer with one piece replaced.
std::string fullWith(const std::string& type, const std::string& from, const std::string& to) {
    std::string text = fullAnswer(type);
    // Finds the first match only, so the piece must be chosen with the answer's order in mind:
    // "progress":"2" reaches quest 3 because quests 1 and 2 have 3.
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // A piece that is not found cannot pass as an unchanged answer: replace throws out_of_range
    // for the position npos.
    return text.replace(at, from.size(), to);
}

// Each replacement keeps the JSON well formed, so the restore has to reject the content itself.
// 4294967362 is 2^32 + 66, which would turn into the valid 66 if cut to 32 bits. Action 15 lies
// one past the accepted 14. The last three ids and stars need more than parsing: 77777 has to be
// checked against the game's content. Types 7 and 8 put the restore without identity under the
// same rules.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedRestoreTest,
    ::testing::Values(
        MalformedCase{"UpdateNotAnObject", R"({"type":"9","update":5})"},
        MalformedCase{"NoUpdate", R"({"type":"9"})"},
        MalformedCase{"NoFacebookId", fullWith(R"("9")", R"("fbid":"fb-77",)", "")},
        MalformedCase{"FacebookIdAsANumber", fullWith(R"("9")", R"("fbid":"fb-77")", R"("fbid":77)")},
        MalformedCase{"EmptyFacebookId", fullWith(R"("9")", R"("fbid":"fb-77")", R"("fbid":"")")},
        MalformedCase{"NameAsAList", fullWith(R"("9")", R"("name":"Ann")", R"("name":["Ann"])")},
        MalformedCase{"CoinsAsANumber", fullWith(R"("9")", R"("coins":"555")", R"("coins":555)")},
        MalformedCase{"NegativeHints", fullWith(R"("9")", R"("hints":"1")", R"("hints":"-1")")},
        MalformedCase{"PointsPast32Bits", fullWith(R"("9")", R"("points":"66")", R"("points":"4294967362")")},
        MalformedCase{"LevelEntryWithoutDetails", fullWith(R"("9")", R"(,"details":{)", R"(,"detail":{)")},
        MalformedCase{"QuestsAsAList", fullWith(R"("9")", R"("quests":{)", R"("quests":[],"q":{)")},
        MalformedCase{"QuestWithoutIteration", fullWith(R"("9")", R"(,"iteration":"2"})", "}")},
        MalformedCase{"QuestIdOutOfRange", fullWith(R"("9")", R"({"id":"3")", R"({"id":"40")")},
        MalformedCase{"QuestActionOutOfRange", fullWith(R"("9")", R"("atype":"14")", R"("atype":"15")")},
        MalformedCase{"QuestProgressPast32Bits", fullWith(R"("9")", R"("progress":"2")", R"("progress":"9999999999")")},
        MalformedCase{"RestoredChildlevelTheContentLacks",
                      fullWith(R"("9")", R"("childlevel_id":["1","2"])", R"("childlevel_id":["1","77777"])")},
        MalformedCase{"WithoutIdentityStarsOutOfRange",
                      fullWith(R"("8")", R"("stars_won":["3","2"])", R"("stars_won":["3","4"])")},
        MalformedCase{"WithoutIdentityChildlevelTheContentLacks",
                      fullWith(R"("7")", R"("childlevel_id":["1","2"])", R"("childlevel_id":["1","77777"])")}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

}  // namespace
