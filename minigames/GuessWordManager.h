#pragma once
// The words of "Guess The Word": the guess words of 5, 6 and 7 letters in three lists, taken in turn.
#include <string>
#include <vector>

class GuessWordManager {
public:
    static GuessWordManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    // Index 0; the guess words, in the store's order, appended to the list of their length.
    void Initialize();

    const std::vector<std::string>& GetFiveLetterWords() const { return _fiveLetters; }
    const std::vector<std::string>& GetSixLetterWords() const { return _sixLetters; }
    const std::vector<std::string>& GetSevenLetterWords() const { return _sevenLetters; }
    int GetIndex() const { return _index; }

private:
    GuessWordManager() = default;
    static GuessWordManager* ptrInstance;

    std::vector<std::string> _fiveLetters, _sixLetters, _sevenLetters;
    int _index = 0;
};
