/*
 * Turns two word lists and the WordNet database files into the word, definition, animal and place
 * data that loadSources returns. Text helpers feed the parsers; loadWordNet gathers synsets,
 * exceptional forms and senses in memory, and the later steps only read them. Dictionary building
 * looks a word up directly or through its possible base forms and drops blocked or vulgar entries;
 * the pools and animals are picked from the words that survive, so it must run first. Results are
 * cached per set of paths, while the WordNet data is dropped after the load.
 */
#include "content/Sources.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <tuple>

#include "content/Text.h"

namespace content {

namespace {

// Reads the whole file in binary mode, so line ends arrive unchanged and forEachLine deals with
// them. An empty file gives an empty string; one that can't be opened throws InputError naming the
// package to install.
std::string readFile(const std::string& path, const std::string& package) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("cannot read " + path + ": install the Debian package " + package +
                              " (apt-get install " + package + ")");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Hands each line to f without its \n or \r\n. Empty lines are passed on too, so callbacks must
// cope with them, but a final newline adds no extra line.
template <typename F>
void forEachLine(const std::string& text, F&& f) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::size_t len = end - pos;
        if (len && text[pos + len - 1] == '\r') --len;
        f(text.substr(pos, len));
        pos = end + 1;
    }
}

// A run of spaces counts as one separator, so no token is empty and callers may read its first
// character. Tabs don't separate.
std::vector<std::string> tokens(const std::string& s) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < s.size()) {
        while (pos < s.size() && s[pos] == ' ') ++pos;
        std::size_t end = s.find(' ', pos);
        if (end == std::string::npos) end = s.size();
        if (end > pos) out.push_back(s.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

bool lowerWord(const std::string& s, std::size_t minLen, std::size_t maxLen) {
    return s.size() >= minLen && s.size() <= maxLen && std::all_of(s.begin(), s.end(), isLower);
}

// WordNet marks satellite adjectives 's' in its data files but lists them under 'a' in the index;
// both need one letter for synset keys and sense lookups to match.
char posOfSsType(char ss) { return ss == 's' ? 'a' : ss; }

const char kPosOrder[] = {'n', 'v', 'a', 'r'};
// Gives the tie-break order noun, verb, adjective, adverb as 0 to 3; another letter ranks last
// with 4.
int posRank(char pos) {
    for (int k = 0; k < 4; ++k)
        if (kPosOrder[k] == pos) return k;
    return 4;
}

std::string displayName(const std::string& word) {
    std::string s = word;
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

bool hasWord(const Synset& s, const std::string& lemma) {
    return std::find(s.words.begin(), s.words.end(), lemma) != s.words.end();
}

}  // namespace

// Keeps lines of 3 to 8 characters that all pass isLower, so capitalised names drop out. The set
// removes repeats.
std::set<std::string> parseWordList(const std::string& text) {
    std::set<std::string> out;
    forEachLine(text, [&](const std::string& line) {
        if (lowerWord(line, 3, 8)) out.insert(toUpper(line));
    });
    return out;
}

// Parses one data line: offset, file number, type, word count, pairs of word and id, pointer
// count, pointers of four fields each, then the definition after the bar. On false, offset and
// synset may already be partly overwritten, so callers must ignore them.
bool parseDataLine(const std::string& line, std::uint32_t& offset, Synset& synset) {
    // The licence text at the top of WordNet files is indented by spaces, which tells it from
    // data.
    if (line.empty() || line[0] == ' ') return false;
    std::size_t bar = line.find(" | ");
    std::vector<std::string> t = tokens(line.substr(0, bar));
    if (t.size() < 4) return false;
    try {
        offset = static_cast<std::uint32_t>(std::stoul(t[0]));
        synset = Synset{};
        synset.lexFile = std::stoi(t[1]);
        synset.pos = posOfSsType(t[2][0]);
        // The word count is hexadecimal, unlike the decimal pointer count. 0a means ten words, so
        // k moves from 4 to 24, where the pointer count stands.
        std::size_t words = std::stoul(t[3], nullptr, 16), k = 4;
        for (std::size_t w = 0; w < words && k + 1 < t.size(); ++w, k += 2) {
            std::string word = t[k];
            std::size_t paren = word.find('(');
            // Adjectives may carry a position marker, as in galore(ip). Left in place, it would
            // keep the word from matching its lemma in hasWord.
            if (paren != std::string::npos && word.back() == ')') word.erase(paren);
            synset.words.push_back(word);
        }
        if (k >= t.size()) return false;
        std::size_t pointers = std::stoul(t[k++]);
        for (std::size_t p = 0; p < pointers && k + 3 < t.size(); ++p, k += 4) {
            const std::string& sym = t[k];
            // Keeps only the relations used later: instance of, part of and usage domain. In the
            // file the offset comes before the part of speech, hence k + 1 and k + 2.
            if (sym == "@i" || sym == "#p" || sym == ";u")
                synset.pointers.push_back({sym, posOfSsType(t[k + 2][0]), static_cast<std::uint32_t>(std::stoul(t[k + 1]))});
        }
    } catch (const std::exception&) {
        return false;
    }
    if (bar != std::string::npos) {
        std::string gloss = line.substr(bar + 3);
        // Quoted usage examples follow the definition, so the text is cut at the first one.
        std::size_t example = gloss.find("; \"");
        if (example != std::string::npos) gloss.erase(example);
        while (!gloss.empty() && gloss.back() == ' ') gloss.pop_back();
        synset.definition = gloss;
    }
    return true;
}

const Synset* WordNet::synset(char pos, std::uint32_t offset) const {
    auto it = synsets.find(key(pos, offset));
    return it == synsets.end() ? nullptr : &it->second;
}

// Tag counts must be read before the index files, because each sense receives its count when it is
// added. A file that can't be opened ends the load with readFile's exception.
WordNet loadWordNet(const std::string& dir) {
    const std::string pkg = "wordnet-base";
    WordNet wn;
    const char* names[] = {"noun", "verb", "adj", "adv"};
    for (const char* name : names) {
        std::string text = readFile(dir + "/data." + name, pkg);
        forEachLine(text, [&](const std::string& line) {
            std::uint32_t offset;
            Synset s;
            // Offsets are only unique within one part of speech, so the key combines both.
            if (parseDataLine(line, offset, s)) wn.synsets.emplace(WordNet::key(s.pos, offset), std::move(s));
        });
        std::string exc = readFile(dir + "/" + name + ".exc", pkg);
        auto& table = wn.exceptions[name[0]];
        forEachLine(exc, [&](const std::string& line) {
            std::vector<std::string> t = tokens(line);
            if (t.size() >= 2) table[t[0]].assign(t.begin() + 1, t.end());
        });
    }
    // Tag counts by sense: "lemma%ss:lex:id:head:hid sense_number tag_cnt".
    std::unordered_map<std::string, int> tags;
    forEachLine(readFile(dir + "/cntlist.rev", pkg), [&](const std::string& line) {
        std::vector<std::string> t = tokens(line);
        std::size_t pct = t.empty() ? std::string::npos : t[0].find('%');
        if (t.size() < 3 || pct == std::string::npos || pct + 1 >= t[0].size()) return;
        // The digit after % is the sense type; 3 and 5 both become 'a', in line with posOfSsType.
        // A line "dog%1:05:00:: 1 42" adds 42 under "dog%n1".
        const char ssPos[] = {'?', 'n', 'v', 'a', 'r', 'a'};
        int ss = t[0][pct + 1] - '0';
        if (ss < 1 || ss > 5) return;
        tags[t[0].substr(0, pct) + '%' + ssPos[ss] + t[1]] += std::atoi(t[2].c_str());
    });
    // index.<pos>: "lemma pos synset_cnt p_cnt ptr... sense_cnt tagsense_cnt offset..." (offsets by sense number).
    for (const char* name : names) {
        forEachLine(readFile(dir + "/index." + name, pkg), [&](const std::string& line) {
            if (line.empty() || line[0] == ' ') return;
            std::vector<std::string> t = tokens(line);
            if (t.size() < 6) return;
            std::size_t synsets = std::stoul(t[2]), pointers = std::stoul(t[3]);
            // Offsets follow four fixed fields, the pointer symbols and two counts. With 3 symbols
            // and 2 synsets, first is 9 and the line needs at least 11 tokens.
            std::size_t first = 4 + pointers + 2;
            if (first + synsets > t.size()) return;
            char pos = posOfSsType(t[1][0]);
            auto& list = wn.senses[t[0]];
            for (std::size_t k = 0; k < synsets; ++k) {
                int number = static_cast<int>(k + 1);
                // The key must be spelled exactly as in tags. A sense not found there gets count
                // 0.
                auto it = tags.find(t[0] + '%' + pos + std::to_string(number));
                list.push_back({pos, static_cast<std::uint32_t>(std::stoul(t[first + k])), number,
                                it == tags.end() ? 0 : it->second});
            }
        });
    }
    return wn;
}

namespace {

// Summary of one lemma over its usable senses. The vulgar flag is set independently and can be
// true while defined is false.
struct LemmaInfo {
    bool defined = false;
    bool vulgar = false;
    int familiarity = 0;
    std::map<char, int> familiarityByPos;
    std::map<char, std::string> definitionByPos;  // best sense per part of speech
    std::string definition;                       // best sense overall
};

class Lexicon {
public:
    // Collects the noun synsets that name offensive usage, so lemma() can recognise them as
    // targets of usage pointers. WordNet is held by reference and must outlive the Lexicon.
    explicit Lexicon(const WordNet& wn) : wn_(wn) {
        for (const auto& [key, s] : wn.synsets) {
            if (s.pos != 'n') continue;
            for (const char* w : {"vulgarism", "obscenity", "ethnic_slur", "disparagement", "derogation"})
                if (hasWord(s, w)) offensive_.insert(key);
        }
    }

    // Computes each summary once, including the undefined one for an unknown lemma. std::map
    // doesn't move its nodes, so a returned reference survives later insertions; buildDictionary
    // relies on this when it keeps bestInfo across calls.
    const LemmaInfo& lemma(const std::string& lemma) {
        auto it = cache_.find(lemma);
        if (it != cache_.end()) return it->second;
        LemmaInfo info;
        auto senses = wn_.senses.find(lemma);
        if (senses != wn_.senses.end()) {
            const Sense* best = nullptr;
            std::map<char, const Sense*> bestByPos;
            // The higher tag count wins, then the lower sense number, then the part of speech. A
            // null b loses, which lets the first usable sense in.
            auto better = [](const Sense* a, const Sense* b) {
                if (!b) return true;
                if (a->tagCount != b->tagCount) return a->tagCount > b->tagCount;
                if (a->number != b->number) return a->number < b->number;
                return posRank(a->pos) < posRank(b->pos);
            };
            for (const Sense& sense : senses->second) {
                const Synset* s = wn_.synset(sense.pos, sense.offset);
                if (!s) continue;
                // Runs before the filter below, so one offensive sense marks the lemma even when
                // that sense can't supply a definition.
                for (const Pointer& p : s->pointers)
                    if (p.symbol == ";u" && offensive_.count(WordNet::key(p.pos, p.offset))) info.vulgar = true;
                // Index lemmas are lower case while synsets keep capitals: for turkey, a sense
                // spelled only Turkey adds neither a definition nor familiarity.
                if (!hasWord(*s, lemma) || s->definition.empty()) continue;  // proper-noun senses
                info.familiarity += sense.tagCount;
                info.familiarityByPos[sense.pos] += sense.tagCount;
                if (better(&sense, best)) best = &sense;
                if (better(&sense, bestByPos[sense.pos])) bestByPos[sense.pos] = &sense;
            }
            if (best) {
                info.defined = true;
                info.definition = wn_.synset(best->pos, best->offset)->definition;
                for (const auto& [pos, sense] : bestByPos)
                    info.definitionByPos[pos] = wn_.synset(sense->pos, sense->offset)->definition;
            }
        }
        return cache_.emplace(lemma, std::move(info)).first->second;
    }

private:
    const WordNet& wn_;
    std::set<std::uint64_t> offensive_;
    std::map<std::string, LemmaInfo> cache_;
};

// One way to undo an ending: remove suffix, append ending, and describe the form by relation. With
// "ies" and "y", berries becomes berry.
struct Rule {
    const char* suffix;
    const char* ending;
    const char* relation;
};

const std::map<char, std::vector<Rule>>& detachmentRules() {
    static const std::map<char, std::vector<Rule>> rules = {
        {'n', {{"s", "", "Plural"}, {"ses", "s", "Plural"}, {"xes", "x", "Plural"}, {"zes", "z", "Plural"},
               {"ches", "ch", "Plural"}, {"shes", "sh", "Plural"}, {"men", "man", "Plural"}, {"ies", "y", "Plural"}}},
        {'v', {{"s", "", "Present tense"}, {"ies", "y", "Present tense"}, {"es", "e", "Present tense"},
               {"es", "", "Present tense"}, {"ed", "e", "Past tense"}, {"ed", "", "Past tense"},
               {"ing", "e", "Present participle"}, {"ing", "", "Present participle"}}},
        {'a', {{"er", "", "Comparative"}, {"est", "", "Superlative"}, {"er", "e", "Comparative"},
               {"est", "e", "Superlative"}}},
    };
    return rules;
}

// (base, relation, pos) analyses of a lower-case word.
std::vector<std::tuple<std::string, std::string, char>> analyses(const WordNet& wn, const std::string& w) {
    std::vector<std::tuple<std::string, std::string, char>> out;
    for (char pos : {'n', 'v', 'a'}) {
        auto exc = wn.exceptions.find(pos);
        if (exc != wn.exceptions.end()) {
            auto it = exc->second.find(w);
            if (it != exc->second.end())
                for (const auto& base : it->second) out.emplace_back(base, "Form", pos);
        }
        // Each matching rule yields a candidate, whether a real word or not: as a noun, boxes
        // gives boxe and box. Callers sort them out against WordNet.
        for (const Rule& r : detachmentRules().at(pos)) {
            std::string suffix = r.suffix;
            // The strict size comparison leaves at least one letter in front of the suffix.
            if (w.size() > suffix.size() && w.compare(w.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.emplace_back(w.substr(0, w.size() - suffix.size()) + r.ending, r.relation, pos);
        }
    }
    return out;
}

}  // namespace

// Lists the candidate bases that WordNet has in the same part of speech; no match gives an empty
// list. A base can occur twice with different relations, as box does for boxes: plural and present
// tense.
std::vector<std::pair<std::string, std::string>> morphy(const WordNet& wn, const std::string& word) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [base, relation, pos] : analyses(wn, toLower(word))) {
        auto it = wn.senses.find(base);
        if (it == wn.senses.end()) continue;
        // The copy p is needed because C++17 lambdas can't capture a structured binding such as
        // pos directly.
        bool hasPos = std::any_of(it->second.begin(), it->second.end(), [&, p = pos](const Sense& s) { return s.pos == p; });
        if (hasPos) out.emplace_back(base, relation);
    }
    return out;
}

// Keys are the words as passed in, while all lookups use lower case. A word without a usable
// definition is simply absent from the result.
std::map<std::string, Entry> buildDictionary(const WordNet& wn, const std::set<std::string>& words) {
    Lexicon lex(wn);
    std::map<std::string, Entry> out;
    for (const std::string& word : words) {
        const std::string w = toLower(word);
        if (containsBlocked(w)) continue;
        const LemmaInfo& direct = lex.lemma(w);
        if (direct.vulgar) continue;
        Entry entry;
        if (direct.defined) {
            entry = {formatDefinition(direct.definition), static_cast<double>(direct.familiarity)};
        } else {
            // Best analysis: the base most familiar in that part of speech, then noun, verb, adjective.
            const LemmaInfo* bestInfo = nullptr;
            std::string bestBase, bestRelation;
            char bestPos = 0;
            int bestScore = -1;
            bool vulgar = false;
            for (const auto& [base, relation, pos] : analyses(wn, w)) {
                const LemmaInfo& info = lex.lemma(base);
                if (!info.defined || !info.definitionByPos.count(pos) || containsBlocked(base)) continue;
                // One vulgar reading among the usable ones drops the word, even if another reading
                // scores higher.
                vulgar = vulgar || info.vulgar;
                const int score = info.familiarityByPos.at(pos);
                // On equal score and part of speech the earlier analysis stays, so the order of
                // the detachment rules can decide the result.
                if (!bestInfo || score > bestScore || (score == bestScore && posRank(pos) < posRank(bestPos))) {
                    bestScore = score;
                    bestInfo = &info;
                    bestBase = base;
                    bestRelation = relation;
                    bestPos = pos;
                }
            }
            if (!bestInfo || vulgar) continue;
            // An inflected word counts half the base's familiarity over all parts of speech, not
            // just the chosen one: 10 as noun and 5 as verb give 7.5.
            entry = {formatDefinition(bestRelation + " of " + bestBase + ": " +
                                      formatDefinition(bestInfo->definitionByPos.at(bestPos))),
                     bestInfo->familiarity / 2.0};
        }
        if (entry.meaning.empty() || containsBlocked(entry.meaning)) continue;
        out.emplace(word, std::move(entry));
    }
    return out;
}

namespace {

// Translates words of WordNet's category synsets into a smaller set of kinds; places of other
// categories are left out by findPlaces.
const std::map<std::string, std::string>& placeKinds() {
    static const std::map<std::string, std::string> kinds = {
        {"city", "city"}, {"town", "city"}, {"port", "city"}, {"national_capital", "city"},
        {"state_capital", "city"}, {"provincial_capital", "city"}, {"mountain", "mountain"},
        {"mountain_peak", "mountain"}, {"volcano", "mountain"}, {"river", "river"}, {"lake", "lake"},
        {"island", "island"}, {"national_park", "park"}, {"waterfall", "falls"}, {"falls", "falls"},
        {"canyon", "canyon"}, {"gorge", "canyon"}, {"desert", "desert"}, {"sea", "sea"}, {"bay", "sea"},
        {"gulf", "sea"}};
    return kinds;
}

bool validPlaceName(const std::string& name) {
    if (name.size() < 2 || name.size() > 20 || !isUpper(name[0])) return false;
    for (char c : name)
        if (!(isUpper(c) || isLower(c) || c == ' ' || c == '.' || c == '\'' || c == '-')) return false;
    return true;
}

bool printableAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), isPrintable);
}

