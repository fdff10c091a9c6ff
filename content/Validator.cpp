/*
 * Checks a whole Model against the rules of the content and collects breaches as findings instead
 * of stopping at the first. An Expectations value, built by expectationsFor or anyProfile, says
 * which counts are fixed and whether the quality rules apply; validate hands it to a Checker
 * together with the model. The checker's run method goes from the schema through the single-row
 * tables, the level tree, badges and places to the dictionary, the puzzles and the daily counters.
 * The dictionary step must come before the puzzles, because it fills the word and letter indexes
 * that the puzzles are compared with.
 */
#include "content/Validator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "content/Layout.h"
#include "content/Schema.h"
#include "content/Sources.h"
#include "content/Text.h"
#include "content/Zip.h"

namespace content {

// Gives one line in the order rule, table, row, message, such as "sublevels Level 3 has no
// sublevel". Findings about a table as a whole carry row 0.
std::string formatFinding(const Finding& f) {
    return f.rule + " " + f.table + " " + std::to_string(f.row) + " " + f.message;
}

Expectations expectationsFor(const Profile& p, bool quality) {
    Expectations e;
    // Makes the profile's counts binding: ids() and levelTree() then compare with them rather than
    // with the number of rows present.
    e.fixedCounts = true;
    e.full = p.name == "full";
    e.quality = quality;
    e.levels = p.levels();
    e.sublevels = p.sublevels();
    e.badges = p.badges;
    e.daily = p.daily;
    e.rewardDays = p.rewardDays;
    e.minGuessWords = p.minGuessWordsPerLength;
    e.minReminderWords = p.minReminderWords;
    e.promotionLevel = p.promotionLevel;
    // singleRows() compares the months with their backgrounds only when this list has values, so
    // other profiles get just the range check.
    if (e.full) e.monthSublevels = p.monthSublevels;
    e.date = p.date;
    return e;
}

Expectations anyProfile(bool quality) {
    Expectations e;
    e.quality = quality;
    // One guess word for each of the lengths 5, 6 and 7 is enough here, and a minimum of 0
    // reminder words switches that rule off.
    e.minGuessWords = 1;
    e.minReminderWords = 0;
    return e;
}

namespace {

// schema() demands that these tables hold no rows. One that is absent altogether also reads as
// empty there; absence is left to the comparison of schema objects.
const char* kEmptyTables[] = {"User", "UserData", "UserPref", "Quest", "UserCommands", "GlobalCommands",
                              "DailyPuzzleDataArrangement"};

// Accepts digits without sign or leading zero, so a number has exactly one valid spelling: "0" and
// "12" pass, while "", "007" and "-1" fail.
bool isNum(const std::string& s) {
    if (s.empty() || !std::all_of(s.begin(), s.end(), isDigit)) return false;
    return s == "0" || s[0] != '0';
}

// Parses the writer form of a colour ("r,g,b,"), each 0..255.
bool parseColour(const std::string& s, Rgb& out) {
    // The trailing comma yields a fourth, empty part: "12,200,7," passes, and "12,200,7" fails
    // with three parts.
    std::vector<std::string> parts = split(s, ',');
    if (parts.size() != 4 || !parts[3].empty()) return false;
    int v[3];
    for (int k = 0; k < 3; ++k) {
        // The length test stands before stoi, so a long run of digits is refused before it could
        // overflow an int.
        if (!isNum(parts[k]) || parts[k].size() > 3 || std::stoi(parts[k]) > 255) return false;
        v[k] = std::stoi(parts[k]);
    }
    out = {v[0], v[1], v[2]};
    return true;
}

// The empty string splits into one empty word, which allUpper refuses; a doubled or trailing comma
// fails in the same way. words is filled even when the result is false, so callers have to look at
// the result.
bool parseWordList(const std::string& s, std::vector<std::string>& words) {
    words = split(s, ',');
    return std::all_of(words.begin(), words.end(), allUpper);
}

// Arrangement grammar: 1*(entry "|"), entry = 1*("(" NUM "," NUM "," UPPER ")").
bool parseArrangement(const std::string& s, std::vector<std::vector<Cell>>& entries) {
    entries.clear();
    if (s.empty() || s.back() != '|') return false;
    // The final "|" is cut off before splitting, as it would add an empty last entry.
    // "(0,0,C)(0,1,A)(0,2,T)|" gives one entry of three cells; "||" gives empty entries and is
    // refused below.
    for (const std::string& entry : split(s.substr(0, s.size() - 1), '|')) {
        std::vector<Cell> cells;
        std::size_t pos = 0;
        while (pos < entry.size()) {
            std::size_t close = entry.find(')', pos);
            if (entry[pos] != '(' || close == std::string::npos) return false;
            std::vector<std::string> f = split(entry.substr(pos + 1, close - pos - 1), ',');
            // Four digits at most keep stoi within int. Whether the cell lies on the board is
            // decided later in puzzle(), which knows the board size.
            if (f.size() != 3 || !isNum(f[0]) || !isNum(f[1]) || f[0].size() > 4 || f[1].size() > 4 ||
                f[2].size() != 1 || !isUpper(f[2][0]))
                return false;
            cells.push_back({std::stoi(f[0]), std::stoi(f[1]), f[2][0]});
            pos = close + 1;
        }
        if (cells.empty()) return false;
        entries.push_back(std::move(cells));
    }
    return true;
}

// side is the longer edge of the board, the larger of rows and columns. For side 8 a board of 4
// rows and 8 columns passes, while 3 rows and 8 columns fails. Sides not listed here have no valid
// row count.
bool rowRange(int side, int rows) {
    switch (side) {
        case 3: return rows == 2 || rows == 3;
        case 5: return rows >= 2 && rows <= 5;
        case 7: return rows >= 2 && rows <= 7;
        case 8: return rows >= 4 && rows <= 8;
        case 10: return rows >= 3 && rows <= 10;
        case 12: return rows >= 4 && rows <= 12;
        default: return false;
    }
}

// Keeps references to the model and the expectations, so both must outlive it. Findings and the
// dictionary indexes build up during run(), which moves the findings out at its end, so an object
// serves for one run.
class Checker {
public:
    Checker(const Model& m, const Expectations& e) : m_(m), e_(e) {}

