// The receivers of the game screen's and the daily puzzle's requests, reached over the loopback HTTPS server
// through the real NetworkServer functions, transport and ops: what an answer changes in the player's file and
// on screen, and the refused and hostile answers that change nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/Events.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "play/DailyPuzzleManager.h"
#include "play/GameController.h"
#include "play/GameView.h"
#include "engine/scene/Label.h"
#include "screens/LaunchView.h"
#include "server/NetworkServer.h"
#include "tests/core/ManagerTestSupport.h"
#include "tests/server/ServerTestSupport.h"

namespace {

using servertest::ReceiverTest;

// Looks the controller up again on each call and gives null when there is no game view. The cast
// is unchecked, so VIEW_GAME must hold a GameView.
GameController* game() {
    auto* view = static_cast<GameView*>(ViewManager::GetInstance()->GetView(VIEW_GAME));
    return view ? view->getController() : nullptr;
}

// ---- The game screen's requests: 1 and 2 name a childlevel, 8 and 9 the daily date key. ----

TEST_F(ReceiverTest, PuzzleAnswersMarkTheirChildlevelOrDailyPuzzle) {
    // A null receiver is accepted by the request functions, so without this check a missing view
    // would surface only later, as unmarked rows.
    ASSERT_NE(game(), nullptr);
    // The answer {} names no puzzle, so the receiver has to take the childlevel from the user data
    // "5". The row reads Started,Completed.
    exchange(NetworkServer::SublevelStarted, game(), 200, "{}", "5");
    EXPECT_EQ(childlevel(5), "1,0;");
    exchange(NetworkServer::SublevelStarted, game(), 200, R"({"updateClient":1})", "6");  // a guest: no restore
    EXPECT_EQ(childlevel(6), "1,0;");
    // Called directly, not through exchange, because this function takes the path id as an
    // additional first argument.
    NetworkServer::SublevelCompleted("5", "{}", game(), "5");
    ASSERT_TRUE(net.settle(driver()));
    EXPECT_EQ(childlevel(5), "1,1;");

    DailyPuzzleManager* daily = DailyPuzzleManager::getInstance();
    const std::string key = daily->GetDateKey();
    ASSERT_TRUE(daily->IsNewDailyPuzzleAvailable());
    const std::string today = "SELECT Started,Completed FROM DailyPuzzleData WHERE Timekey='" + key + "'";
    exchange(NetworkServer::DailyPuzzleStarted, game(), 200, "{}", key);
    EXPECT_EQ(playerFileRows(today), "1,0;");
    // The path id is 7 while the user data is the date key. The row of that key is the one marked,
    // so the receiver goes by the user data.
    NetworkServer::DailyPuzzleCompleted("7", "{}", game(), key);
    ASSERT_TRUE(net.settle(driver()));
    EXPECT_EQ(playerFileRows(today), "1,1;");
    // Completing the puzzle is what ends its availability; the same query returned true at the
    // start.
    EXPECT_FALSE(daily->IsNewDailyPuzzleAvailable());
}

// The user data names the puzzle, a childlevel number or a date key according to the endpoint,
// just as the real callers pass it.
struct PuzzleAnswerCase {
    const char* name;
    servertest::Endpoint endpoint;
    int status;
    std::string body, userData;
};

void PrintTo(const PuzzleAnswerCase& c, std::ostream* out) { *out << c.name; }

class RefusedPuzzleAnswer : public ReceiverTest, public ::testing::WithParamInterface<PuzzleAnswerCase> {};

TEST_P(RefusedPuzzleAnswer, ChangesNothing) {
    const PuzzleAnswerCase& c = GetParam();
    // The state is taken before the exchange and compared as a whole afterwards, so a change to
    // some other row fails as well as one to the named puzzle.
    const std::string before = playerState();
    exchange(c.endpoint, game(), c.status, c.body, c.userData);
    EXPECT_EQ(playerState(), before);
    EXPECT_TRUE(DailyPuzzleManager::getInstance()->IsNewDailyPuzzleAvailable());
}

// Has to be the key of a puzzle in the player's file. Otherwise the daily rows with a bad answer
// would be refused for their key, as in DateKeyOfNoPuzzle, and would no longer test the answer.
const std::string kToday = "10_03_2026";

// Each row is wrong in one respect: either the answer is bad and the user data good, or a plain
// 200 with {} comes with bad user data. 99999999999 does not fit in 32 bits, whereas 999999 does
// and is refused because no such childlevel exists. The key with the quote must be treated as a
// value; run as SQL it would empty the table and change the compared state.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedPuzzleAnswer,
    ::testing::Values(PuzzleAnswerCase{"BadRequest", NetworkServer::SublevelStarted, 400, "{}", "5"},
                      PuzzleAnswerCase{"ErrorCode", NetworkServer::SublevelStarted, 200, R"({"error_code":"x"})", "5"},
                      PuzzleAnswerCase{"NotAnObject", NetworkServer::DailyPuzzleStarted, 200, "[1]", kToday},
                      PuzzleAnswerCase{"ServerError", NetworkServer::DailyPuzzleStarted, 500, "{}", kToday},
                      PuzzleAnswerCase{"NoChildlevel", NetworkServer::SublevelStarted, 200, "{}", ""},
                      PuzzleAnswerCase{"ChildlevelNotANumber", NetworkServer::SublevelStarted, 200, "{}", "abc"},
                      PuzzleAnswerCase{"ChildlevelBelowOne", NetworkServer::SublevelStarted, 200, "{}", "-5"},
                      PuzzleAnswerCase{"ChildlevelPast32Bits", NetworkServer::SublevelStarted, 200, "{}",
                                       "99999999999"},
                      PuzzleAnswerCase{"ChildlevelTheContentLacks", NetworkServer::SublevelStarted, 200, "{}",
                                       "999999"},
                      PuzzleAnswerCase{"NoDateKey", NetworkServer::DailyPuzzleStarted, 200, "{}", ""},
                      PuzzleAnswerCase{"DateKeyOfNoPuzzle", NetworkServer::DailyPuzzleStarted, 200, "{}",
                                       "'; DELETE FROM DailyPuzzleData; --"},
                      PuzzleAnswerCase{"DailyBadRequest", NetworkServer::DailyPuzzleStarted, 400, "{}", kToday}),
    [](const ::testing::TestParamInfo<PuzzleAnswerCase>& info) { return std::string(info.param.name); });