// Works in passes: categories and countries first, then fame, then the places themselves, which
// need both.
std::map<std::string, std::vector<Place>> findPlaces(const WordNet& wn) {
    std::map<std::uint64_t, std::string> kindOf;
    std::set<std::uint64_t> countryKinds;
    for (const auto& [key, s] : wn.synsets) {
        if (s.pos != 'n') continue;
        for (const auto& w : s.words) {
            auto it = placeKinds().find(w);
            // The first word in a synset that has a kind decides; later ones don't replace it.
            if (it != placeKinds().end() && !kindOf.count(key)) kindOf[key] = it->second;
            // Splitting at underscores also catches compounds such as European_country.
            for (const std::string& part : split(w, '_'))
                if (part == "country" || part == "nation") countryKinds.insert(key);
        }
    }
    // Fame of a place: its tagged senses, and how many other places are parts of it.
    std::unordered_map<std::uint32_t, int> tagsOf;
    // A place with 3 tagged uses and 2 parts scores 4 * 3 + 2 = 14. Only nouns are counted, so the
    // offset alone can serve as key.
    for (const auto& [lemma, senses] : wn.senses)
        for (const Sense& s : senses)
            if (s.pos == 'n') tagsOf[s.offset] += 4 * s.tagCount;
    for (const auto& [key, s] : wn.synsets)
        for (const Pointer& p : s.pointers)
            if (p.symbol == "#p" && p.pos == 'n') ++tagsOf[p.offset];
    auto isCountry = [&](const Synset& s) {
        for (const Pointer& p : s.pointers)
            if (p.symbol == "@i" && countryKinds.count(WordNet::key(p.pos, p.offset))) return true;
        return false;
    };
    auto holonym = [&](const Synset& s) -> const Synset* {
        for (const Pointer& p : s.pointers)
            if (p.symbol == "#p") return wn.synset(p.pos, p.offset);
        return nullptr;
    };
    std::map<std::string, std::vector<Place>> byKind;
    for (const auto& [key, s] : wn.synsets) {
        if (s.pos != 'n' || (s.lexFile != 15 && s.lexFile != 17) || s.words.empty()) continue;
        std::string kind;
        for (const Pointer& p : s.pointers) {
            auto it = p.symbol == "@i" ? kindOf.find(WordNet::key(p.pos, p.offset)) : kindOf.end();
            if (it != kindOf.end()) { kind = it->second; break; }
        }
        if (kind.empty()) continue;
        Place place;
        place.kind = kind;
        place.name = displayName(s.words[0]);
        place.desc = formatDefinition(s.definition);
        if (!validPlaceName(place.name) || place.desc.empty() || !printableAscii(s.definition) ||
            containsBlocked(place.desc) || containsBlocked(place.name))
            continue;
        const Synset* previous = nullptr;
        const Synset* h = holonym(s);
        // Climbs at most three part-of links. For a city in a state in a country, the first step
        // remembers the state and the second finds the country. Directly below a country the state
        // stays empty; if no country is reached, both do.
        for (int step = 0; step < 3 && h; ++step) {
            if (isCountry(*h)) {
                place.country = displayName(h->words[0]);
                if (previous) place.state = displayName(previous->words[0]);
                break;
            }
            previous = h;
            h = holonym(*h);
        }
        if (!printableAscii(place.country) || !printableAscii(place.state)) place.country = place.state = "";
        place.familiarity = tagsOf[static_cast<std::uint32_t>(key & 0xFFFFFFFFu)];
        byKind[kind].push_back(std::move(place));
    }
    // Most familiar first; the name settles ties, so the order is repeatable.
    for (auto& [kind, list] : byKind)
        std::sort(list.begin(), list.end(), [](const Place& a, const Place& b) {
            return a.familiarity != b.familiarity ? a.familiarity > b.familiarity : a.name < b.name;
        });
    return byKind;
}

}  // namespace

