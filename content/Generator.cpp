/*
 * Builds the whole content of a template in memory from a profile and the word sources. generate
 * fills the level tree first, then asks PuzzleMaker for the childlevel puzzles and after them the
 * daily ones; this order matters because the daily puzzles avoid the childlevels' letter sets
 * where they can. Words used by the puzzles are gathered on the way and, joined by the guess
 * words, become the dictionary rows. Bands set word lengths, word counts, board side and
 * familiarity for a range of ids. Puzzle draws come from streams named by purpose and id, so one
 * puzzle's draws do not shift another's.
 */
#include "content/Generator.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "content/Layout.h"
#include "content/Random.h"
#include "content/Schema.h"
#include "content/Text.h"
#include "content/Zip.h"

namespace content {

int Profile::childlevels() const {
    int n = 0;
    for (int k : childlevelsPerSublevel) n += k;
    return n;
}

// The two lists must agree: 9 x 4 + 55 x 5 + 5 gives 316 sublevels in 65 levels, and the second
// list has 4 + 312 = 316 entries. Together they hold 4 x 4 + 312 x 8 = 2512 childlevels, the id at
// which the last level band ends. A shorter second list would be read past its end in generate.
Profile fullProfile() {
    Profile p;
    p.name = "full";
    p.sublevelsPerLevel.assign(9, 4);
    p.sublevelsPerLevel.insert(p.sublevelsPerLevel.end(), 55, 5);
    p.sublevelsPerLevel.push_back(5);
    p.childlevelsPerSublevel.assign(4, 4);
    p.childlevelsPerSublevel.insert(p.childlevelsPerSublevel.end(), 312, 8);
    p.promotionLevel = true;
    p.daily = 1152;
    p.rewardDays = 1825;
    p.guessWordsPerLength = 200;
    p.minGuessWordsPerLength = 30;
    p.minReminderWords = 60;
    p.monthSublevels = {100, 302, 121, 136, 154, 158, 205, 287, 269, 260, 228, 198};
    return p;
}

Profile fixtureProfile(int daily) {
    Profile p;
    p.name = "fixture";
    p.sublevelsPerLevel = {2, 2, 2};
    p.childlevelsPerSublevel = {4, 4, 8, 4, 4, 4};
    p.daily = daily;
    p.rewardDays = 40;
    p.guessWordsPerLength = 6;
    p.minGuessWordsPerLength = 3;
    p.minReminderWords = 4;
    for (int m = 0; m < 12; ++m) p.monthSublevels.push_back(m % 6 + 1);
    return p;
}

// Bands must stay in ascending order without gaps, as bandOf compares just the upper ends. The
// inner pairs are word lengths with their weights: {4, 1}, {5, 3} draws four letters once in four
// times on average. Lengths rise within a band, which generate relies on when it walks them
// backwards.
const std::vector<Band>& levelBands() {
    static const std::vector<Band> bands = {
        {1, 4, {{3, 1}}, 2, 3, 3, 2},
        {5, 16, {{4, 1}}, 3, 4, 5, 2},
        {17, 80, {{4, 1}, {5, 3}}, 3, 6, 7, 1},
        {81, 400, {{5, 1}, {6, 3}}, 4, 7, 8, 1},
        {401, 1200, {{6, 1}, {7, 3}}, 5, 9, 10, 0},
        {1201, 2512, {{6, 1}, {7, 2}, {8, 3}}, 6, 10, 12, 0},
    };
    return bands;
}

const Band& dailyBand() {
    static const Band band{1, 1152, {{5, 1}, {6, 1}, {7, 1}, {8, 1}}, 4, 8, 10, 0};
    return band;
}

// Returns the first band whose end reaches the id, so 80 falls in the band of 17 to 80 and 81 in
// the next; an id above the last end gets the last band instead of failing.
const Band& bandOf(int childlevelId) {
    for (const Band& b : levelBands())
        if (childlevelId <= b.last) return b;
    return levelBands().back();
}

int maxSideFor(int letters) {
    static const std::map<int, int> caps = {{3, 3}, {4, 5}, {5, 7}, {6, 8}, {7, 10}, {8, 12}};
    auto it = caps.find(letters);
    return it == caps.end() ? 0 : it->second;
}

// Ids 1 to 7 give 5, 6, 7, 5, 6, 7 and 8 letters. The cycle of three runs on beneath the multiples
// of seven, so id 8 gives 6, not 5.
int dailyLetters(int puzzleId) { return puzzleId % 7 == 0 ? 8 : 5 + (puzzleId - 1) % 3; }

const std::vector<Rgb>& palette() {
    static const std::vector<Rgb> colours = {{192, 57, 43}, {211, 84, 0},  {39, 110, 60},  {22, 110, 140},
                                             {41, 98, 175}, {90, 60, 160}, {142, 68, 173}, {176, 52, 110},
                                             {120, 90, 40}, {70, 90, 110}, {20, 120, 110}, {180, 40, 70}};
    return colours;
}

std::string particleArchive() { return zipOfDirectories({"particles/"}); }

namespace {

Value I(std::int64_t v) { return Value::integer(v); }
Value T(std::string s) { return Value::text(std::move(s)); }

// Takes the column order from the schema. Rows pushed as plain lists in generate are matched by
// position, so a changed column order there must be followed in those lists.
Table emptyTable(const std::string& name) {
    Table t;
    for (const ColumnDef& c : columnsOf(name)) t.columns.push_back(c.name);
    return t;
}

struct Puzzle {
    std::string word;
    Board board;
    std::vector<std::string> bonus;
};

// Finds a puzzle by letter class: a class is a word's letters in sorted order, so TEA and EAT
// share AET. Words are indexed by class once in the constructor, and make then tries the classes
// of a length until tryClass builds one. The object keeps a reference to the sources, which must
// outlive it, and remembers shuffled orders and failed classes between calls, so earlier calls can
// affect later results.
class PuzzleMaker {
public:
    PuzzleMaker(const Sources& src, std::uint64_t seed) : src_(src), seed_(seed) {
        for (const std::string& w : src.commonPool) common_[sortedLetters(w)].push_back(w);
        for (const std::string& w : src.bonusPool) bonus_[sortedLetters(w)].push_back(w);
        for (const auto& [key, words] : common_) byLength_[static_cast<int>(key.size())].push_back(key);
    }