// A Facebook player's level answer may ask the client to restore from its "update" block: balances,
// preferences and levels, then the main menu with the restored values.
const char* const kRestoreBlock =
    R"("update":{"IAP":{"hints":"11","arrows":"12","bombs":"13","rockets":"14","coins":"4321","points":"765",)"
    R"("enableads":"0","currbadge":"2","currbadgedays":"1"},"Pref":{"music":"0","sound":"1","notif":"0"},)"
    R"("levelData":[{"sublevel_id":"1","details":{"childlevel_id":["1","2"],"hint_used":["1","0"],)"
    R"("arrow_used":["0","0"],"bomb_used":["0","0"],"rocket_used":["0","0"],"coin_used":["0","0"],)"
    R"("gained_points":["9","10"],"stars_won":["2","3"],"starton":["a","b"],"completedon":["x","y"]}}]})";

TEST_F(ReceiverTest, AFacebookPlayersLevelAnswerRestoresBalancesPreferencesAndLevels) {
    // The login type decides whether updateClient is obeyed: the guest in the test above sent the
    // same flag and only had the childlevel marked.
    storeLoginType(LOGIN_FACEBOOK);
    gametest::EventCounter<EventHandlePrefChanges> prefs;
    // kRestoreBlock begins with its own member name, so it is joined on after a comma and gives
    // {"updateClient":1,"update":{...}}.
    exchange(NetworkServer::SublevelStarted, game(), 200,
             std::string(R"({"updateClient":1,)") + kRestoreBlock + "}", "9");
    // The balances differ from one another, so two columns swapped on the way into the file would
    // show.
    EXPECT_EQ(playerFileRows("SELECT Hints,Arrows,Bombs,Rockets,Coins,Points,EnableAds,CurrentBadge,"
                             "CurrentBadgeDays FROM UserData"),
              "11,12,13,14,4321,765,0,2,1;");
    // The columns are in another order than the block, which lists music 0, sound 1, notif 0; read
    // as Sound,Music,Notif that is 1,0,0.
    EXPECT_EQ(playerFileRows("SELECT Sound,Music,Notif FROM UserPref"), "1,0,0;");
    // The arrays are matched by position: childlevel 1 gets 9 points and 2 stars, childlevel 2
    // gets 10 and 3. The texts in starton and completedon are no dates, yet both flags become 1.
    EXPECT_EQ(playerFileRows("SELECT PointsWon,StarsWon,Started,Completed FROM Childlevel WHERE Childlevelid<=2"),
              "9,2,1,1;10,3,1,1;");
    // One past the highest restored childlevel, which is 2.
    EXPECT_EQ(playerFileRows("SELECT Childlevel FROM LevelInfo"), "3;");
    EXPECT_EQ(childlevel(9), "0,0;") << "a restore does not mark the request's childlevel";
    EXPECT_EQ(prefs.count, 1);
    // Asserted before the cast below, which is unchecked and holds only while the main menu is the
    // current view.
    ASSERT_EQ(ViewManager::GetInstance()->GetCurrentViewType(), VIEW_LAUNCH);
    auto* menu = static_cast<LaunchView*>(ViewManager::GetInstance()->GetCurrentView());
    EXPECT_EQ(driver().textOf(menu->getPointsLabel()), "765");
}

