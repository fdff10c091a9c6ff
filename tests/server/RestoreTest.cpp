// The readers of an answer's "update" block, and the login answer's receiver restoring the player from it.
#include <gtest/gtest.h>

#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "screens/FTUELaunchController.h"
#include "screens/FTUELaunchView.h"
#include "server/NetworkOps.h"
#include "server/UpdateOpHelper.h"
#include "tests/core/ManagerTestSupport.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/ParamNames.h"

namespace {

rapidjson::Document parse(const std::string& text) {
    rapidjson::Document document;
    EXPECT_TRUE(serverjson::Parse(text, document)) << text;
    return document;
}

std::string update(const std::string& members) { return R"({"update":{)" + members + "}}"; }

const char* const kIAP =
    R"("IAP":{"hints":"1","arrows":"2","bombs":"3","rockets":"4","coins":"555","points":"66","enableads":"0",)"
    R"("currbadge":"7","currbadgedays":"8"})";

std::string levelEntry(const std::string& sublevel, const std::string& extra = "") {
    return R"({"sublevel_id":")" + sublevel + R"(","details":{"childlevel_id":["1","2"],"hint_used":["3","0"],)"
           R"("arrow_used":["1","0"],"bomb_used":["2","0"],"rocket_used":["0","1"],"coin_used":["40","0"],)"
           R"("gained_points":["120","80"],"stars_won":["3","2"],"starton":["a","b"],"completedon":["a",""])" +
           extra + "}}";
}

std::string quest(int id, const std::string& date = R"("1-3-2026")", const std::string& iteration = R"("2")") {
    std::string text = R"({"id":")" + std::to_string(id) + R"(","qtype":"1","atype":"11","target":"5","progress":"3",)";
    text += R"("date":)" + date + R"(,"lastdate":null)";
    if (!iteration.empty()) text += R"(,"iteration":)" + iteration;
    return text + "}";
}

TEST(UpdateOpHelperTest, WithoutUpdateEveryReaderFails) {
    for (const char* text : {R"({})", R"({"update":"x"})", R"([1])"}) {
        SCOPED_TRACE(text);
        rapidjson::Document document = parse(text);
        std::string s[9], name = "kept", email = "kept";
        int music = 7, sound = 7, notif = 7;
        std::vector<_SublevelDBData> records;
        std::map<int, _QuestData> quests;
        EXPECT_EQ(UpdateOpHelper::GetFBID(document), "");
        UpdateOpHelper::GetFBNameEmail(document, name, email);
        EXPECT_EQ(name, "kept");
        EXPECT_FALSE(UpdateOpHelper::GetIAPDetails(document, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]));
        EXPECT_FALSE(UpdateOpHelper::GetPrefDetails(document, music, sound, notif, s[0]));
        EXPECT_FALSE(UpdateOpHelper::GetLevelDetails(document, records));
        EXPECT_FALSE(UpdateOpHelper::GetQuestDetails(document, quests));
    }
}

TEST(UpdateOpHelperTest, IdentityMembersAreTakenOnlyAsStrings) {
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

class IAPReaderTest : public ::testing::TestWithParam<IAPCase> {};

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
    for (auto& text : s) text = "untouched";
    EXPECT_EQ(UpdateOpHelper::GetIAPDetails(document, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]),
              GetParam().result);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(s[i] != "untouched", i < GetParam().written) << i;
}

TEST(UpdateOpHelperTest, PreferencesKeepPresetValuesForAbsentOrWrongTypedMembers) {
    int music = 1, sound = 1, notif = 1;
    std::string lang = "stored";
    EXPECT_TRUE(UpdateOpHelper::GetPrefDetails(parse(update(R"("Pref":{"lang":"fr_fr","sound":0})")), music, sound,
                                               notif, lang));
    EXPECT_EQ(lang, "fr_fr");
    EXPECT_EQ(music + sound + notif, 3);
    EXPECT_TRUE(UpdateOpHelper::GetPrefDetails(parse(update(R"("Pref":{"music":" 0x","sound":"0","notif":"9"})")),
                                               music, sound, notif, lang));
    EXPECT_EQ(music, 0);
    EXPECT_EQ(sound, 0);
    EXPECT_EQ(notif, 9);
    EXPECT_EQ(lang, "fr_fr");
}

