#pragma once
// The word book of the current puzzle: the found words (every word on a replay) with their meanings, in the
// order they were added. Filled by the letter circle, emptied between puzzles and when the game screen hides;
// the book popup copies the list when it opens. A process-wide singleton, main thread only.
#include <cstdint>
#include <string>
#include <vector>

struct _WordMeaning {
    _WordMeaning() = default;
    _WordMeaning(int32_t id, std::string word, std::string meaning)
        : meaningId(id), word(std::move(word)), meaning(std::move(meaning)) {}
    bool operator==(const _WordMeaning& other) const {
        return meaningId == other.meaningId && word == other.word && meaning == other.meaning;
    }

    int32_t meaningId = 0;  // Id of the word's WordMeaning row; 0 when the word has none
    std::string word;
    std::string meaning;  // empty when the word has no row
};

class WordMeaningBucket {
public:
    static WordMeaningBucket* getInstance();
    // Drops the instance; the next getInstance starts empty (test isolation).
    static void destroyInstance();

    // Appends a copy; the caller adds a word only once per puzzle.
    void Add(_WordMeaning& entry);
    const std::vector<_WordMeaning>& getList() const { return entries; }
    void clear() { entries.clear(); }

private:
    WordMeaningBucket() = default;
    static WordMeaningBucket* ptrInstance;

    std::vector<_WordMeaning> entries;
};
