#pragma once
// The store-rating rule. The stored state (property row 1, column 2) is "1" once the player accepted.
class RatingManager {
public:
    static RatingManager* GetInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    // The check is required when the state can be read and is not "1"; false when the read fails.
    bool Initialize();
    bool IsRatingCheckRequired() const { return _checkRequired; }
    // Whether the prompt is due now: not accepted, the current childlevel is a milestone and the prompt was not
    // shown at this childlevel yet.
    bool IsRatingShow();
    static bool IsRatingShowLevel(int childlevel);
    // Remembers the current childlevel as the one the prompt was last shown at.
    void RatingShownForLevel();
    // The player accepted: stores "1" and asks no more this run, even when the write fails.
    void SetRatingDone();

private:
    RatingManager() = default;
    static RatingManager* ptrInstance;

    bool _checkRequired = false;
};