TEST(UpdateOpHelperTest, LevelEntriesWithMissingOrWrongTypedPartsAreSkipped) {
    std::string shortArrays = R"({"sublevel_id":"9","details":{"childlevel_id":["1","2","3"],"hint_used":["1","2"],)"
                              R"("arrow_used":["0",1,"0"],"bomb_used":["0","0","0"],"rocket_used":["0","0","0"],)"
                              R"("coin_used":["0","0","0"],"gained_points":["0","0","0"],"stars_won":["0","0","0"],)"
                              R"("starton":["s","s","s"],"completedon":["s","s","s"]}})";
    std::string noStars = R"({"sublevel_id":"8","details":{"childlevel_id":["1"]}})";
    std::string levels = R"("levelData":[)" + levelEntry("4") + "," + levelEntry("") + "," + noStars + "," +
                         shortArrays + R"(,5,{"sublevel_id":4,"details":{}}])";
    std::vector<_SublevelDBData> records;
    ASSERT_TRUE(UpdateOpHelper::GetLevelDetails(parse(update(levels)), records));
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
    EXPECT_FALSE(UpdateOpHelper::GetLevelDetails(parse(update(R"("levelData":[])")), records));
}

TEST(UpdateOpHelperTest, QuestsAreReadOneToSixteenAndRejectedWhole) {
    std::string members;
    for (int n = 1; n <= 17; ++n) members += (n > 1 ? "," : "") + ("\"quest" + std::to_string(n) + "\":") + quest(n);
    std::map<int, _QuestData> quests;
    ASSERT_TRUE(UpdateOpHelper::GetQuestDetails(parse(update(R"("quests":{)" + members + "}")), quests));
    EXPECT_EQ(quests.size(), 16u);
    EXPECT_EQ(quests.count(17), 0u);
    EXPECT_EQ(quests[5].actiontype, 11);
    EXPECT_EQ(quests[5].iteration, 2);
    EXPECT_EQ(quests[5].date, "1-3-2026");

    quests.clear();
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
    void Callback(BaseNetworkOp* op, const void*) override { asked.push_back(op->GetClientUpdate()); }
    std::vector<bool> asked;
};

