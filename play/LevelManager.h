#pragma once
// The player's position in the level tree (current level, sublevel and childlevel) and the ids of the last
// sublevel of the current level and the last childlevel of the current sublevel. After a solved puzzle it moves
// the position on, stores it and announces the outcome with exactly one completion event.
class LevelManager {
public:
    static LevelManager* getInstance();
    // Drops the instance; the next getInstance starts from the cold values (test isolation).
    static void destroyInstance();

    // Loads the stored position and, from it, both bounds; a failed read leaves what it would have set.
    void Initialize();
    // Re-reads the stored position into the current ids and the outputs; both untouched on a failed read.
    bool GetCurrentLevelData(int& level, int& sublevel, int& childlevel);

    // Level play: a replay (below the current childlevel) only announces; otherwise the position moves on by
    // one childlevel, carrying into the next sublevel and level, is stored, and one completion event fires.
    void MoveNextSubLevel(int playedChildlevel, int points, int stars);
    // Daily puzzle: announces a first solve or a replay; the position is not touched.
    void MoveToLaunchMenu(bool alreadySolved, int points, int stars);
    // The referral report after childlevel 12.
    void CheckReferGrantUser(int childlevel);

    int GetCurrentLevel() const { return currentLevel; }
    int GetCurrentSublevel() const { return currentSublevel; }
    int GetCurrentChildlevel() const { return currentChildlevel; }
    int GetLastSublevel() const { return lastSublevel; }
    int GetLastChildlevel() const { return lastChildlevel; }

private:
    LevelManager() = default;
    static LevelManager* ptrInstance;

    int currentLevel = 1;
    int currentSublevel = 1;
    int currentChildlevel = 1;
    int lastSublevel = 10;
    int lastChildlevel = 10;
};
