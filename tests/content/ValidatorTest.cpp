// The validator: a valid fixture gives no finding, and each rule catches its own mutation.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "content/Text.h"
#include "content/Validator.h"
#include "content/Zip.h"
#include "tests/content/Common.h"

namespace content {
namespace {

using testing::fixtureModel;

// Looks a row up by the integer in its first column and returns the first match. The reference
// points into the table's row vector, so it must not be used after rows are added or erased. A
// missing key throws, which keeps a mutation from silently changing nothing.
Row& row(Model& m, const std::string& table, std::int64_t key) {
    for (Row& r : m[table].rows)
        if (r[0].i == key) return r;
    throw std::runtime_error("no row " + std::to_string(key) + " in " + table);
}

// Finds the column by name, so a mutation does not depend on column order. The mutations that
// index a row directly, such as r[1] or rows[0][2], do depend on it.
void set(Model& m, const std::string& table, std::int64_t key, const std::string& col, Value v) {
    row(m, table, key)[m[table].col(col)] = std::move(v);
}

// Removes every row with this key. Unlike row(), it accepts a key that does not exist and then
// changes nothing.
void erase(Model& m, const std::string& table, std::int64_t key) {
    auto& rows = m[table].rows;
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const Row& r) { return r[0].i == key; }), rows.end());
}

// Copies the puzzle of one childlevel onto another (both tables, so they stay consistent).
void copyPuzzle(Model& m, std::int64_t from, std::int64_t to) {
    // The source is copied while the target is a reference, so only the target row changes.
    Row src = row(m, "WordData", from);
    Row& dst = row(m, "WordData", to);
    // Only the columns that make up the puzzle are copied. The key, Sublevelid and RevealedWords
    // stay those of the target, so its place in the level tree and its progress state remain
    // intact.
    for (const char* c : {"Word", "ListOfWords", "ListOfBonusWords", "LetterArrangement", "NumOfRows", "NumOfColumns", "NumOfWords"})
        dst[m["WordData"].col(c)] = src[m["WordData"].col(c)];
    set(m, "Childlevel", to, "Word", src[m["WordData"].col("Word")]);
}

// row() takes a mutable model, hence the cast; the model is only read here and the text is
// returned as a copy.
std::string text(const Model& m, const std::string& table, std::int64_t key, const std::string& col) {
    return row(const_cast<Model&>(m), table, key)[m.find(table)->col(col)].s;
}

Value T(const std::string& s) { return Value::text(s); }
Value I(std::int64_t v) { return Value::integer(v); }

// A single fault and the finding it must cause. The table and row say where the finding is
// reported, which need not be where the change is made: giving Level 3 the Levelid 4 is expected
// to be reported at row 4. Row 0 is used where the finding belongs to no single row, as with a
// schema fault or too few guess words.
struct Mutation {
    std::string rule, table;
    std::int64_t row;
    std::function<void(Model&, Expectations&)> apply;
    std::set<std::string> also = {};  // rules that the same fault trips as well
};