    std::vector<Finding> run() {
        schema();
        singleRows();
        levelTree();
        badgesRewardsPlaces();
        dictionary();
        puzzles("WordData", "Childlevelid", "NumOfColumns", "NumOfWords");
        puzzles("DailyPuzzleData", "Puzzleid", "NumOfCols", "NumberOfWords");
        dailyCounters();
        return std::move(out_);
    }

private:
    void add(const std::string& rule, const std::string& table, std::int64_t row, const std::string& msg) {
        out_.push_back({rule, table, row, msg});
    }

    const Table& table(const std::string& name) {
        static const Table empty;
        const Table* t = m_.find(name);
        return t ? *t : empty;
    }
    // Value of a column; a missing column reads as NULL.
    static const Value& v(const Table& t, const Row& r, const char* col) {
        static const Value null;
        // The size test also covers a row that is shorter than its table's column list, so a
        // malformed row can still pass through every rule.
        int k = t.col(col);
        return k < 0 || k >= static_cast<int>(r.size()) ? null : r[k];
    }
    // This and s() read the integer or text field without looking at the kind of the value. A cell
    // of the wrong kind is therefore not noticed here; the column-types rule in schema() reports
    // it.
    static std::int64_t i(const Table& t, const Row& r, const char* col) { return v(t, r, col).i; }
    static const std::string& s(const Table& t, const Row& r, const char* col) { return v(t, r, col).s; }
    // Picks the row number shown in a finding: the first column when it holds an integer id,
    // otherwise the position counted from 1. Tables whose first column is Day or Level use the
    // position too.
    static std::int64_t key(const Table& t, std::size_t index) {
        const Row& r = t.rows[index];
        return !r.empty() && r[0].kind == Value::Kind::Int && t.columns[0] != "Day" && t.columns[0] != "Level" ? r[0].i
                                                                                                          : static_cast<std::int64_t>(index + 1);
    }
    void zeros(const std::string& rule, const std::string& name, const Table& t, std::size_t k,
               std::initializer_list<const char*> cols) {
        for (const char* c : cols)
            if (i(t, t.rows[k], c) != 0) add(rule, name, key(t, k), std::string(c) + " is not 0");
    }
    // Ids of a table must run exactly 1..n (n = expected, or the row count for the "any" profile).
    void ids(const std::string& rule, const std::string& name, const char* col, int expected) {
        const Table& t = table(name);
        int n = e_.fixedCounts ? expected : static_cast<int>(t.rows.size());
        if (static_cast<int>(t.rows.size()) != n)
            add(rule, name, 0, "has " + std::to_string(t.rows.size()) + " rows, expected " + std::to_string(n));
        // Each id is compared with its position, so gaps, repeats and swapped rows all show up.
        // Ids 1, 2, 4 give a finding for the third row even though the row count fits.
        for (std::size_t k = 0; k < t.rows.size(); ++k)
            if (i(t, t.rows[k], col) != static_cast<std::int64_t>(k + 1))
                add(rule, name, key(t, k), std::string(col) + " breaks the run 1.." + std::to_string(n));
    }
    // The form is tested first, since contrast can only be computed from parsed numbers. With
    // onWhite the colour must reach a ratio of 3 against white: yellow 255,255,0 has about 1.07
    // and fails, black has 21.
    void colour(const std::string& name, const Table& t, std::size_t k, const char* col, bool onWhite) {
        Rgb c{};
        if (!parseColour(s(t, t.rows[k], col), c)) {
            add("colour-form", name, key(t, k), std::string(col) + " is not r,g,b,");
        } else if (onWhite && contrast(c, {255, 255, 255}) < 3.0) {
            add("contrast-on-white", name, key(t, k), std::string(col) + " has too little contrast against white");
        }
    }
    void blocked(const std::string& name, std::int64_t row, const std::string& text) {
        // The blocklist belongs to the quality rules, so the check does nothing when those are
        // off.
        if (e_.quality && containsBlocked(text)) add("blocklist", name, row, "holds a blocklisted term");
    }

    void schema() {
        std::map<std::string, std::string> expected;
        for (const auto& o : schemaObjects()) expected[o.name] = o.sql;
        // Compares in both directions: this loop finds unexpected and altered objects, the next
        // one finds missing objects. The SQL text has to match byte for byte, so even different
        // spacing counts as a change.
        for (const auto& [name, sql] : m_.schema) {
            auto it = expected.find(name);
            if (it == expected.end()) add("schema", "sqlite_master", 0, "unexpected object " + name);
            else if (it->second != sql) add("schema", "sqlite_master", 0, "statement of " + name + " differs");
        }
        for (const auto& [name, sql] : expected)
            if (!m_.schema.count(name)) add("schema", "sqlite_master", 0, "missing object " + name);
        for (const auto& [name, t] : m_.tables) {
            const auto& columns = columnsOf(name);
            if (columns.empty()) { add("schema", name, 0, "unexpected table"); continue; }
            for (std::size_t k = 0; k < t.rows.size(); ++k) {
                const Row& r = t.rows[k];
                // Stops at the shorter of row and column list to stay inside both; the length
                // difference itself is reported after the loop.
                for (std::size_t c = 0; c < columns.size() && c < r.size(); ++c) {
                    const Value& x = r[c];
                    // Type letters I, R and B each demand their own kind, and the remaining
                    // columns demand text. Timekey alone may also be NULL, which is the very state
                    // puzzle() requires for an unplayed daily puzzle.
                    bool ok = columns[c].type == 'I'   ? x.kind == Value::Kind::Int
                              : columns[c].type == 'R' ? x.kind == Value::Kind::Real
                              : columns[c].type == 'B' ? x.kind == Value::Kind::Blob
                              : columns[c].name == "Timekey" ? (x.kind == Value::Kind::Null || x.kind == Value::Kind::Text)
                                                          : x.kind == Value::Kind::Text;
                    if (!ok) add("column-types", name, key(t, k), columns[c].name + " holds a value of the wrong type");
                }
                if (r.size() != columns.size()) add("column-types", name, key(t, k), "has the wrong number of columns");
            }
        }
        for (const char* name : kEmptyTables)
            if (!table(name).rows.empty()) add("player-tables-empty", name, 0, "must be empty");
    }

    // Compares the row as a whole, so the expected values must be listed in the column order of
    // the table, with none left out.
    void single(const std::string& rule, const std::string& name, const std::vector<Value>& expected) {
        const Table& t = table(name);
        if (t.rows.size() != 1) add(rule, name, 0, "must hold exactly one row, holds " + std::to_string(t.rows.size()));
        else if (t.rows[0] != expected) add(rule, name, key(t, 0), "holds other values than the first start needs");
    }

