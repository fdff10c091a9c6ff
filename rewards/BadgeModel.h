#pragma once
// The badge rows of the badges screen, in table order; read again after server data was written.
#include <string>
#include <vector>

#include "data/DBRecords.h"

class EventFBLoginUpdatesAvailable;

class BadgeModel {
public:
    BadgeModel();
    ~BadgeModel();
    void OnFBUpdatesAvailable(EventFBLoginUpdatesAvailable* event);
    void LoadData();
    const std::vector<_BadgeData>& getBadgeData() const { return badges; }
    // The picture of the current month; the argument is left as it is.
    std::string getCurrentSublevelBGImage(int& particleSet);

private:
    std::vector<_BadgeData> badges;
};