// The faults, at least one for each rule that the test below lists. Every entry is applied to a
// fresh fixture, so entries do not build on each other and their order is free. When a rule is
// added to the validator, it needs an entry here and its name in that test's list.
const std::vector<Mutation>& mutations() {
    static const std::vector<Mutation> list = {
        {"schema", "sqlite_master", 0, [](Model& m, Expectations&) { m.schema["TempTable"] = "CREATE TABLE TempTable (Id INTEGER PRIMARY KEY AUTOINCREMENT, Date TEXT)"; }},
        {"schema", "sqlite_master", 0, [](Model& m, Expectations&) {
             std::string& sql = m.schema["UserData"];
             // The 11 is the length of "DEFAULT 500". Should the schema lose that text, find
             // returns npos and replace throws, so the entry cannot quietly turn into a no-op.
             sql.replace(sql.find("DEFAULT 500"), 11, "DEFAULT 50");
         }},
        {"column-types", "Childlevel", 3, [](Model& m, Expectations&) { set(m, "Childlevel", 3, "HintsUsed", Value::null()); }},
        {"column-types", "WordData", 2, [](Model& m, Expectations&) { set(m, "WordData", 2, "RevealedWords", Value::null()); }},
        {"player-tables-empty", "User", 0, [](Model& m, Expectations&) { m["User"].rows.push_back({T("g"), T("0"), T(""), I(0), I(1), I(1), I(2024), T("Default"), T("Default"), I(0)}); }},
        {"version-row", "DBDataInfo", 1, [](Model& m, Expectations&) { m["DBDataInfo"].rows[0][1] = T("4"); }},
        {"version-row", "DBDataInfo", 1, [](Model& m, Expectations&) { m["DBDataInfo"].rows[0][0] = T("17.08.2023"); }},
        {"settings-row", "Settings", 1, [](Model& m, Expectations&) { set(m, "Settings", 1, "Param2", T("")); }},
        {"level-info-row", "LevelInfo", 1, [](Model& m, Expectations&) { m["LevelInfo"].rows[0][2] = I(2); }},
        {"invite-row", "LastInviteAction", 0, [](Model& m, Expectations&) { m["LastInviteAction"].rows.push_back({I(0)}); }},
        {"surface-dialog-rows", "SurfaceDialogData", 2, [](Model& m, Expectations&) { set(m, "SurfaceDialogData", 2, "Count", I(2)); }},
        {"month-sublevels", "MonthToSublevel", 5, [](Model& m, Expectations&) { set(m, "MonthToSublevel", 5, "Sublevel", I(99)); }},
        {"particle-archive", "UtilsData", 1, [](Model& m, Expectations&) { set(m, "UtilsData", 1, "Data", Value::blob(zipOfDirectories({"particles/", "../x"}))); }},
        {"particle-archive", "UtilsData", 1, [](Model& m, Expectations&) { set(m, "UtilsData", 1, "Data", Value::blob("not a zip at all, really")); }},
        {"particle-effects-empty", "ParticleEffect", 0, [](Model& m, Expectations&) {
             // All columns start as real 0, and those that need an integer or a text are then
             // overwritten. The types have to be right because this entry allows no column-types
             // finding next to its own.
             Row r(m["ParticleEffect"].columns.size(), Value::real(0));
             r[0] = I(1); r[1] = I(0); r[2] = T("particles/a.plist"); r[9] = I(0); r[10] = T(""); r[11] = T(""); r[12] = I(0);
             m["ParticleEffect"].rows.push_back(r);
         }},
        {"levels", "Level", 2, [](Model& m, Expectations&) { set(m, "Level", 2, "Name", T("Level two")); }},
        {"levels", "Level", 4, [](Model& m, Expectations&) { set(m, "Level", 3, "Levelid", I(4)); }, {"sublevels"}},
        {"sublevels", "Level", 1, [](Model& m, Expectations&) { set(m, "Level", 1, "CSublevelCount", I(1)); }},
        {"childlevels", "Sublevel", 1, [](Model& m, Expectations&) { set(m, "Sublevel", 1, "CChildCount", I(3)); }},
        {"childlevels", "Sublevel", 6, [](Model& m, Expectations&) { erase(m, "Childlevel", 28); erase(m, "WordData", 28); }},
        {"word-data-rows", "WordData", 5, [](Model& m, Expectations&) { erase(m, "WordData", 5); }},
        {"word-data-rows", "WordData", 7, [](Model& m, Expectations&) { set(m, "WordData", 7, "Sublevelid", I(3)); }},
        {"sublevel-rows", "Sublevel", 3, [](Model& m, Expectations&) { set(m, "Sublevel", 3, "RewardCoins", I(-1)); }},
        {"sublevel-rows", "Sublevel", 4, [](Model& m, Expectations&) { set(m, "Sublevel", 4, "BkgImage", T("BG1.jpg")); }, {"places"}},
        {"childlevel-rows", "Childlevel", 4, [](Model& m, Expectations&) { set(m, "Childlevel", 4, "Name", T("four")); }},
        {"childlevel-rows", "Childlevel", 9, [](Model& m, Expectations&) { set(m, "Childlevel", 9, "Completed", I(1)); }},
        {"badges", "Badges", 1, [](Model& m, Expectations&) { set(m, "Badges", 1, "Name", T("BEE")); }},
        {"badges", "Badges", 152, [](Model& m, Expectations&) { erase(m, "Badges", 151); m["Badges"].rows.push_back({I(152), T("END"), T("bg_152.png"), I(7), I(0), I(0), I(0)}); }},
        {"daily-rewards", "DailyBenefitsData", 7, [](Model& m, Expectations&) { set(m, "DailyBenefitsData", 7, "Quantity", I(0)); }},
        {"daily-rewards", "DailyBenefitsData", 9, [](Model& m, Expectations&) { set(m, "DailyBenefitsData", 9, "Type", I(6)); }},
        {"places", "Place", 0, [](Model& m, Expectations&) {
             // Odd keys become Paris and even keys Rome, so rows 1 and 3 now share a value, as do
             // rows 2 and 4. The repetition concerns the table as a whole, hence row 0 above.
             for (Row& r : m["Place"].rows) r[1] = T(r[0].i % 2 ? "Paris" : "Rome");
         }},
        {"places", "Place", 2, [](Model& m, Expectations&) { set(m, "Place", 2, "Desc", T("")); }},
        {"circle-letters", "DailyPuzzleData", 3, [](Model& m, Expectations&) { set(m, "DailyPuzzleData", 3, "Word", T("ABCDEFGHI")); }},
        {"word-list", "WordData", 6, [](Model& m, Expectations&) { set(m, "WordData", 6, "NumOfWords", I(4)); }},
        {"word-list", "WordData", 1, [](Model& m, Expectations&) { set(m, "WordData", 1, "ListOfWords", T("AT,CAT")); }, {"bonus-words", "arrangement", "first-puzzle", "words-have-meanings"}},
        {"circle-word", "WordData", 6, [](Model& m, Expectations&) {
             // The circle spells one of the listed words.
             const std::string w = text(m, "WordData", 6, "Word");
             // A listed word as long as the circle word takes its place. It is written to WordData
             // and Childlevel alike, because both hold the circle word and a mismatch would be a
             // second fault. If no listed word had that length, nothing would change and the test
             // would report the missing finding.
             for (const std::string& listed : split(text(m, "WordData", 6, "ListOfWords"), ','))
                 if (listed.size() == w.size()) {
                     set(m, "WordData", 6, "Word", T(listed));
                     set(m, "Childlevel", 6, "Word", T(listed));
                 }
         }},
        {"bonus-words", "WordData", 5, [](Model& m, Expectations&) { set(m, "WordData", 5, "ListOfBonusWords", T("")); }},
        {"arrangement", "WordData", 1, [](Model& m, Expectations&) {
             // Cuts off the last character, which is the closing bar in arrangements of the form
             // used below. The cells themselves stay as they were.
             std::string a = text(m, "WordData", 1, "LetterArrangement");
             set(m, "WordData", 1, "LetterArrangement", T(a.substr(0, a.size() - 1)));
         }},
        {"straight-runs", "WordData", 1, [](Model& m, Expectations&) { set(m, "WordData", 1, "LetterArrangement", T("(1,0,A)(1,1,C)(2,2,T)|(0,0,C)(1,0,A)(2,0,T)|")); }},
        {"cells-on-board", "WordData", 1, [](Model& m, Expectations&) { set(m, "WordData", 1, "LetterArrangement", T("(2,0,A)(2,1,C)(2,2,T)|(1,0,C)(2,0,A)(3,0,T)|")); }},
        {"crossings", "WordData", 1, [](Model& m, Expectations&) { set(m, "WordData", 1, "LetterArrangement", T("(1,0,A)(1,1,C)(1,2,T)|(0,1,C)(1,1,A)(2,1,T)|")); }},
        {"board-runs", "WordData", 1, [](Model& m, Expectations&) { set(m, "WordData", 1, "LetterArrangement", T("(0,0,A)(0,1,C)(0,2,T)|(1,0,C)(1,1,A)(1,2,T)|")); }},
        {"board-runs", "WordData", 1, [](Model& m, Expectations&) { set(m, "WordData", 1, "LetterArrangement", T("(0,0,A)(0,1,C)(0,2,T)|(2,0,C)(2,1,A)(2,2,T)|")); }},
        {"own-cells", "WordData", 1, [](Model& m, Expectations&) { set(m, "WordData", 1, "LetterArrangement", T("(1,0,A)(1,1,C)(1,2,T)|(1,0,C)(1,1,A)(1,2,T)|")); }, {"crossings"}},
        {"board-pictures", "WordData", 1, [](Model& m, Expectations&) { set(m, "WordData", 1, "NumOfColumns", I(9)); }, {"difficulty"}},
        {"board-pictures", "WordData", 2, [](Model& m, Expectations&) { set(m, "WordData", 2, "NumOfColumns", I(8)); }, {"difficulty"}},
        {"no-progress", "WordData", 3, [](Model& m, Expectations&) { set(m, "WordData", 3, "RevealedWords", T("0,")); }},
        {"no-progress", "DailyPuzzleData", 2, [](Model& m, Expectations&) { set(m, "DailyPuzzleData", 2, "Timekey", T("18_08_2023")); }},
        {"distinct-meanings", "WordData", 1, [](Model& m, Expectations&) {
             // CAT and ACT are the two words on the board of puzzle 1. Giving both the same text
             // leaves the player's two meanings there indistinguishable, although each text taken
             // alone is acceptable.
             for (Row& r : m["WordMeaning"].rows)
                 if (r[1].s == "CAT") r[2] = T("A word of the test.");
                 else if (r[1].s == "ACT") r[2] = T("A word of the test.");
         }},
        {"first-puzzle", "WordData", 1, [](Model& m, Expectations&) { copyPuzzle(m, 5, 1); }, {"difficulty", "distinct-letter-sets"}},
        {"difficulty", "WordData", 3, [](Model& m, Expectations&) { copyPuzzle(m, 20, 3); }, {"distinct-letter-sets"}},
        {"distinct-letter-sets", "WordData", 4, [](Model& m, Expectations&) { copyPuzzle(m, 3, 4); }},
        {"daily-ids", "DailyPuzzleData", 0, [](Model& m, Expectations&) { erase(m, "DailyPuzzleData", 8); erase(m, "DailyPuzzle", 8); }},
        {"daily-counters", "DailyPuzzle", 3, [](Model& m, Expectations&) { erase(m, "DailyPuzzle", 3); }},
        {"daily-counters", "DailyPuzzle", 4, [](Model& m, Expectations&) { set(m, "DailyPuzzle", 4, "StarsWon", I(3)); }},
        {"colour-form", "Sublevel", 2, [](Model& m, Expectations&) { set(m, "Sublevel", 2, "Color", T("211,84,0")); }},
        {"colour-form", "Childlevel", 5, [](Model& m, Expectations&) { set(m, "Childlevel", 5, "LineColor", T("300,0,0,")); }},
        {"board-colour", "Childlevel", 6, [](Model& m, Expectations&) { set(m, "Childlevel", 6, "BoardColor", T("10,10,10,")); }},
        {"tile-text-contrast", "Childlevel", 1, [](Model& m, Expectations&) { set(m, "Childlevel", 1, "TileTextColor", T("0,0,0,")); }},
        {"contrast-on-white", "Level", 1, [](Model& m, Expectations&) { set(m, "Level", 1, "Color", T("250,250,250,")); }},
        {"meaning-words", "WordMeaning", 2, [](Model& m, Expectations&) { std::swap(m["WordMeaning"].rows[0][0], m["WordMeaning"].rows[1][0]); }},
        {"meaning-texts", "WordMeaning", 3, [](Model& m, Expectations&) { set(m, "WordMeaning", 3, "Meaning", T("Ends in a blank. ")); }},
        {"meaning-flags", "WordMeaning", 4, [](Model& m, Expectations&) { set(m, "WordMeaning", 4, "UseGuess", I(2)); }},
        {"words-have-meanings", "WordData", 1, [](Model& m, Expectations&) {
             auto& rows = m["WordMeaning"].rows;
             // The row is matched by its word and not by its key, so the entry does not depend on
             // where CAT stands in the generated list.
             rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Row& r) { return r[1].s == "CAT"; }), rows.end());
         }, {"meaning-words"}},
        {"guess-words", "WordMeaning", 0, [](Model& m, Expectations& e) { e.minGuessWords = 1000; }},
        {"reminder-words", "WordMeaning", 0, [](Model& m, Expectations& e) { e.minReminderWords = 100000; }},
        {"blocklist", "Badges", 2, [](Model& m, Expectations&) { set(m, "Badges", 2, "Name", T("CRAP")); }},
    };
    return list;
}