    void singleRows() {
        const Table& info = table("DBDataInfo");
        if (info.rows.size() != 1) {
            add("version-row", "DBDataInfo", 0, "must hold exactly one row");
        } else {
            const std::string& date = s(info, info.rows[0], "Date");
            // The length is tested before the dashes, and the loop below reads a character only
            // while shape is still true, so a short Date is never indexed past its end.
            bool shape = date.size() == 10 && date[4] == '-' && date[7] == '-';
            for (int k : {0, 1, 2, 3, 5, 6, 8, 9}) shape = shape && isDigit(date[k]);
            if (s(info, info.rows[0], "Version") != "5") add("version-row", "DBDataInfo", 1, "Version is not 5");
            // Without a date in the expectations any well-formed one is accepted.
            if (!shape || (!e_.date.empty() && date != e_.date)) add("version-row", "DBDataInfo", 1, "Date is not the profile's YYYY-MM-DD");
        }
        using V = Value;
        single("settings-row", "Settings", {V::integer(1), V::text("0000000000"), V::text("0"), V::text("0"), V::text("0"),
                                  V::text(""), V::text(""), V::text(""), V::text(""), V::text(""), V::text("")});
        single("level-info-row", "LevelInfo", {V::integer(1), V::integer(1), V::integer(1)});
        single("invite-row", "LastInviteAction", {V::integer(0)});
        single("surface-dialog-rows", "SurfaceDialogData", {V::integer(2), V::integer(1), V::integer(3)});

        const Table& months = table("MonthToSublevel");
        // Sublevel ids are required to run from 1 without gaps, so comparing with the row count is
        // enough to tell whether a month's Sublevel exists.
        const int ns = static_cast<int>(table("Sublevel").rows.size());
        if (months.rows.size() != 12) add("month-sublevels", "MonthToSublevel", 0, "must hold the months 1..12");
        // Rows must stand in month order, as each Month is compared with its position. Surplus
        // rows are walked too, which is why the comparison with monthSublevels first asks for k <
        // 12.
        for (std::size_t k = 0; k < months.rows.size(); ++k) {
            std::int64_t month = i(months, months.rows[k], "Month"), sub = i(months, months.rows[k], "Sublevel");
            if (month != static_cast<std::int64_t>(k + 1)) add("month-sublevels", "MonthToSublevel", month, "months must run 1..12");
            if (sub < 1 || sub > ns) add("month-sublevels", "MonthToSublevel", month, "Sublevel is not in the tree");
            else if (!e_.monthSublevels.empty() && k < 12 && sub != e_.monthSublevels[k])
                add("month-sublevels", "MonthToSublevel", month, "Sublevel is not the month's background");
        }

        const Table& utils = table("UtilsData");
        // The row count is tested first, so that the values of the first row are read only if it
        // exists. The content of the archive is examined in the other branch, once the row has the
        // right shape.
        if (utils.rows.size() != 1 || i(utils, utils.rows[0], "Id") != 1 || s(utils, utils.rows[0], "Name") != "Particles" ||
            i(utils, utils.rows[0], "Extracted") != 0) {
            add("particle-archive", "UtilsData", 0, "must hold exactly the row (1, Particles, zip, 0)");
        } else {
            std::vector<std::string> names;
            if (!zipEntryNames(s(utils, utils.rows[0], "Data"), names)) add("particle-archive", "UtilsData", 1, "Data is not a zip archive");
            // Looks for the folder entry itself, with its slash. An archive that only lists files
            // below it, such as particles/a.png, does not satisfy this.
            if (std::find(names.begin(), names.end(), "particles/") == names.end())
                add("particle-archive", "UtilsData", 1, "the archive lacks the entry particles/");
            // A name is refused when it is empty, longer than 512 bytes, starts with a slash,
            // contains a backslash or has a colon in second place like a drive letter. Two dots
            // are refused wherever they stand, so "a..b" fails as well as "../a". Such forms could
            // lead an extracted path out of its target folder.
            for (const auto& n : names)
                if (n.find("..") != std::string::npos || n.empty() || n[0] == '/' || n.find('\\') != std::string::npos ||
                    (n.size() > 1 && n[1] == ':') || n.size() > 512)
                    add("particle-archive", "UtilsData", 1, "unsafe entry name in the archive");
        }
        if (!table("ParticleEffect").rows.empty()) add("particle-effects-empty", "ParticleEffect", 0, "must be empty");
    }