    // The next puzzle of the given letter count from the class order of `purpose`; false when the
    // pool of that length is used up. `avoid` holds classes already taken by other puzzles.
    bool make(const std::string& purpose, int id, int letters, const Band& band, int targetWords,
              const std::set<std::string>& avoid, const std::set<std::string>& taken, bool tutorial, Puzzle& out) {
        auto& order = orderFor(purpose, letters);
        Stream rng(seed_, purpose + "-puzzle", static_cast<std::uint64_t>(id));
        // Childlevels and daily puzzles share the stream name "circle"; the offset keeps daily
        // puzzle 1 apart from childlevel 1.
        Stream circle(seed_, "circle", static_cast<std::uint64_t>(id) + (purpose == "daily" ? 1000000 : 0));
        std::vector<std::string> tried;
        if (tutorial) tried.push_back("ACT");
        for (const std::string& key : order) tried.push_back(key);
        for (const std::string& key : tried) {
            if (avoid.count(key) || taken.count(key)) continue;
            // Failures are remembered per purpose, class and band, the band by its first id. The
            // purpose must be part of the key because the daily band and the first level band both
            // start at 1. A failed class is not tried again in that band, even with another word
            // target.
            auto failKey = purpose + key + std::to_string(band.first);
            if (failed_.count(failKey)) continue;
            if (tryClass(key, band, targetWords, tutorial, rng, circle, out)) return true;
            failed_.insert(failKey);
        }
        return false;
    }

private:
    const std::vector<std::string>& orderFor(const std::string& purpose, int letters) {
        auto& order = orders_[purpose + std::to_string(letters)];
        if (order.empty()) {
            order = byLength_[letters];
            Stream(seed_, purpose == "daily" ? "daily" : "childlevel", static_cast<std::uint64_t>(letters)).shuffle(order);
        }
        return order;
    }

    // Both lookups use at, which throws for a word without a definition; buildTemplate reports
    // that as an input error.
    double familiarity(const std::string& w) const { return src_.defined.at(w).familiarity; }
    const std::string& meaning(const std::string& w) const { return src_.defined.at(w).meaning; }