class HostileRestore : public ReceiverTest, public ::testing::WithParamInterface<std::pair<const char*, std::string>> {
};

TEST_P(HostileRestore, ChangesNothingAndStaysOnTheScreen) {
    // As a guest the block would not be applied at all, and the cases would pass without testing
    // its contents.
    storeLoginType(LOGIN_FACEBOOK);
    const _viewtypes shown = ViewManager::GetInstance()->GetCurrentViewType();
    // Taken after the login type is stored, so that the comparison shows the effect of the answer
    // alone.
    const std::string before = playerState();
    gametest::EventCounter<EventHandlePrefChanges> prefs;
    gametest::EventCounter<EventFBLoginUpdatesAvailable> updates;
    exchange(NetworkServer::SublevelStarted, game(), 200, R"({"updateClient":1,"update":)" + GetParam().second + "}",
             "9");
    EXPECT_EQ(playerState(), before);
    // Counts cannot be negative, so the sum is 0 only if neither event was raised.
    EXPECT_EQ(prefs.count + updates.count, 0);
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentViewType(), shown);
}

// An "update" block with one member replaced.
std::string block(const std::string& from, const std::string& to) {
    // Drops the leading "update": and keeps the object, because the test writes that name itself.
    std::string text = std::string(kRestoreBlock).substr(std::string(R"("update":)").size());
    // Only the first match is replaced, so the searched text has to include enough of the member
    // to be found in the right place. Text that does not occur would make replace throw, as npos
    // lies past the end.
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// The entries are identical, each with sublevel 1, childlevel 1 and arrays of length one, so count
// changes only how often the same childlevel is repeated.
std::string manyLevelEntries(int count) {
    std::string entries;
    for (int i = 0; i < count; ++i)
        entries += std::string(i ? "," : "") + R"({"sublevel_id":"1","details":{"childlevel_id":["1"],)"
                   R"("hint_used":["0"],"arrow_used":["0"],"bomb_used":["0"],"rocket_used":["0"],"coin_used":["0"],)"
                   R"("gained_points":["1"],"stars_won":["1"],"starton":["a"],"completedon":["b"]}})";
    return R"({"levelData":[)" + entries + "]}";
}

// A restore is all or nothing: a fault in the levels must also keep the balances and preferences
// of the same block from being stored. Balances have to be texts, so a bare 4321 is refused just
// like "-4321" or a value past 32 bits. The arrays of one entry run in parallel, so one coin_used
// value for two childlevels is refused, and 9 stars are out of range where 2 and 3 were accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileRestore,
    ::testing::Values(
        std::make_pair("UpdateNotAnObject", std::string("5")),
        std::make_pair("BalancesNotAnObject", block(R"("IAP":{)", R"("IAP":7,"x":{)")),
        std::make_pair("CoinsAsANumber", block(R"("coins":"4321")", R"("coins":4321)")),
        std::make_pair("NegativeCoins", block(R"("coins":"4321")", R"("coins":"-4321")")),
        std::make_pair("CoinsPast32Bits", block(R"("coins":"4321")", R"("coins":"99999999999")")),
        std::make_pair("NoBadgeDays", block(R"(,"currbadgedays":"1")", "")),
        std::make_pair("BadgeTheContentLacks", block(R"("currbadge":"2")", R"("currbadge":"999")")),
        std::make_pair("AdsFlagOutOfRange", block(R"("enableads":"0")", R"("enableads":"7")")),
        std::make_pair("SwitchAsAnObject", block(R"("music":"0")", R"("music":{})")),
        std::make_pair("LanguageAsANumber", block(R"("notif":"0")", R"("notif":"0","lang":5)")),
        std::make_pair("LevelsNotAList", block(R"("levelData":[)", R"("levelData":{"a":[)")),
        std::make_pair("EmptyLevelList", std::string(R"({"levelData":[]})")),
        std::make_pair("StarsOutOfRange", block(R"("stars_won":["2","3"])", R"("stars_won":["2","9"])")),
        std::make_pair("ShortArray", block(R"("coin_used":["0","0"])", R"("coin_used":["0"])")),
        std::make_pair("ElementAsANumber", block(R"("hint_used":["1","0"])", R"("hint_used":["1",0])")),
        std::make_pair("ChildlevelTheContentLacks", block(R"("childlevel_id":["1","2"])",
                                                          R"("childlevel_id":["1","999999"])")),
        std::make_pair("NoStars", block(R"(,"stars_won":["2","3"])", "")),
        std::make_pair("OneChildlevelOverAndOver", manyLevelEntries(5000))),
    [](const ::testing::TestParamInfo<std::pair<const char*, std::string>>& info) {
        // googletest appends this to the test's name, so the names in the table must be unique and
        // made of letters and digits only.
        return std::string(info.param.first);
    });