    void levelTree() {
        const Table& level = table("Level");
        const Table& sub = table("Sublevel");
        const Table& child = table("Childlevel");
        // Levels: 1..NL with sublevels, then (full) the promotion tile.
        std::map<std::int64_t, std::int64_t> lastSubOfLevel;
        std::map<std::int64_t, int> childrenOfSub;
        std::map<std::int64_t, std::int64_t> lastChildOfSub;
        // Records the highest Sublevelid per level. CSublevelCount is compared with this id below,
        // not with a number of sublevels: a level holding sublevels 3, 4 and 5 must store 5, not
        // 3.
        for (const Row& r : sub.rows) {
            auto l = i(sub, r, "Levelid");
            lastSubOfLevel[l] = std::max(lastSubOfLevel[l], i(sub, r, "Sublevelid"));
        }
        // Without fixed counts, the number of playable levels is the number of different Levelid
        // values used by the sublevels. Level rows with a higher id are then treated as promotion
        // tiles.
        int nl = e_.fixedCounts ? e_.levels : static_cast<int>(lastSubOfLevel.size());
        int expectedRows = nl + (e_.fixedCounts && e_.promotionLevel ? 1 : 0);
        // Makes the count test below pass for any number of rows when no profile prescribes one.
        if (!e_.fixedCounts) expectedRows = static_cast<int>(level.rows.size());
        if (static_cast<int>(level.rows.size()) != expectedRows)
            add("levels", "Level", 0, "has " + std::to_string(level.rows.size()) + " rows, expected " + std::to_string(expectedRows));
        for (std::size_t k = 0; k < level.rows.size(); ++k) {
            const Row& r = level.rows[k];
            const std::int64_t id = i(level, r, "Levelid");
            // Promotion tiles come after the playable levels, so the id alone decides which set of
            // rules applies.
            const bool promo = id > nl;
            if (id != static_cast<std::int64_t>(k + 1)) add("levels", "Level", id, "Levelid breaks the run of ids");
            // Tile pictures rotate through eight files: level 1 uses Tile2.jpg, level 7 uses
            // Tile8.jpg and level 8 wraps round to Tile1.jpg. Promotion tiles count afresh, so the
            // first id after the playable levels uses Promo1.jpg.
            if (s(level, r, "Name") != "Level " + std::to_string(id) || !s(level, r, "Icon").empty() ||
                s(level, r, "Image") != (promo ? "Promo" + std::to_string(id - nl) + ".jpg" : "Tile" + std::to_string(id % 8 + 1) + ".jpg") ||
                i(level, r, "Languageid") != 1)
                add("levels", "Level", id, "Name, Icon, Image or Languageid differ from the scheme");
            zeros("levels", "Level", level, k, {"Points", "Started", "Completed"});
            colour("Level", level, k, "Color", true);
            // A promotion tile must have no sublevels and a zero count; a playable level must have
            // at least one, and its count must name the last of them. The count() tests come first
            // because operator[] would insert missing levels into the map.
            if (promo) {
                if (lastSubOfLevel.count(id) || i(level, r, "CSublevelCount") != 0)
                    add("sublevels", "Level", id, "a promotion tile holds no sublevels");
            } else if (!lastSubOfLevel.count(id)) {
                add("sublevels", "Level", id, "has no sublevel");
            } else if (i(level, r, "CSublevelCount") != lastSubOfLevel[id]) {
                add("sublevels", "Level", id, "CSublevelCount is not its last Sublevelid");
            }
        }

        ids("sublevels", "Sublevel", "Sublevelid", e_.sublevels);
        const int ns = static_cast<int>(sub.rows.size());
        std::int64_t prevLevel = 0;
        // Collects the number of childlevels per sublevel and their highest id. Both are needed:
        // the number is checked for its size, while CChildCount has to equal the id.
        for (const Row& r : child.rows) {
            auto s_ = i(child, r, "Sublevelid");
            ++childrenOfSub[s_];
            lastChildOfSub[s_] = std::max(lastChildOfSub[s_], i(child, r, "Childlevelid"));
        }
        for (std::size_t k = 0; k < sub.rows.size(); ++k) {
            const Row& r = sub.rows[k];
            const std::int64_t id = i(sub, r, "Sublevelid"), l = i(sub, r, "Levelid");
            // Levelid may not fall from one row to the next. As the sublevel ids also rise by one,
            // each level owns one unbroken block of sublevels.
            if (l < prevLevel || l < 1 || l > nl) add("sublevels", "Sublevel", id, "Levelid decreases or names no level");
            prevLevel = l;
            // A sublevel without childlevels gets 0 from operator[] and fails the next test, which
            // allows 4, 8, 12 or 16.
            int n = childrenOfSub[id];
            if (n < 4 || n > 16 || n % 4 != 0) add("childlevels", "Sublevel", id, "holds " + std::to_string(n) + " childlevels");
            else if (i(sub, r, "CChildCount") != lastChildOfSub[id]) add("childlevels", "Sublevel", id, "CChildCount is not its last Childlevelid");
            if (s(sub, r, "Name") != std::to_string(id) || !s(sub, r, "Icon").empty() ||
                s(sub, r, "BkgImage") != "BG" + std::to_string(id) + ".jpg")
                add("sublevel-rows", "Sublevel", id, "Name, Icon or BkgImage differ from the scheme");
            std::int64_t coins = i(sub, r, "RewardCoins");
            // Negative rewards are refused in every profile. The full profile goes further: each
            // sublevel before the last must pay coins, and the last must pay none.
            if (coins < 0 || (e_.full && (id < ns ? coins <= 0 : coins != 0)))
                add("sublevel-rows", "Sublevel", id, "RewardCoins out of range");
            zeros("sublevel-rows", "Sublevel", sub, k, {"HintsUsed", "PointsWon", "StarsWon", "Started", "Completed"});
            colour("Sublevel", sub, k, "Color", true);
        }
        // At least two sublevels are required here, which keeps both ns - 1 and ns - 2 inside the
        // table.
        if (nl >= 1 && ns >= 2 && !sub.rows.empty()) {
            if (i(sub, sub.rows[ns - 1], "Levelid") != nl || i(sub, sub.rows[ns - 2], "Levelid") != nl)
                add("sublevels", "Sublevel", ns, "the last level must hold the last two sublevels");
        }

        // Passes the table's own row count as the expected one, so only the numbering can fail
        // here. The size of the table is governed by the per-sublevel limits above.
        ids("childlevels", "Childlevel", "Childlevelid", static_cast<int>(child.rows.size()));
        std::int64_t prevSub = 0;
        for (std::size_t k = 0; k < child.rows.size(); ++k) {
            const Row& r = child.rows[k];
            const std::int64_t id = i(child, r, "Childlevelid"), s_ = i(child, r, "Sublevelid");
            // The same ordering rule as between sublevels and levels, so that the childlevels of
            // one sublevel stand together.
            if (s_ < prevSub || s_ < 1 || s_ > ns) add("childlevels", "Childlevel", id, "Sublevelid decreases or names no sublevel");
            prevSub = s_;
            if (s(child, r, "Name") != std::to_string(id) || !s(child, r, "Icon").empty())
                add("childlevel-rows", "Childlevel", id, "Name or Icon differ from the scheme");
            zeros("childlevel-rows", "Childlevel", child, k, {"HintsUsed", "ArrowsUsed", "BombsUsed", "RocketsUsed", "CoinsUsed",
                                                 "WheelSpinUsed", "BookViewUsed", "PointsWon", "StarsWon", "Started", "Completed"});
            colour("Childlevel", child, k, "LineColor", true);
            Rgb board{}, text{};
            const std::string& boardText = s(child, r, "BoardColor");
            // Two separate rules: a malformed colour breaks the form, while a readable one other
            // than black or white breaks the board rule. The text has to match exactly, trailing
            // comma included.
            if (!parseColour(boardText, board)) add("colour-form", "Childlevel", id, "BoardColor is not r,g,b,");
            else if (boardText != "0,0,0," && boardText != "255,255,255,") add("board-colour", "Childlevel", id, "BoardColor is neither black nor white");
            if (!parseColour(s(child, r, "TileTextColor"), text)) {
                add("colour-form", "Childlevel", id, "TileTextColor is not r,g,b,");
            } else {
                // The circle behind the letters takes the board colour. A board that is not black
                // counts as white here, so the text check still runs after a bad BoardColor. The
                // limit of 4.5 is the WCAG value for normal text and stricter than the 3 used in
                // colour().
                Rgb circle = boardText == "0,0,0," ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
                if (contrast(text, circle) < 4.5) add("tile-text-contrast", "Childlevel", id, "TileTextColor is unreadable on the circle");
            }
        }

        // One WordData row per childlevel.
        const Table& wd = table("WordData");
        std::map<std::int64_t, const Row*> words;
        // For a repeated Childlevelid the later row replaces the earlier one, so the map ends up
        // smaller than the table and the size test reveals the duplicate.
        for (const Row& r : wd.rows) words[i(wd, r, "Childlevelid")] = &r;
        if (words.size() != wd.rows.size()) add("word-data-rows", "WordData", 0, "holds duplicate Childlevelid");
        std::set<std::int64_t> childIds;
        for (const Row& r : child.rows) {
            const std::int64_t id = i(child, r, "Childlevelid");
            childIds.insert(id);
            // Sublevelid and Word are stored in both tables and must agree. Together with the
            // reverse loop below, this pairs the two tables one to one.
            auto it = words.find(id);
            if (it == words.end()) add("word-data-rows", "WordData", id, "missing row of the childlevel");
            else if (i(wd, *it->second, "Sublevelid") != i(child, r, "Sublevelid") || s(wd, *it->second, "Word") != s(child, r, "Word"))
                add("word-data-rows", "WordData", id, "Sublevelid or Word differ from the Childlevel row");
        }
        for (const auto& [id, row] : words)
            if (!childIds.count(id)) add("word-data-rows", "WordData", id, "row without a childlevel");
    }