    // Tries to make a puzzle from one class. out is written after the last check, so a failed
    // attempt leaves it as it was.
    bool tryClass(const std::string& key, const Band& band, int targetWords, bool tutorial, Stream& rng,
                  Stream& circle, Puzzle& out) {
        auto anagrams = common_.find(key);
        if (anagrams == common_.end()) return false;
        std::vector<std::string> full;
        for (const std::string& w : anagrams->second)
            if (familiarity(w) >= band.minFamiliarity) full.push_back(w);
        if (full.empty()) return false;
        // Candidates: the anagrams first (most familiar first), then the shorter words.
        std::vector<std::string> others;
        for (const std::string& sub : subMultisets(key, 3)) {
            if (sub.size() == key.size()) continue;
            auto it = common_.find(sub);
            if (it == common_.end()) continue;
            for (const std::string& w : it->second)
                if (familiarity(w) >= band.minFamiliarity) others.push_back(w);
        }
        // Shuffling before a stable sort leaves words of equal length and familiarity in random
        // order, so the seed varies which of them come first.
        auto byPreference = [&](std::vector<std::string>& v) {
            rng.shuffle(v);
            std::stable_sort(v.begin(), v.end(), [&](const std::string& a, const std::string& b) {
                if (a.size() != b.size()) return a.size() > b.size();
                return familiarity(a) > familiarity(b);
            });
        };
        byPreference(full);
        byPreference(others);
        std::vector<std::string> candidates;
        std::set<std::string> meanings;
        // One word per meaning text: where two candidates share a definition, the one that comes
        // earlier in the preferred order stays.
        for (const auto* list : {&full, &others})
            for (const std::string& w : *list)
                if (meanings.insert(meaning(w)).second) candidates.push_back(w);
        if (static_cast<int>(candidates.size()) < band.minWords) return false;

        Board board;
        if (!layoutBoard(candidates, std::min(band.maxSide, maxSideFor(static_cast<int>(key.size()))), band.minWords, targetWords, rng, board)) return false;
        if (tutorial) {
            std::set<char> distinct(key.begin(), key.end());
            if (distinct.size() != 3) return false;
        }
        // The circle's letters: a permutation that spells no word.
        std::string word = key;
        bool found = false;
        for (int k = 0; k < 40 && !found; ++k) {
            circle.shuffle(word);
            found = !src_.bonusPool.count(word) && !src_.defined.count(word);
        }
        if (!found) return false;
        out.word = word;
        out.board = std::move(board);
        out.bonus.clear();
        // Bonus words are no shorter than the shortest word on the board: if that has 4 letters,
        // three-letter words are left out. The set below also puts them in alphabetical order
        // without repeats.
        std::size_t shortest = key.size();
        for (const auto& w : out.board.words) shortest = std::min(shortest, w.size());
        std::set<std::string> listed(out.board.words.begin(), out.board.words.end());
        std::set<std::string> bonus;
        for (const std::string& sub : subMultisets(key, shortest)) {
            auto it = bonus_.find(sub);
            if (it == bonus_.end()) continue;
            for (const std::string& w : it->second)
                if (!listed.count(w)) bonus.insert(w);
        }
        out.bonus.assign(bonus.begin(), bonus.end());
        return true;
    }

