#pragma once
// The questions of "Guess The Bird": the places of the store's shared list, asked in a shuffled order.
class GuessBirdManager {
public:
    static GuessBirdManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    // The next question is the first of the list.
    void Initialize() { _index = 0; }
    int GetIndex() const { return _index; }

private:
    GuessBirdManager() = default;
    static GuessBirdManager* ptrInstance;

    int _index = 0;
};
