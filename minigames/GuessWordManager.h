#pragma once
// The words of "Guess The Word": the guess words of 5, 6 and 7 letters in three lists, taken in turn (5, 6, 7,
// 5, ...), the three words of one turn sharing the index; all three lists get a new order when the shortest is
// used up.
#include <cstdint>
#include <string>
#include <vector>

class GuessWordManager {
public:
    static GuessWordManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    // Index 0; the guess words, in the store's order, appended to the list of their length.
    void Initialize();
    // New orders for the three lists from one clock seed (lists of equal length get the same permutation).
    void ReInitWordList();
    // The next word of the rotation; empty when a list has no word.
    void GetNextWordToGuess(std::string& word);
    // Every list must have a word, or the rotation would reach an empty one.
    bool CanGiveQuestion() const;

    const std::vector<std::string>& GetFiveLetterWords() const { return _fiveLetters; }
    const std::vector<std::string>& GetSixLetterWords() const { return _sixLetters; }
    const std::vector<std::string>& GetSevenLetterWords() const { return _sevenLetters; }
    int GetIndex() const { return _index; }
    int GetRotation() const { return _rotation; }
    uint32_t GetSeed() const { return _seed; }

private:
    GuessWordManager() = default;
    static GuessWordManager* ptrInstance;

    std::vector<std::string> _fiveLetters, _sixLetters, _sevenLetters;
    int _index = 0;
    int _rotation = 0;
    uint32_t _seed = 1;
};