// ---- The daily puzzle's request (7): the answer carries a puzzle to store and hold. ----

// A daily-puzzle answer for 01_01_2030 on a 3 by 3 board with one member replaced (or removed, when the value
// is empty).
std::string dailyAnswer(const std::string& name = "", const std::string& value = "") {
    // A letter is (row,column,letter) and a bar closes each word: CAT runs along row 0 and ACT
    // down column 1, sharing the A at (0,1). The meanings deliberately include an entry without a
    // Meaning and a bare 7, which must not cause the answer to be refused.
    const std::pair<const char*, std::string> members[] = {
        {"type", "\"dailyPuzzle\""},
        {"puzzle_id", "\"9001\""},
        {"word", "\"CAT\""},
        {"listofwords", "\"CAT,ACT\""},
        {"listofbonuswords", "\"TA\""},
        {"letterarrangement", "\"(0,0,C)(0,1,A)(0,2,T)|(0,1,A)(1,1,C)(2,1,T)|\""},
        {"numOfrows", "\"3\""},
        {"numOfcols", "\"3\""},
        {"numberofwords", "\"2\""},
        {"timekey", "\"01_01_2030\""},
        {"wordmeaning", "[{\"Word\":\"CAT\",\"Meaning\":\"a small cat\"},{\"Word\":\"ACT\"},7]"},
        {"wordarrangement", "[{\"Word\":\"CAT\",\"Arrangement\":\"(0,0,C)(0,1,A)(0,2,T)|\"}]"},
    };
    std::string data;
    for (const auto& member : members) {
        std::string text = member.second;
        if (name == member.first) {
            if (value.empty()) continue;
            text = value;
        }
        // The comma depends on what has been written so far, not on the position in the list, so
        // leaving out the first member does not produce a leading comma.
        data += (data.empty() ? "" : ",") + std::string("\"") + member.first + "\":" + text;
    }
    return "{\"data\":{" + data + "}}";
}

