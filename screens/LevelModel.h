#pragma once
// The level list of the level map, read once and again only after server data was written.
#include <string>
#include <vector>

#include "data/DBRecords.h"

class EventFBLoginUpdatesAvailable;

class LevelModel {
public:
    LevelModel();
    virtual ~LevelModel();

    std::vector<_LevelData>& getLevelData() { return _levels; }
    // Empties the list and reads it again.
    bool LoadData();
    std::string getCurrentSublevelBGImage(int& particleId);
    void OnFBUpdatesAvailable(EventFBLoginUpdatesAvailable* event);

private:
    std::vector<_LevelData> _levels;
};
