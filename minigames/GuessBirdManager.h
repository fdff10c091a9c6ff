#pragma once
// The questions of "Guess The Bird": the places of the store's shared list, asked in a shuffled order; each
// question is a place picture with its own name and two other names of the list.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct _GuessBird;

class GuessBirdManager {
public:
    static GuessBirdManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    // The next question is the first of the list.
    void Initialize() { _index = 0; }
    // A new order of the shared list, from a clock seed; the next question is the first.
    void ReInitWordList();
    // Fills `entry` with the next place and appends its name and two others to `options`; after the last
    // place a new order starts.
    void GetNextWordToGuess(_GuessBird& entry, std::vector<std::string>& options);
    // A question needs three distinct names.
    bool CanGiveQuestion() const;

    int GetIndex() const { return _index; }
    uint32_t GetSeed() const { return _seed; }
    const std::vector<std::string>& GetNames() const { return _names; }

private:
    GuessBirdManager() = default;
    static GuessBirdManager* ptrInstance;

    std::vector<std::string> _names;
    std::map<std::string, int> _nameIndex;
    int _index = 0;
    uint32_t _seed = 1;
};