TEST_F(ReceiverTest, ADailyPuzzleAnswerIsStoredHeldAndAnnounced) {
    DailyPuzzleManager* daily = DailyPuzzleManager::getInstance();
    // Today's puzzle solved: the main menu shows no new-marker, until the answer brings a new puzzle.
    daily->ResetNewDailyPuzzle(daily->GetDateKey());
    ASSERT_EQ(ViewManager::GetInstance()->GetCurrentViewType(), VIEW_LAUNCH);
    engine::Node* marker = static_cast<LaunchView*>(ViewManager::GetInstance()->GetCurrentView())->getDailyMarker();
    ASSERT_NE(marker, nullptr);
    // Brings the marker into line by hand after the reset above, so that its becoming visible
    // later can only come from the answer.
    marker->setVisible(daily->IsNewDailyPuzzleAvailable());
    ASSERT_FALSE(marker->isVisible());
    gametest::EventCounter<EventDailyPuzzleAvailable> available;
    // The list of bonus words may be null and is then stored as empty text. That is the gap before
    // 3,3,2 in the row below, where CAT,ACT is a single column with a comma of its own.
    exchange(NetworkServer::CheckDailyPuzzleData, daily, 200, dailyAnswer("listofbonuswords", "null"));
    EXPECT_EQ(playerFileRows("SELECT Puzzleid,Word,ListOfWords,ListOfBonusWords,NumOfRows,NumOfCols,NumberOfWords,"
                             "Started,Completed FROM DailyPuzzleData WHERE Timekey='01_01_2030'"),
              "9001,CAT,CAT,ACT,,3,3,2,0,0;");
    EXPECT_EQ(playerFileRows("SELECT Word,Arrangement FROM DailyPuzzleDataArrangement WHERE Puzzleid=9001"),
              "CAT,(0,0,C)(0,1,A)(0,2,T)|;");
    EXPECT_EQ(available.count, 1);
    EXPECT_TRUE(marker->isVisible());
    // The manager now holds the delivered puzzle, so its key is the answer's timekey and no longer
    // that of the puzzle solved above.
    EXPECT_EQ(daily->GetDateKey(), "01_01_2030");
    EXPECT_TRUE(daily->IsNewDailyPuzzleAvailable());
    _GameData held;
    ASSERT_TRUE(daily->GetDailyPuzzle(held));
    EXPECT_EQ(held.id, 9001);
    EXPECT_EQ(held.words, (std::vector<std::string>{"CAT", "ACT"}));
    // The grid is indexed by row, then column: the last letter of ACT is at (2,1).
    EXPECT_EQ(held.letterGrid[2][1], "T");

    // The same date delivered again stores nothing new; it is still held and announced while unsolved.
    exchange(NetworkServer::CheckDailyPuzzleData, daily, 200, dailyAnswer("word", "\"DOG\""));
    // The first delivery of a date wins: the stored word stays CAT although the repeat says DOG.
    // The event is raised again all the same, hence the count of 2.
    EXPECT_EQ(playerFileRows("SELECT Word FROM DailyPuzzleData WHERE Timekey='01_01_2030'"), "CAT;");
    EXPECT_EQ(available.count, 2);
}

TEST_F(ReceiverTest, ADailyPuzzleAnswerKeepsOnlyTheMeaningsOfItsOwnWords) {
    // The array is left open here and closed when the answer is built. ZQ0 to ZQ19999 are not
    // among the puzzle's words, so their meanings must be passed over.
    std::string meanings = "[{\"Word\":\"CAT\",\"Meaning\":\"a small cat\"}";
    for (int i = 0; i < 20000; ++i) meanings += ",{\"Word\":\"ZQ" + std::to_string(i) + "\",\"Meaning\":\"m\"}";
    exchange(NetworkServer::CheckDailyPuzzleData, DailyPuzzleManager::getInstance(), 200,
             dailyAnswer("wordmeaning", meanings + "]"));
    // Checked first because a refused answer would also leave no ZQ meanings; the stored row
    // proves that this one was accepted.
    EXPECT_EQ(playerFileRows("SELECT count(*) FROM DailyPuzzleData WHERE Timekey='01_01_2030'"), "1;");
    EXPECT_EQ(playerFileRows("SELECT count(*) FROM WordMeaning WHERE Word LIKE 'ZQ%'"), "0;");
}

struct DailyCase {
    const char* name;
    int status;
    std::string body;
};

void PrintTo(const DailyCase& c, std::ostream* out) { *out << c.name; }

class RefusedDailyAnswer : public ReceiverTest, public ::testing::WithParamInterface<DailyCase> {};

