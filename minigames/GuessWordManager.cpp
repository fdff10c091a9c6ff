/*
 * Sorts the stored guess words into three lists by length and hands them out one list after
 * another at a shared index. Initialize has to fill the lists before a word can be given. Each
 * hand-out leaves the index valid for all three lists, so the next call reads its word without a
 * bounds check.
 */
#include "minigames/GuessWordManager.h"

#include "data/LocalDBManager.h"
#include "minigames/MiniGameRandom.h"

GuessWordManager* GuessWordManager::ptrInstance = nullptr;

GuessWordManager* GuessWordManager::getInstance() {
    if (!ptrInstance) ptrInstance = new GuessWordManager();
    return ptrInstance;
}

void GuessWordManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void GuessWordManager::Initialize() {
    _index = 0;
    for (const auto& entry : LocalDBManager::getInstance()->getGuessWordsMap()) {
        const std::string& word = entry.first;
        if (word.size() == 5)
            _fiveLetters.push_back(word);
        else if (word.size() == 6)
            _sixLetters.push_back(word);
        else if (word.size() == 7)
            _sevenLetters.push_back(word);
    }
}

bool GuessWordManager::CanGiveQuestion() const {
    return !_fiveLetters.empty() && !_sixLetters.empty() && !_sevenLetters.empty();
}

void GuessWordManager::ReInitWordList() {
    _seed = minigame::clockSeed();
    _index = 0;
    minigame::shuffleWithSeed(_fiveLetters, _seed);
    minigame::shuffleWithSeed(_sixLetters, _seed);
    minigame::shuffleWithSeed(_sevenLetters, _seed);
}

void GuessWordManager::GetNextWordToGuess(std::string& word) {
    if (!CanGiveQuestion()) {
        word.clear();
        return;
    }
    const std::vector<std::string>& list = _rotation == 0 ? _fiveLetters : _rotation == 1 ? _sixLetters : _sevenLetters;
    word = list[_index];
    if (++_rotation > 2) {
        _rotation = 0;
        ++_index;
    }
    // Checked after each word, though the index moves just once a turn. With 3, 5 and 4 words, the
    // third turn takes the index to 3, past the shortest list, and all three are shuffled again.
    const std::size_t index = static_cast<std::size_t>(_index);
    if (index >= _fiveLetters.size() || index >= _sixLetters.size() || index >= _sevenLetters.size()) {
        ReInitWordList();
        _index = 0;
    }
}