    const Sources& src_;
    std::uint64_t seed_;
    std::unordered_map<std::string, std::vector<std::string>> common_, bonus_;
    std::map<int, std::vector<std::string>> byLength_;
    std::map<std::string, std::vector<std::string>> orders_;
    std::set<std::string> failed_;
};

// Rises in a straight line from minWords to maxWords over the range, rounding to nearest. With 3
// to 6 words over ids 17 to 80, id 49 has t = 32/63, or about 0.51, and 0.51 x 3 + 0.5 truncates
// to 2, giving 5 words. A range of one id returns early, as the division would be by zero.
int targetFor(const Band& band, int id, int first, int last) {
    if (last <= first) return band.minWords;
    double t = static_cast<double>(id - first) / (last - first);
    return band.minWords + static_cast<int>(t * (band.maxWords - band.minWords) + 0.5);
}

// The puzzle columns shared by WordData and DailyPuzzleData (whose size columns are named differently).
void puzzleRow(Row& row, const Table& t, const Puzzle& p, const char* colsCol, const char* countCol) {
    row[t.col("NumOfRows")] = I(p.board.rows);
    row[t.col(colsCol)] = I(p.board.cols);
    row[t.col(countCol)] = I(static_cast<std::int64_t>(p.board.words.size()));
    row[t.col("Word")] = T(p.word);
    row[t.col("ListOfWords")] = T(wordListText(p.board.words));
    row[t.col("ListOfBonusWords")] = T(join(p.bonus, ","));
    row[t.col("LetterArrangement")] = T(arrangementText(p.board));
}

Row defaults(const Table& t) {
    Row row;
    for (const auto& name : t.columns) row.push_back(name == "Timekey" ? Value::null() : T(""));
    return row;
}

void setInts(Row& row, const Table& t, std::initializer_list<const char*> names, std::int64_t v) {
    for (const char* n : names) row[t.col(n)] = I(v);
}

// Picks words in which adjacent letters can be swapped without giving the same word or another
// known one. APPLE fails since its second and third letters match; TRIAL fails if TRAIL is in the
// bonus pool. The tested positions leave the first and last letter in place for lengths 5 to 7. Of
// the words that pass, the perLength most familiar of a length are kept.
std::vector<std::string> pickGuessWords(const Sources& src, int perLength) {
    std::vector<std::string> out;
    for (int len = 5; len <= 7; ++len) {
        std::vector<std::string> list;
        for (const std::string& w : src.commonPool) {
            if (static_cast<int>(w.size()) != len) continue;
            std::vector<std::pair<int, int>> pairs = {{1, 2}, {2, 3}};
            if (len >= 6) pairs.push_back({3, 4});
            if (len >= 7) pairs.push_back({4, 5});
            bool ok = true;
            for (auto [a, b] : pairs) {
                std::string swapped = w;
                std::swap(swapped[a], swapped[b]);
                if (w[a] == w[b] || src.bonusPool.count(swapped)) ok = false;
            }
            if (ok) list.push_back(w);
        }
        std::stable_sort(list.begin(), list.end(), [&](const std::string& a, const std::string& b) {
            return src.defined.at(a).familiarity > src.defined.at(b).familiarity;
        });
        if (static_cast<int>(list.size()) > perLength) list.resize(perLength);
        out.insert(out.end(), list.begin(), list.end());
    }
    return out;
}

}  // namespace

Model generate(const Profile& profile, const Sources& src) {
    Model m;
    for (const auto& name : tableNames()) m.tables[name] = emptyTable(name);
    for (const auto& o : schemaObjects()) m.schema[o.name] = o.sql;
    const int NL = profile.levels(), NS = profile.sublevels();

    // Single rows.
    m["DBDataInfo"].rows.push_back({T(profile.date), T("5")});
    m["Settings"].rows.push_back({I(1), T("0000000000"), T("0"), T("0"), T("0"), T(""), T(""), T(""), T(""), T(""), T("")});
    m["LevelInfo"].rows.push_back({I(1), I(1), I(1)});
    m["LastInviteAction"].rows.push_back({I(0)});
    m["SurfaceDialogData"].rows.push_back({I(2), I(1), I(3)});
    m["UtilsData"].rows.push_back({I(1), T("Particles"), Value::blob(particleArchive()), I(0)});
    for (int month = 1; month <= 12; ++month)
        m["MonthToSublevel"].rows.push_back({I(month), I(profile.monthSublevels[month - 1])});

    // Level tree.
    auto colour = [](int n) { return T(colourText(palette()[(n - 1) % palette().size()])); };
    Table& level = m["Level"];
    Table& sublevel = m["Sublevel"];
    Table& child = m["Childlevel"];
    Table& wordData = m["WordData"];
    int s = 0, c = 0;
    for (int l = 1; l <= NL; ++l) {
        for (int k = 0; k < profile.sublevelsPerLevel[l - 1]; ++k) {
            ++s;
            int lastChild = c + profile.childlevelsPerSublevel[s - 1];
            // Grows by 5 every 20 sublevels: 20 for the first twenty, 25 at sublevel 21 and 95 at
            // sublevel 315. The last sublevel gets 0, as does the fixture's second.
            int reward = s == NS || (profile.name == "fixture" && s == 2) ? 0 : std::min(100, 20 + 5 * ((s - 1) / 20));
            sublevel.rows.push_back({I(s), I(l), T(std::to_string(s)), T(""), colour(s), I(0), I(0), I(0), I(0), I(0),
                                     I(lastChild), I(reward), T("BG" + std::to_string(s) + ".jpg")});
            c = lastChild;
        }
        level.rows.push_back({I(l), T("Level " + std::to_string(l)), T(""), T("Tile" + std::to_string(l % 8 + 1) + ".jpg"),
                              colour(l), I(0), I(1), I(0), I(0), I(s)});
    }
    if (profile.promotionLevel)
        level.rows.push_back({I(NL + 1), T("Level " + std::to_string(NL + 1)), T(""), T("Promo1.jpg"), colour(NL + 1),
                              I(0), I(1), I(0), I(0), I(0)});

    // Puzzles.
    PuzzleMaker maker(src, profile.seed);
    std::set<std::string> levelClasses, dailyClasses, meaningWords;
    const std::set<std::string> none;
    auto addWords = [&](const Puzzle& p) {
        meaningWords.insert(p.board.words.begin(), p.board.words.end());
        meaningWords.insert(p.bonus.begin(), p.bonus.end());
    };
    const int NC = profile.childlevels();
    int sub = 1, lastOfSub = profile.childlevelsPerSublevel[0];
    for (int id = 1; id <= NC; ++id) {
        // sub is 1-based, so as an index it points at the next sublevel's count. In the full
        // profile id 17 passes 16, adds entry 4, which is 8, and makes sub 5 with its end at 24.
        // One step per id is enough while no sublevel is empty.
        if (id > lastOfSub) lastOfSub += profile.childlevelsPerSublevel[sub++];
        const Band& band = bandOf(id);
        Stream draw(profile.seed, "childlevel", static_cast<std::uint64_t>(id));
        int total = 0;
        for (auto [len, w] : band.lengthWeights) total += w;
        int pick = static_cast<int>(draw.uniform(static_cast<std::uint64_t>(total))), drawn = 0;
        for (auto [len, w] : band.lengthWeights) {
            if (pick < w) { drawn = len; break; }
            pick -= w;
        }
        // When the drawn length is used up, the band's other lengths step in, longest first.
        std::vector<int> lengths = {drawn};
        for (auto it = band.lengthWeights.rbegin(); it != band.lengthWeights.rend(); ++it)
            if (it->first != drawn) lengths.push_back(it->first);
        Puzzle p;
        bool ok = false;
        // The band's end is cut to the number of childlevels, so a small profile still reaches the
        // top word count: with 28 childlevels, id 28 is the end of the band that starts at 17.
        const int target = targetFor(band, id, band.first, std::min(band.last, std::max(NC, band.first)));
        for (int len : lengths)
            if ((ok = maker.make("childlevel", id, len, band, target, levelClasses, none, id == 1, p))) break;
        if (!ok) throw std::runtime_error("the word lists cannot fill childlevel " + std::to_string(id));
        levelClasses.insert(sortedLetters(p.word));
        const int black = sub % 2 == 1;
        child.rows.push_back({I(id), I(sub), T(std::to_string(id)), T(""), T(p.word), colour(sub),
                              T(black ? "0,0,0," : "255,255,255,"), T(black ? "255,255,255," : "0,0,0,"),
                              I(0), I(0), I(0), I(0), I(0), I(0), I(0), I(0), I(0), I(0), I(0)});
        Row row = defaults(wordData);
        setInts(row, wordData, {"HintUsed", "Completed"}, 0);
        row[wordData.col("Childlevelid")] = I(id);
        row[wordData.col("Sublevelid")] = I(sub);
        puzzleRow(row, wordData, p, "NumOfColumns", "NumOfWords");
        wordData.rows.push_back(std::move(row));
        addWords(p);
    }

    Table& daily = m["DailyPuzzleData"];
    Table& dailyCounters = m["DailyPuzzle"];
    for (int id = 1; id <= profile.daily; ++id) {
        const Band& band = dailyBand();
        Puzzle p;
        const int target = band.minWords + (id - 1) % (band.maxWords - band.minWords + 1);
        bool ok = false;
        const std::set<std::string>* avoids[] = {&levelClasses, &none};
        const std::set<std::string>* takens[] = {&dailyClasses, &none};
        // Four passes loosen the rules step by step: no class of a childlevel or another daily
        // puzzle, then repeats among the daily ones, then childlevel classes, then both. A pass
        // tries its lengths in full before the next begins, and once ok is set the remaining
        // rounds do nothing.
        for (const auto* avoid : avoids)
            for (const auto* taken : takens)
                for (int len : {dailyLetters(id), 7, 6, 5, 8})
                    if (!ok) ok = maker.make("daily", id, len, band, target, *avoid, *taken, false, p);
        if (!ok) throw std::runtime_error("the word lists cannot fill daily puzzle " + std::to_string(id));
        dailyClasses.insert(sortedLetters(p.word));
        Row row = defaults(daily);
        setInts(row, daily, {"Started", "Completed"}, 0);
        row[daily.col("Puzzleid")] = I(id);
        puzzleRow(row, daily, p, "NumOfCols", "NumberOfWords");
        daily.rows.push_back(std::move(row));
        Row counters(dailyCounters.columns.size(), I(0));
        counters[0] = I(id);
        dailyCounters.rows.push_back(std::move(counters));
        addWords(p);
    }

    // Dictionary rows: every listed and bonus word, and the guess words.
    std::vector<std::string> guess = pickGuessWords(src, profile.guessWordsPerLength);
    std::set<std::string> guessSet(guess.begin(), guess.end());
    meaningWords.insert(guess.begin(), guess.end());
    int wid = 0;
    // The set holds a word once even if several puzzles and the guess list share it, and it
    // numbers the rows in alphabetical order.
    for (const std::string& w : meaningWords)
        m["WordMeaning"].rows.push_back({I(++wid), T(w), T(src.defined.at(w).meaning), I(1), I(guessSet.count(w) ? 1 : 0)});

    // Badges: ANT first, then animals by familiarity.
    std::vector<std::string> names = {"ANT"};
    for (const std::string& a : src.animals)
        if (static_cast<int>(names.size()) < profile.badges && a != "ANT" && !containsBlocked(a)) names.push_back(a);
    for (int k = static_cast<int>(names.size()) + 1; k <= profile.badges; ++k) names.push_back("BADGE " + std::to_string(k));
    for (int k = 1; k <= profile.badges; ++k) {
        const int unlock = k <= 4 ? std::vector<int>{1, 2, 3, 5}[k - 1] : 7;
        m["Badges"].rows.push_back({I(k), T(names[k - 1]), T("bg_" + std::to_string(k) + ".png"), I(unlock), I(0),
                                    I(k == 1 ? 1 : 0), I(0)});
    }

    // Daily rewards.
    const std::pair<int, int> cycle[] = {{2, 50}, {1, 2}, {3, 1}, {2, 100}, {4, 1}, {2, 150}, {5, 1}};
    for (int d = 1; d <= profile.rewardDays; ++d) {
        // Days repeat a cycle of seven; every 28th day would land on the last entry and gets {2,
        // 300} instead.
        auto [type, quantity] = d % 28 == 0 ? std::pair<int, int>{2, 300} : cycle[(d - 1) % 7];
        m["DailyBenefitsData"].rows.push_back({I(d), I(type), I(quantity), I(0), I(0), I(0), I(0)});
    }

    // Places: kinds interleaved in seeded order, each kind best first, names distinct.
    std::vector<std::string> kinds;
    for (const auto& [kind, list] : src.placesByKind) kinds.push_back(kind);
    Stream(profile.seed, "places").shuffle(kinds);
    std::map<std::string, std::size_t> next;
    std::set<std::string> usedNames;
    std::vector<const Place*> chosen;
    // A round takes at most one place per kind, with next holding a position per kind across
    // rounds. A round that adds nothing leaves progress false and ends the loop, which would
    // otherwise spin forever with too few places.
    for (bool progress = true; progress && static_cast<int>(chosen.size()) < NS;) {
        progress = false;
        for (const std::string& kind : kinds) {
            const auto& list = src.placesByKind.at(kind);
            auto& k = next[kind];
            while (k < list.size() && usedNames.count(list[k].name)) ++k;
            if (k < list.size() && static_cast<int>(chosen.size()) < NS) {
                chosen.push_back(&list[k]);
                usedNames.insert(list[k].name);
                progress = true;
            }
        }
    }
    if (static_cast<int>(chosen.size()) < NS) throw std::runtime_error("WordNet holds too few places");
    for (int k = 1; k <= NS; ++k) {
        const Place& p = *chosen[k - 1];
        // The picture name matches the one in Sublevel row k, which ties a place to its sublevel.
        m["Place"].rows.push_back({I(k), T(p.name), T("BG" + std::to_string(k) + ".jpg"), T(p.desc), T(p.state), T(p.country)});
    }
    return m;
}

}  // namespace content