    void badgesRewardsPlaces() {
        const Table& b = table("Badges");
        ids("badges", "Badges", "Id", e_.badges);
        for (std::size_t k = 0; k < b.rows.size(); ++k) {
            const Row& r = b.rows[k];
            const std::int64_t id = i(b, r, "Id");
            const std::string& name = s(b, r, "Name");
            // The length test comes first and guards name[0]. Capitals, digits and blanks are
            // allowed, with a capital in front.
            bool nameOk = name.size() >= 2 && name.size() <= 16 && isUpper(name[0]) &&
                          std::all_of(name.begin(), name.end(), [](char c) { return isUpper(c) || isDigit(c) || c == ' '; });
            if (!nameOk || (id == 1 && name != "ANT")) add("badges", "Badges", id, "Name does not fit the badge");
            // Badge 1 is the one that must already be started; the others must have Started 0. The
            // picture name follows the id, so badge 3 needs bg_3.png.
            if (i(b, r, "UnlockDays") < 1 || i(b, r, "Started") != (id == 1 ? 1 : 0) ||
                s(b, r, "Image") != "bg_" + std::to_string(id) + ".png")
                add("badges", "Badges", id, "UnlockDays, Started or Image out of scheme");
            zeros("badges", "Badges", b, k, {"CurrentDays", "Unlocked"});
            blocked("Badges", id, name);
        }

        const Table& d = table("DailyBenefitsData");
        ids("daily-rewards", "DailyBenefitsData", "Id", e_.rewardDays);
        for (std::size_t k = 0; k < d.rows.size(); ++k) {
            const Row& r = d.rows[k];
            if (i(d, r, "Type") < 1 || i(d, r, "Type") > 5 || i(d, r, "Quantity") < 1)
                add("daily-rewards", "DailyBenefitsData", key(d, k), "Type or Quantity out of range");
            zeros("daily-rewards", "DailyBenefitsData", d, k, {"Day", "Month", "Year", "Completed"});
        }
        if (!table("DailyPuzzleBenefitsData").rows.empty()) add("daily-rewards", "DailyPuzzleBenefitsData", 0, "must be empty");

        const Table& p = table("Place");
        const Table& sub = table("Sublevel");
        // pictures holds what the sublevels show and imgs what the places refer to. They are
        // compared in both directions, so a place needs an existing picture and each picture needs
        // at least one place.
        std::set<std::string> pictures, imgs, names;
        for (const Row& r : sub.rows) pictures.insert(s(sub, r, "BkgImage"));
        for (std::size_t k = 0; k < p.rows.size(); ++k) {
            const Row& r = p.rows[k];
            const std::int64_t id = key(p, k);
            const std::string& name = s(p, r, "Place");
            const std::string& desc = s(p, r, "Desc");
            imgs.insert(s(p, r, "Img"));
            if (!pictures.count(s(p, r, "Img"))) add("places", "Place", id, "Img is no sublevel picture");
            bool nameOk = name.size() >= 2 && name.size() <= 20 && isUpper(name[0]) &&
                          std::all_of(name.begin(), name.end(), [](char c) {
                              return isUpper(c) || isLower(c) || c == ' ' || c == '.' || c == '\'' || c == '-';
                          });
            auto ascii = [](const std::string& t) { return std::all_of(t.begin(), t.end(), isPrintable); };
            if (!nameOk) add("places", "Place", id, "Place is not a displayable name");
            if (desc.empty() || desc.size() > 300 || !ascii(desc) || !ascii(s(p, r, "State")) || !ascii(s(p, r, "Country")))
                add("places", "Place", id, "Desc, State or Country are not short printable ASCII");
            // The insert stands first in the condition so that it runs in every profile: names is
            // counted after the loop. Only the full profile turns a repeat into a finding.
            if (!names.insert(name).second && e_.full) add("places", "Place", id, "Place name repeats");
            blocked("Place", id, name + " " + desc);
        }
        for (const auto& pic : pictures)
            if (!imgs.count(pic)) add("places", "Place", 0, "no place for " + pic);
        if (names.size() < 3) add("places", "Place", 0, "fewer than 3 distinct place names");
    }

