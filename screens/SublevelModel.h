#pragma once
// The childlevel records of the sublevel the page shows.
#include <string>
#include <vector>

#include "data/DBRecords.h"

class SublevelModel {
public:
    // With records held and no force, true at once; otherwise reads the sublevel's childlevels and makes it the
    // current sublevel whatever the read's outcome.
    bool LoadSublevels(int sublevel, bool force);
    std::vector<_ChildlevelData>& getSublevelData() { return _records; }
    int GetCurrentSublevel() const { return _currentSublevel; }
    // The sublevel's background picture, "BG2.jpg" when none can be read.
    std::string getCurrentSublevelBGImage();

private:
    std::vector<_ChildlevelData> _records;
    int _currentSublevel = 1;
};
