/*
 * Deals out the bird questions from the list owned by LocalDBManager, which it shuffles in place.
 * _names and _nameIndex mirror that order and are rebuilt together with it, so the right name can
 * be struck from the wrong answers by position. _index walks the list, and passing the end
 * triggers a new shuffle.
 */
#include "minigames/GuessBirdManager.h"

#include "data/DBRecords.h"
#include "data/LocalDBManager.h"
#include "minigames/MiniGameRandom.h"

GuessBirdManager* GuessBirdManager::ptrInstance = nullptr;

GuessBirdManager* GuessBirdManager::getInstance() {
    if (!ptrInstance) ptrInstance = new GuessBirdManager();
    return ptrInstance;
}

void GuessBirdManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

bool GuessBirdManager::CanGiveQuestion() const { return LocalDBManager::getInstance()->getGuessBirdsMap().size() >= 3; }

void GuessBirdManager::ReInitWordList() {
    _seed = minigame::clockSeed();
    _index = 0;
    // A reference, so the shuffle reorders the store's own list.
    std::vector<_GuessBird>& places = LocalDBManager::getInstance()->getGuessBirdsMap();
    minigame::shuffleWithSeed(places, _seed);
    _names.clear();
    _nameIndex.clear();
    for (const _GuessBird& place : places) {
        _nameIndex[place.Place] = static_cast<int>(_names.size());
        _names.push_back(place.Place);
    }
}

// The right name is appended first and the caller has to mix the options. With places A, B, C, D
// and index 1, B is asked and two of A, C, D follow in random order. An empty list leaves both
// arguments untouched.
void GuessBirdManager::GetNextWordToGuess(_GuessBird& entry, std::vector<std::string>& options) {
    std::vector<_GuessBird>& places = LocalDBManager::getInstance()->getGuessBirdsMap();
    if (places.empty()) return;
    // The names follow the shared list's order; a list changed behind this manager's back gets its order again.
    if (_names.size() != places.size() || _index >= static_cast<int>(places.size())) ReInitWordList();
    entry = places[_index];
    options.push_back(entry.Place);
    // A copy, because _names must keep matching the list after the erase.
    std::vector<std::string> others = _names;
    auto found = _nameIndex.find(entry.Place);
    if (found != _nameIndex.end() && found->second < static_cast<int>(others.size()))
        others.erase(others.begin() + found->second);
    _seed = minigame::clockSeed();
    minigame::shuffleWithSeed(others, _seed);
    for (std::size_t i = 0; i < 2 && i < others.size(); ++i) options.push_back(others[i]);
    // The entry was copied out above, so this reshuffle cannot change the question just given.
    if (++_index >= static_cast<int>(places.size())) {
        ReInitWordList();
        _index = 0;
    }
}