    void dictionary() {
        const Table& wm = table("WordMeaning");
        std::map<int, int> guessByLength;
        int reminders = 0;
        std::string previous;
        for (std::size_t k = 0; k < wm.rows.size(); ++k) {
            const Row& r = wm.rows[k];
            const std::int64_t id = i(wm, r, "Id");
            const std::string& w = s(wm, r, "Word");
            const std::string& meaning = s(wm, r, "Meaning");
            // The emplace comes last in the chain, so only well-formed words enter meanings_, and
            // a repeated word keeps its first meaning while being reported. puzzle() relies on
            // this map to know what counts as a word.
            if (w.size() < 3 || w.size() > 8 || !allUpper(w) || !meanings_.emplace(w, meaning).second)
                add("meaning-words", "WordMeaning", id, "Word is not 3..8 capitals or repeats");
            else if (e_.quality && (id != static_cast<std::int64_t>(k + 1) || (k > 0 && w <= previous)))
                add("meaning-words", "WordMeaning", id, "Id does not follow the byte order of Word");
            // Remembered even after a bad row, so the next word is compared with its direct
            // neighbour in the table.
            previous = w;
            // Anagrams share one key: EAT, ATE and TEA are all stored under AET. puzzle() can then
            // fetch the bonus words for a set of letters with one lookup instead of testing the
            // whole dictionary.
            if (i(wm, r, "Bonus") == 1) bonusByLetters_[sortedLetters(w)].push_back(w);
            if (meaning.empty() || meaning.size() > 300 || meaning.front() == ' ' || meaning.back() == ' ' ||
                !std::all_of(meaning.begin(), meaning.end(), isPrintable))
                add("meaning-texts", "WordMeaning", id, "Meaning is empty, too long or not printable ASCII");
            if (i(wm, r, "Bonus") != 1 || (i(wm, r, "UseGuess") != 0 && i(wm, r, "UseGuess") != 1))
                add("meaning-flags", "WordMeaning", id, "Bonus must be 1 and UseGuess 0 or 1");
            if (w.size() > 5) ++reminders;
            blocked("WordMeaning", id, w);
        }
        // A second pass is needed because a swapped spelling may be a word that stands further
        // down the table; meanings_ is complete only now.
        for (std::size_t k = 0; k < wm.rows.size(); ++k) {
            const Row& r = wm.rows[k];
            if (i(wm, r, "UseGuess") != 1) continue;
            const std::string& w = s(wm, r, "Word");
            const std::int64_t id = i(wm, r, "Id");
            // Index pairs of neighbouring letters that get swapped to form the wrong options.
            // HOUSE gives HUOSE and HOSUE. Six letters add one pair and seven add two, and the
            // first and last letters stay in place for the valid lengths.
            std::vector<std::pair<int, int>> pairs = {{1, 2}, {2, 3}};
            if (w.size() >= 6) pairs.push_back({3, 4});
            if (w.size() >= 7) pairs.push_back({4, 5});
            // The continue keeps words of a wrong length out of the counts and ensures that the
            // index pairs below lie inside the word.
            if (i(wm, r, "Bonus") != 1 || w.size() < 5 || w.size() > 7) { add("guess-words", "WordMeaning", id, "guess word of a wrong length"); continue; }
            ++guessByLength[static_cast<int>(w.size())];
            for (auto [a, b] : pairs) {
                std::string swapped = w;
                std::swap(swapped[a], swapped[b]);
                // Swapping equal letters gives the word itself back, so the wrong option could not
                // be told from the right one.
                if (w[a] == w[b]) add("guess-words", "WordMeaning", id, "swapped letters are equal");
                else if (e_.quality && meanings_.count(swapped)) add("guess-words", "WordMeaning", id, "a swapped option is a word too");
            }
        }
        // A length without any guess word reads as 0 from operator[] and so fails a minimum of 1
        // or more.
        for (int len = 5; len <= 7; ++len)
            if (guessByLength[len] < e_.minGuessWords)
                add("guess-words", "WordMeaning", 0, "too few guess words of " + std::to_string(len) + " letters");
        if (reminders < e_.minReminderWords) add("reminder-words", "WordMeaning", 0, "too few words longer than 5 letters");
    }

    // Serves both puzzle tables. Their id, column and word count fields have different names, so
    // the caller passes these in.
    void puzzles(const std::string& name, const char* idCol, const char* colsCol, const char* countCol) {
        const Table& t = table(name);
        const bool daily = name == "DailyPuzzleData";
        if (daily) ids("daily-ids", name, idCol, e_.daily);
        // Starts empty for each table, so letters may occur once among the level puzzles and once
        // more among the daily ones, but not twice within a table.
        std::map<std::string, std::int64_t> classes;
        for (std::size_t k = 0; k < t.rows.size(); ++k) puzzle(name, t, t.rows[k], i(t, t.rows[k], idCol), colsCol, countCol, daily, classes);
    }