// The baseline for the mutation tests: only because the untouched fixture gives no finding can a
// finding there be blamed on the mutation.
TEST(Validator, FixtureHasNoFinding) {
    auto findings = validate(fixtureModel(), expectationsFor(fixtureProfile()));
    for (const auto& f : findings) ADD_FAILURE() << formatFinding(f);
}

TEST(Validator, AnyProfileChecksRelationsOnly) {
    EXPECT_TRUE(validate(fixtureModel(), anyProfile()).empty());
}

// Checks both directions for each entry: the expected finding must appear, and no rule outside the
// entry may fire. The second part keeps a rule from being covered by a fault that really belongs
// to another one.
TEST(Validator, EveryRuleCatchesItsMutation) {
    std::set<std::string> covered;
    for (const Mutation& mu : mutations()) {
        // Model and expectations are both rebuilt for each entry, since apply may change either.
        // The guess-words entry, for example, leaves the content alone and raises minGuessWords to
        // 1000.
        Model m = fixtureModel();
        Expectations e = expectationsFor(fixtureProfile());
        mu.apply(m, e);
        auto findings = validate(m, e);
        bool hit = false;
        for (const auto& f : findings) {
            // Rule, table and row must agree in the same finding; the right rule at the wrong row
            // is not a hit.
            hit = hit || (f.rule == mu.rule && f.table == mu.table && f.row == mu.row);
            // Rules in also are permitted but not required, and neither their table nor their row
            // is checked. More findings of the entry's own rule at other rows are accepted too.
            EXPECT_TRUE(f.rule == mu.rule || mu.also.count(f.rule)) << "mutation for " << mu.rule << " also gave " << formatFinding(f);
        }
        EXPECT_TRUE(hit) << "no " << mu.rule << " " << mu.table << " " << mu.row << " among " << findings.size() << " findings";
        covered.insert(mu.rule);
    }
    // Every model rule has a mutation; file-readable, file-encrypted and journal concern the file (TemplateFileTest).
    for (const char* rule : {"schema", "column-types", "player-tables-empty", "version-row", "settings-row", "level-info-row", "invite-row", "surface-dialog-rows", "month-sublevels", "particle-archive", "particle-effects-empty", "levels", "sublevels", "childlevels", "word-data-rows",
                             "sublevel-rows", "childlevel-rows", "badges", "daily-rewards", "places", "circle-letters", "word-list", "circle-word", "bonus-words", "arrangement", "straight-runs", "cells-on-board", "crossings", "board-runs", "own-cells",
                             "board-pictures", "no-progress", "distinct-meanings", "first-puzzle", "difficulty", "distinct-letter-sets", "daily-ids", "daily-counters", "colour-form", "board-colour", "tile-text-contrast", "contrast-on-white", "meaning-words", "meaning-texts",
                             "meaning-flags", "words-have-meanings", "guess-words", "reminder-words", "blocklist"})
        EXPECT_TRUE(covered.count(rule)) << rule;
}