// A refusal has to leave three things alone: the player's file, the puzzle the manager holds and
// the screens, which learn of a new puzzle through the event.
TEST_P(RefusedDailyAnswer, IsNeitherStoredNorHeld) {
    DailyPuzzleManager* daily = DailyPuzzleManager::getInstance();
    gametest::EventCounter<EventDailyPuzzleAvailable> available;
    const std::string held = daily->GetDateKey();
    // The meanings are counted alongside the player state, so words stored from an answer that is
    // refused later on would be noticed too.
    const std::string before = playerState() + playerFileRows("SELECT count(*) FROM WordMeaning");
    // No user data is passed here, since the date key of this request comes from the answer
    // itself.
    exchange(NetworkServer::CheckDailyPuzzleData, daily, GetParam().status, GetParam().body);
    EXPECT_EQ(playerState() + playerFileRows("SELECT count(*) FROM WordMeaning"), before);
    EXPECT_EQ(playerFileRows("SELECT count(*) FROM DailyPuzzleData WHERE Timekey='01_01_2030'"), "0;");
    EXPECT_EQ(daily->GetDateKey(), held);
    EXPECT_TRUE(daily->IsNewDailyPuzzleAvailable());
    EXPECT_EQ(available.count, 0);
}

// BadRequest carries the complete, valid answer, so only its status can be the cause. ErrorCode
// inserts its member right behind the opening brace. Numbers have to arrive as texts: a bare 3 for
// the rows is refused although "3" is accepted. On the 3 by 3 board rows and columns run from 0 to
// 2, so row 5, column 3 and row -1 all lie outside. The last row has no bar to close its word, so
// no letter gets placed.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedDailyAnswer,
    ::testing::Values(DailyCase{"BadRequest", 400, dailyAnswer()},
                      DailyCase{"ErrorCode", 200, dailyAnswer().insert(1, "\"error_code\":\"e\",")},
                      DailyCase{"NoData", 200, "{\"type\":\"dailyPuzzle\"}"},
                      DailyCase{"DataNotAnObject", 200, "{\"data\":[1,2]}"},
                      DailyCase{"OtherType", 200, dailyAnswer("type", "\"userCmd\"")},
                      DailyCase{"NoWordArrangement", 200, dailyAnswer("wordarrangement")},
                      DailyCase{"NoWordMeaning", 200, dailyAnswer("wordmeaning")},
                      DailyCase{"WordMeaningNotAnArray", 200, dailyAnswer("wordmeaning", "{}")},
                      DailyCase{"WordArrangementNotAnArray", 200, dailyAnswer("wordarrangement", "\"x\"")},
                      DailyCase{"WordAsANumber", 200, dailyAnswer("word", "7")},
                      DailyCase{"RowsAsANumber", 200, dailyAnswer("numOfrows", "3")},
                      DailyCase{"TimekeyNull", 200, dailyAnswer("timekey", "null")},
                      DailyCase{"NoTimekey", 200, dailyAnswer("timekey")},
                      DailyCase{"NoPuzzleId", 200, dailyAnswer("puzzle_id")},
                      DailyCase{"RowsAbove12", 200, dailyAnswer("numOfrows", "\"13\"")},
                      DailyCase{"RowsPast32Bits", 200, dailyAnswer("numOfrows", "\"99999999999\"")},
                      DailyCase{"NoColumns", 200, dailyAnswer("numOfcols", "\"0\"")},
                      DailyCase{"NoWords", 200, dailyAnswer("numberofwords", "\"0\"")},
                      DailyCase{"PuzzleIdBelowOne", 200, dailyAnswer("puzzle_id", "\"-7\"")},
                      DailyCase{"PuzzleIdPast32Bits", 200, dailyAnswer("puzzle_id", "\"99999999999\"")},
                      DailyCase{"LetterBelowTheBoard", 200,
                                dailyAnswer("letterarrangement", "\"(0,0,C)(0,1,A)(0,2,T)|(5,0,A)(1,1,C)(2,1,T)|\"")},
                      DailyCase{"LetterRightOfTheBoard", 200,
                                dailyAnswer("letterarrangement", "\"(0,1,C)(0,2,A)(0,3,T)|\"")},
                      DailyCase{"LetterAboveTheBoard", 200, dailyAnswer("letterarrangement", "\"(-1,0,C)|\"")},
                      DailyCase{"NoLetterPlaced", 200, dailyAnswer("letterarrangement", "\"(0,0,C)(0,1,A)\"")}),
    [](const ::testing::TestParamInfo<DailyCase>& info) { return std::string(info.param.name); });

}  // namespace