    void puzzle(const std::string& name, const Table& t, const Row& r, std::int64_t id, const char* colsCol,
                const char* countCol, bool daily, std::map<std::string, std::int64_t>& classes) {
        const std::string& w = s(t, r, "Word");
        // Gives up on this puzzle at once, since the later rules spell, count and combine the
        // letters of Word and would only add follow-up findings.
        if (w.size() < 3 || w.size() > 8 || !allUpper(w)) { add("circle-letters", name, id, "Word is not 3..8 capitals"); return; }
        std::vector<std::string> words;
        std::set<std::string> distinct;
        // Stored in the result first because words is needed for the size test as well. distinct
        // is compared with words to find repeats and is used again for the bonus list.
        bool listOk = parseWordList(s(t, r, "ListOfWords"), words);
        for (const auto& x : words) distinct.insert(x);
        if (!listOk || words.size() < 2 || words.size() > 16 || distinct.size() != words.size()) {
            add("word-list", name, id, "ListOfWords is not 2..16 distinct words in writer form");
            return;
        }
        for (const auto& x : words)
            if (x.size() < 3 || x.size() > w.size() || !formable(x, w)) add("word-list", name, id, x + " cannot be spelled from " + w);
        if (i(t, r, countCol) != static_cast<std::int64_t>(words.size())) add("word-list", name, id, std::string(countCol) + " is not the word count");
        // A listed word of the same length that is formable from Word must be an anagram of it.
        // The circle OGD fits with DOG in the list, but Word itself must not be listed, and under
        // the quality rules it must not be a dictionary word either.
        bool anagram = false;
        for (const auto& x : words) anagram = anagram || (x.size() == w.size() && formable(x, w));
        if (!anagram || distinct.count(w)) add("circle-word", name, id, "no listed word uses every letter, or Word is listed");
        else if (e_.quality && meanings_.count(w)) add("circle-word", name, id, "the circle spells a dictionary word");

        // bonus-words: the bonus list is exactly the formable bonus words.
        std::size_t shortest = w.size();
        // Bonus words shorter than the shortest listed word do not count, so this length becomes
        // the lower limit for the letter subsets.
        for (const auto& x : words) shortest = std::min(shortest, x.size());
        std::vector<std::string> expectBonus;
        // Each distinct letter subset is looked up once, so no bonus word is collected twice for
        // it. With Word OPTS and the list STOP,TOP, the key OPT may yield OPT, POT and TOP; TOP is
        // listed already, so OPT and POT are expected as bonus words.
        for (const std::string& sub : subMultisets(w, shortest)) {
            auto it = bonusByLetters_.find(sub);
            if (it == bonusByLetters_.end()) continue;
            for (const auto& x : it->second)
                if (!distinct.count(x)) expectBonus.push_back(x);
        }
        // The subsets arrive in the order of their sorted letters, not of the words. The stored
        // text is compared as a whole, so it must list the words in byte order.
        std::sort(expectBonus.begin(), expectBonus.end());
        if (s(t, r, "ListOfBonusWords") != join(expectBonus, ",")) add("bonus-words", name, id, "ListOfBonusWords is not the formable bonus words");
        std::vector<std::string> bonus;
        // An empty bonus list is legal and has nothing to look up.
        if (!s(t, r, "ListOfBonusWords").empty() && parseWordList(s(t, r, "ListOfBonusWords"), bonus))
            for (const auto& x : bonus)
                if (!meanings_.count(x)) add("words-have-meanings", name, id, x + " has no WordMeaning row");

        // distinct-meanings, words-have-meanings.
        std::set<std::string> puzzleMeanings;
        // Meanings are compared as exact text. The else-if order matters: a word without a meaning
        // is reported once and does not enter the set, where it would clash with others of its
        // kind.
        for (const auto& x : words) {
            auto it = meanings_.find(x);
            if (it == meanings_.end()) add("words-have-meanings", name, id, x + " has no WordMeaning row");
            else if (it->second.empty()) add("distinct-meanings", name, id, x + " has no meaning");
            else if (!puzzleMeanings.insert(it->second).second) add("distinct-meanings", name, id, x + " shares its meaning with another word");
        }

        // no-progress.
        if (!s(t, r, "RevealedLetterArrangement").empty() || !s(t, r, "RevealedWords").empty() ||
            !s(t, r, "RevealedBonusWords").empty() || i(t, r, "Completed") != 0 ||
            (daily ? (i(t, r, "Started") != 0 || v(t, r, "Timekey").kind != Value::Kind::Null) : i(t, r, "HintUsed") != 0))
            add("no-progress", name, id, "carries progress");

        const int R = static_cast<int>(i(t, r, "NumOfRows")), C = static_cast<int>(i(t, r, colsCol));
        // The longer edge selects the picture set. It must be one of boardSides(), and rowRange()
        // then limits how flat the board may be for that edge.
        const int n = std::max(R, C);
        if (std::find(boardSides().begin(), boardSides().end(), n) == boardSides().end() || R < 2 || C < 2 || !rowRange(n, R))
            add("board-pictures", name, id, "board " + std::to_string(R) + "x" + std::to_string(C) + " has no pictures");

        // first-puzzle, difficulty, distinct-letter-sets.
        if (!daily && id == 1) {
            std::set<char> letters(w.begin(), w.end());
            bool three = letters.size() == 3 && std::all_of(words.begin(), words.end(), [](const std::string& x) { return x.size() == 3; });
            if (!three) add("first-puzzle", name, id, "the first puzzle must be three distinct letters and three-letter words");
        }
        if (e_.quality && e_.fixedCounts) {
            // A daily puzzle has one band for all ids, while a level puzzle gets its band from its
            // position in the game. This needs ids with a fixed meaning, hence the fixedCounts
            // condition.
            const Band& band = daily ? dailyBand() : bandOf(static_cast<int>(id));
            const int L = static_cast<int>(w.size());
            // The circle length is allowed if the band lists it at all; the weight stored with it
            // plays no part here. The board edge must respect both the band's limit and the limit
            // for that circle length.
            bool lengthOk = std::any_of(band.lengthWeights.begin(), band.lengthWeights.end(), [&](auto p) { return p.first == L; });
            int nw = static_cast<int>(words.size());
            if (!lengthOk || nw < band.minWords || nw > band.maxWords || n > std::min(band.maxSide, maxSideFor(L)))
                add("difficulty", name, id, "outside its difficulty band");
        }
        if (e_.quality) {
            // Sorted letters identify a circle whatever its letter order. emplace keeps the id
            // that used them first, and the finding names that id.
            auto [it, inserted] = classes.emplace(sortedLetters(w), id);
            if (!inserted) add("distinct-letter-sets", name, id, "repeats the letters of " + std::to_string(it->second));
        }

        // The board: arrangement, straight-runs, cells-on-board, crossings, board-runs, own-cells.
        std::vector<std::vector<Cell>> entries;
        // Returns because the steps below use the same index for entries and words, so both must
        // have equal length.
        if (!parseArrangement(s(t, r, "LetterArrangement"), entries) || entries.size() != words.size()) {
            add("arrangement", name, id, "LetterArrangement does not follow the grammar or the word list");
            return;
        }
        for (std::size_t k = 0; k < entries.size(); ++k) {
            std::string spelled;
            for (const Cell& c : entries[k]) spelled += c.letter;
            // Entry k belongs to word k, so the order of the arrangement has to follow
            // ListOfWords.
            if (spelled != words[k]) { add("arrangement", name, id, "entry " + std::to_string(k) + " does not spell " + words[k]); return; }
        }
        std::vector<bool> across(entries.size());
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const auto& e = entries[k];
            // Tests both directions against the first cell: cell j must lie j columns to the right
            // or j rows below. Runs to the left or upwards fail. For two or more cells at most one
            // flag can survive; across then records it for the crossing rule.
            bool a = true, d = true;
            for (std::size_t j = 1; j < e.size(); ++j) {
                a = a && e[j].row == e[0].row && e[j].col == e[0].col + static_cast<int>(j);
                d = d && e[j].col == e[0].col && e[j].row == e[0].row + static_cast<int>(j);
            }
            if (!a && !d) { add("straight-runs", name, id, "entry " + std::to_string(k) + " is not a straight run"); return; }
            across[k] = a;
            for (const Cell& c : e)
                if (c.row < 0 || c.row >= R || c.col < 0 || c.col >= C) { add("cells-on-board", name, id, "a cell lies outside the board"); return; }
        }
        // users lists the entries that occupy a cell, and grid keeps the letter placed there
        // first. Crossing, run, connection and own-cell rules all work from these two maps.
        std::map<std::pair<int, int>, std::vector<std::size_t>> users;
        std::map<std::pair<int, int>, char> grid;
        for (std::size_t k = 0; k < entries.size(); ++k)
            for (const Cell& c : entries[k]) {
                auto [it, inserted] = grid.emplace(std::make_pair(c.row, c.col), c.letter);
                if (!inserted && it->second != c.letter) add("crossings", name, id, "crossing letters differ");
                // Entries are added in rising order, so a pair of words has the same (smaller,
                // larger) key in shared wherever the two meet.
                users[{c.row, c.col}].push_back(k);
            }
        std::map<std::pair<std::size_t, std::size_t>, int> shared;
        for (const auto& [cell, list] : users)
            for (std::size_t a = 0; a < list.size(); ++a)
                for (std::size_t b = a + 1; b < list.size(); ++b) {
                    // Two words may meet only at right angles and only in one cell. Words lying in
                    // the same direction fail at their first common cell, before shared is
                    // touched.
                    if (across[list[a]] == across[list[b]] || ++shared[{list[a], list[b]}] > 1)
                        add("crossings", name, id, "two words share cells without crossing");
                }
        // board-runs: every maximal run of letters is exactly one word's run.
        std::set<std::vector<std::pair<int, int>>> wordRuns;
        for (const auto& e : entries) {
            std::vector<std::pair<int, int>> run;
            // The cells are stored in reading order, the order in which the search below collects
            // a run, so whole vectors can be compared.
            for (const Cell& c : e) run.emplace_back(c.row, c.col);
            wordRuns.insert(run);
        }
        bool accidental = false;
        for (int dir = 0; dir < 2 && !accidental; ++dir) {
            for (const auto& [cell, letter] : grid) {
                int dr = dir ? 1 : 0, dc = dir ? 0 : 1;
                // A letter with a neighbour before it belongs to a run that starts earlier.
                // Skipping it means only full-length runs are compared with the words.
                if (grid.count({cell.first - dr, cell.second - dc})) continue;  // not a run start
                std::vector<std::pair<int, int>> run;
                for (auto p = cell; grid.count(p); p = {p.first + dr, p.second + dc}) run.push_back(p);
                // With CAT in row 0 and DOG right below it, column 0 holds the two-cell run C, D,
                // which is no word's run. A letter S directly after CAT is caught too, since the
                // run then has four cells. Single letters are ignored.
                if (run.size() >= 2 && !wordRuns.count(run)) { accidental = true; break; }
            }
        }
        if (accidental) add("board-runs", name, id, "letters beside each other spell an unlisted run");
        if (e_.quality && !grid.empty()) {
            std::set<std::pair<int, int>> seen;
            // Flood fill over side-by-side cells, starting from any one letter. Positions that are
            // off the letters or already seen are dropped when taken from the stack, so the loop
            // ends.
            std::vector<std::pair<int, int>> stack = {grid.begin()->first};
            while (!stack.empty()) {
                auto p = stack.back();
                stack.pop_back();
                if (!grid.count(p) || !seen.insert(p).second) continue;
                for (auto q : {std::make_pair(p.first + 1, p.second), std::make_pair(p.first - 1, p.second),
                               std::make_pair(p.first, p.second + 1), std::make_pair(p.first, p.second - 1)})
                    stack.push_back(q);
            }
            // Letters that were not reached belong to a separate piece of the board.
            if (seen.size() != grid.size()) add("board-runs", name, id, "the board falls apart into pieces");
        }
        for (std::size_t k = 0; k < entries.size(); ++k) {
            // A word whose cells are all shared would already be filled in by the words crossing
            // it, so at least one cell has to belong to it alone.
            bool own = std::any_of(entries[k].begin(), entries[k].end(), [&](const Cell& c) { return users[{c.row, c.col}].size() == 1; });
            if (!own) add("own-cells", name, id, words[k] + " has no cell of its own");
        }
    }