TEST(Validator, SwappedLettersOfGuessWordsMustDiffer) {
    Model m = fixtureModel();
    // Points into the row vector. No row is added or removed before its last use, so it stays
    // valid.
    Row* target = nullptr;
    for (Row& r : m["WordMeaning"].rows) {
        const std::string& w = r[1].s;
        // Looks for a word of 5 to 7 letters in which the second and third or the third and fourth
        // letters are equal. APPLE matches through w[1] and w[2], HELLO through w[2] and w[3]. The
        // length is tested first, which keeps the indexing in range. There is no break, so the
        // last match is used.
        if (w.size() >= 5 && w.size() <= 7 && (w[1] == w[2] || w[2] == w[3])) target = &r;
    }
    // Without such a word in the fixture the test would prove nothing, so its absence is a failure
    // and not a skip.
    ASSERT_NE(target, nullptr);
    (*target)[4] = I(1);
    auto findings = validate(m, expectationsFor(fixtureProfile()));
    ASSERT_FALSE(findings.empty());
    // Marking this one word may trip guess-words only; another rule here would mean that the
    // change did more than intended.
    for (const auto& f : findings) EXPECT_EQ(f.rule, "guess-words") << formatFinding(f);
}

TEST(Validator, QualityRulesCanBeSwitchedOff) {
    Model m = fixtureModel();
    copyPuzzle(m, 3, 4);  // distinct-letter-sets is a quality rule
    // The same altered model is judged twice, and only the flag differs. It fails with the quality
    // rules on and passes with them off, so the copied puzzle breaks no rule that stays in force.
    EXPECT_FALSE(validate(m, expectationsFor(fixtureProfile(), true)).empty());
    EXPECT_TRUE(validate(m, expectationsFor(fixtureProfile(), false)).empty());
}

}  // namespace
}  // namespace content