TEST(ClientUpdateTest, OnlyANonZeroIntegerAsksForARestore) {
    ClientUpdateProbe probe;
    for (const char* body : {R"({"updateClient":1})", R"({"updateClient":-2})", R"({"updateClient":0})",
                             R"({"updateClient":"1"})", R"({"updateClient":1.5})", R"({})"})
        servertest::deliver(new SublevelStartOp("{}", &probe, ""), 200, body);
    EXPECT_EQ(probe.asked, (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_EQ(BaseNetworkOp::LiveCount(), 0);
}

class LoginAnswerTest : public gametest::ManagerTest {
protected:
    FTUELaunchController* controller() {
        auto* view = static_cast<FTUELaunchView*>(ViewManager::GetInstance()->GetView(VIEW_FTUE_LAUNCH));
        return view ? view->getController() : nullptr;
    }
    void answer(uint32_t code, const std::string& body) {
        ASSERT_NE(controller(), nullptr);
        servertest::deliver(new LoginOp("{}", controller(), ""), code, body);
    }
    _UserDetails details() {
        _UserDetails d{};
        EXPECT_TRUE(LocalDBManager::getInstance()->getUserDetails(d));
        return d;
    }
};

std::string fullAnswer(const std::string& type) {
    std::string quests = R"("quests":{"quest1":)" + quest(1) + R"(,"quest2":)" + quest(2) + "}";
    return R"({"type":)" + type + R"(,"update":{"fbid":"fb-77","name":"Ann","email":"ann@example.test",)" + kIAP +
           R"(,"Pref":{"music":"0","sound":"1","notif":"0","lang":"en_us"},"levelData":[)" + levelEntry("1") + "]," +
           quests + "}}";
}

TEST_F(LoginAnswerTest, FullAnswerWithIdentityRestoresThePlayerAndCompletesAFacebookLogin) {
    start(gametest::kNoon);
    gametest::EventCounter<EventFBLoginUpdatesAvailable> updates;
    gametest::EventCounter<EventHandlePrefChanges> prefs;
    gametest::EventCounter<EventLoginSuccess> logins;
    answer(200, fullAnswer(R"("9")"));
    LocalDBManager* store = LocalDBManager::getInstance();
    EXPECT_EQ(store->getUserFBid(), "fb-77");
    std::string name, email;
    store->getUserFBNameEmail(name, email);
    EXPECT_EQ(name, "Ann");
    _UserDetails d = details();
    EXPECT_EQ(d.Coins, 555);
    EXPECT_EQ(d.Hints, 1);
    EXPECT_EQ(d.Points, 66);
    EXPECT_EQ(d.CurrentBadgeDays, 8);
    EXPECT_FALSE(GlobalSettingManager::getInstance()->IsAdsEnabled());
    bool sound = false, music = true, notif = true;
    std::string lang;
    ASSERT_TRUE(store->getUserPreference(sound, music, notif, lang));
    EXPECT_TRUE(sound);
    EXPECT_FALSE(music);
    EXPECT_FALSE(notif);
    int sublevel = 0, hints = 0, arrows = 0, bombs = 0, rockets = 0, coins = 0, points = 0, stars = 0;
    ASSERT_TRUE(store->getSublevelGameData(2, sublevel, hints, arrows, bombs, rockets, coins, points, stars));
    EXPECT_EQ(points, 80);
    EXPECT_EQ(stars, 2);
    int completed = -1;
    ASSERT_TRUE(store->getChildlevelCompletedStatus(2, completed));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(prefs.count, 1);
    EXPECT_EQ(logins.count, 1);
    EXPECT_EQ(store->getLoginType(), LOGIN_FACEBOOK);
}

struct LoginCase {
    const char* name;
    uint32_t code;
    std::string type;
    bool login, restored, granted;
};

void PrintTo(const LoginCase& c, std::ostream* out) { *out << c.name; }

class LoginAnswerKindTest : public LoginAnswerTest, public ::testing::WithParamInterface<LoginCase> {};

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
    start(gametest::kNoon);
    const int coinsBefore = details().Coins;
    gametest::EventCounter<EventLoginSuccess> logins;
    answer(c.code, fullAnswer(c.type));
    EXPECT_EQ(logins.count, c.login ? 1 : 0);
    EXPECT_EQ(details().Coins, c.restored ? 555 : coinsBefore);
    EXPECT_EQ(LocalDBManager::getInstance()->getUserFBid(), "0");  // the identity only with type 9
    std::map<int, _QuestData> quests;
    ASSERT_TRUE(LocalDBManager::getInstance()->getAllQuests(quests));
    EXPECT_EQ(quests[2].progress == 3 && quests[2].target == 5, c.restored);
    runQueue();
    EXPECT_EQ(details().Coins, (c.restored ? 555 : coinsBefore) + (c.granted ? 200 : 0));
}

TEST_F(LoginAnswerTest, MalformedRestoreChangesOnlyWhatItHolds) {
    start(gametest::kNoon);
    LocalDBManager* store = LocalDBManager::getInstance();
    ASSERT_TRUE(store->setUserAllPreference(false, false, false, "en_us"));
    const _UserDetails before = details();
    gametest::EventCounter<EventHandlePrefChanges> prefs;
    answer(200, R"({"type":"8","update":{"IAP":{"hints":5},"Pref":{"sound":"0"},"levelData":"x","quests":[]}})");
    EXPECT_EQ(details().Coins, before.Coins);
    EXPECT_EQ(details().Hints, before.Hints);
    bool sound = true, music = false, notif = false;
    std::string lang;
    ASSERT_TRUE(store->getUserPreference(sound, music, notif, lang));
    EXPECT_FALSE(sound);
    EXPECT_TRUE(music);  // an absent switch starts as on
    EXPECT_TRUE(notif);
    EXPECT_EQ(lang, "en_us");  // the stored language stays without "lang"
    EXPECT_EQ(prefs.count, 1);
}

}  // namespace