    void dailyCounters() {
        const Table& d = table("DailyPuzzle");
        const Table& data = table("DailyPuzzleData");
        std::set<std::int64_t> puzzles;
        // The ids from the puzzle table are the reference; the counters in DailyPuzzle must match
        // them one to one.
        for (const Row& r : data.rows) puzzles.insert(i(data, r, "Puzzleid"));
        std::set<std::int64_t> seen;
        for (std::size_t k = 0; k < d.rows.size(); ++k) {
            const std::int64_t id = i(d, d.rows[k], "PuzzleId");
            // The insert runs only for ids that name a puzzle, so a second row for the same id
            // fails here as well as a row for an unknown one.
            if (!puzzles.count(id) || !seen.insert(id).second) add("daily-counters", "DailyPuzzle", id, "row without a daily puzzle");
            zeros("daily-counters", "DailyPuzzle", d, k, {"HintsUsed", "WheelSpinUsed", "BookViewUsed", "ArrowsUsed", "BombsUsed",
                                              "RocketsUsed", "CoinsUsed", "PointsWon", "StarsWon"});
        }
        // The opposite direction: finds puzzles for which no counter row was seen.
        for (auto id : puzzles)
            if (!seen.count(id)) add("daily-counters", "DailyPuzzle", id, "missing counters of the daily puzzle");
    }

    const Model& m_;
    const Expectations& e_;
    std::vector<Finding> out_;
    // Word to meaning. Filled by dictionary() and read by puzzle(), so before that step every word
    // would look unknown.
    std::map<std::string, std::string> meanings_;
    // Sorted letters to the bonus words they spell, filled and read in the same order as
    // meanings_.
    std::map<std::string, std::vector<std::string>> bonusByLetters_;
};

}  // namespace

// An empty result means that no rule was broken. The checker lives only for this call, so model
// and expect need to stay valid no longer than that.
std::vector<Finding> validate(const Model& model, const Expectations& expect) {
    return Checker(model, expect).run();
}

}  // namespace content
