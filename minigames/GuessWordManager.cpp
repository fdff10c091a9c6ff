#include "minigames/GuessWordManager.h"

#include "data/LocalDBManager.h"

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
