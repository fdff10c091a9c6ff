#pragma once
// Inputs of the generator: the two Debian word lists and WordNet 3.0, turned into a dictionary of
// defined words (meanings, familiarity), places with descriptions and animal names.
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace content {

// An input problem the user can fix (missing file, unreadable package data).
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SourcePaths {
    std::string wordsCommon = LEXAVINE_DEFAULT_WORDS_COMMON;
    std::string wordsBonus = LEXAVINE_DEFAULT_WORDS_BONUS;
    std::string wordnetDir = LEXAVINE_DEFAULT_WORDNET_DIR;
};

// Word-list filter: keeps lines of 3..8 lower-case ASCII letters, upper-cased, sorted, distinct.
std::set<std::string> parseWordList(const std::string& text);

struct Pointer {
    std::string symbol;  // "@i", "#p" or ";u"
    char pos;            // 'n', 'v', 'a', 'r'
    std::uint32_t offset;
};

struct Synset {
    char pos = 'n';  // 's' satellites are stored as 'a'
    int lexFile = 0;
    std::vector<std::string> words;  // as written, markers such as "(a)" stripped
    std::vector<Pointer> pointers;   // only the symbols above
    std::string definition;          // the gloss before the first example
};

// One line of a data.<pos> file; false for licence lines and lines that do not parse.
bool parseDataLine(const std::string& line, std::uint32_t& offset, Synset& synset);

struct Sense {
    char pos;
    std::uint32_t offset;
    int number;
    int tagCount;
};

struct WordNet {
    std::unordered_map<std::uint64_t, Synset> synsets;  // key: pos << 32 | offset
    std::map<std::string, std::vector<Sense>> senses;    // lower-case lemma with '_' -> senses
    std::map<char, std::map<std::string, std::vector<std::string>>> exceptions;  // pos -> inflected -> bases

    const Synset* synset(char pos, std::uint32_t offset) const;
    static std::uint64_t key(char pos, std::uint32_t offset) {
        return (static_cast<std::uint64_t>(static_cast<unsigned char>(pos)) << 32) | offset;
    }
};

// Loads the files of a WordNet folder; throws InputError naming the package when one is missing.
WordNet loadWordNet(const std::string& dir);

struct Entry {
    std::string meaning;
    double familiarity = 0;
};

struct Place {
    std::string kind, name, desc, state, country;
    int familiarity = 0;
};

struct Sources {
    std::set<std::string> common, bonusList;  // the filtered word lists
    std::map<std::string, Entry> defined;     // upper-case word -> meaning and familiarity
    std::set<std::string> commonPool, bonusPool;
    std::vector<std::string> animals;         // noun.animal words of the common pool, best first
    std::map<std::string, std::vector<Place>> placesByKind;  // each kind best first
};

// Dictionary of the defined words: lemmas and inflected forms (morphy), without vulgar or blocked ones.
std::map<std::string, Entry> buildDictionary(const WordNet& wn, const std::set<std::string>& words);
// Morphological analysis: the base forms of an upper- or lower-case word with their relation
// ("Plural", "Past tense", ...), exceptions first.
std::vector<std::pair<std::string, std::string>> morphy(const WordNet& wn, const std::string& word);

// Reads everything; the result is cached per paths inside the process.
const Sources& loadSources(const SourcePaths& paths);

// Offensive terms (whole words, lower case), compiled in.
const std::set<std::string>& blocklist();
// True when one of the words of the text (letter runs, any case) is blocklisted.
bool containsBlocked(const std::string& text);

}  // namespace content
