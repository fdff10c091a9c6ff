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

private:
    RatingManager() = default;
    static RatingManager* ptrInstance;

    bool _checkRequired = false;
};