const Sources& loadSources(const SourcePaths& paths) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Sources>> cache;
    // The lock is held during the whole load, so a second caller waits and then finds the finished
    // result instead of reading the files again.
    std::lock_guard<std::mutex> lock(mutex);
    const std::string key = paths.wordsCommon + '\n' + paths.wordsBonus + '\n' + paths.wordnetDir;
    auto& slot = cache[key];
    if (slot) return *slot;

    auto src = std::make_unique<Sources>();
    src->common = parseWordList(readFile(paths.wordsCommon, "wamerican-small"));
    src->bonusList = parseWordList(readFile(paths.wordsBonus, "wamerican"));
    WordNet wn = loadWordNet(paths.wordnetDir);
    std::set<std::string> all = src->common;
    all.insert(src->bonusList.begin(), src->bonusList.end());
    src->defined = buildDictionary(wn, all);
    // Every defined word enters the bonus pool, so the common pool is always a subset of it.
    for (const auto& [word, entry] : src->defined) {
        src->bonusPool.insert(word);
        if (src->common.count(word)) src->commonPool.insert(word);
    }
    // Animal names: common-pool lemmas with a noun.animal sense spelled in lower case.
    std::vector<std::pair<int, std::string>> animals;
    for (const std::string& word : src->commonPool) {
        auto senses = wn.senses.find(toLower(word));
        if (senses == wn.senses.end()) continue;
        // An animal when its most common noun sense is one (a "head" of cattle is not).
        // and it is used mostly as a noun ("young", "swift" are not).
        int f = 0, noun = 0;
        bool animal = false, firstNoun = true;
        for (const Sense& s : senses->second) {
            const Synset* syn = wn.synset(s.pos, s.offset);
            if (!syn || !hasWord(*syn, toLower(word))) continue;
            f += s.tagCount;
            // Only the first noun sense spelled in lower case decides; later noun senses just add
            // to the noun count.
            if (s.pos == 'n' && firstNoun) animal = syn->lexFile == 5;
            if (s.pos == 'n') { firstNoun = false; noun += s.tagCount; }
        }
        // With 3 noun uses out of 8 the word fails, as 6 < 8; a word without tagged uses passes.
        // The negated count sorts the most familiar first, then alphabetically.
        if (animal && 2 * noun >= f) animals.emplace_back(-f, word);
    }
    std::sort(animals.begin(), animals.end());
    for (const auto& a : animals) src->animals.push_back(a.second);
    src->placesByKind = findPlaces(wn);
    // Filled only after all steps succeed: if one throws, the slot stays null and the next call
    // loads again. Entries are never removed, so the returned reference stays valid until program
    // exit.
    slot = std::move(src);
    return *slot;
}

}  // namespace content
