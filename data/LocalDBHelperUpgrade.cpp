// Schema version (DBDataInfo) and the upgrade chain to version 5.
#include "data/LocalDBHelper.h"
#include "data/StoredNumber.h"

namespace {
const char kCurrentVersion[] = "5";
}  // namespace

bool LocalDBHelper::GetDBVersionInfo(std::string& version, std::string& date) {
    return ReadTexts("SELECT Date,Version FROM DBDataInfo", {}, {&date, &version});
}

bool LocalDBHelper::PerformDBUpgrades(int fromVersion) {
    // Stored version 0 starts with the rebuild; every version up to 4 ends with the dating (run twice from 3).
    if (fromVersion < 0 || fromVersion > 4) return false;
    if (fromVersion <= 0) PerformDBLevel1Update();
    if (fromVersion <= 1) PerformDBLevel2Update();
    if (fromVersion <= 2) PerformDBLevel3Update();
    if (fromVersion <= 3) PerformDBLevel4Update();
    PerformDBLevel4Update();
    return false;
}

bool LocalDBHelper::RunDBUpgrade() {
    std::string version, date;
    if (!GetDBVersionInfo(version, date) || version.empty()) return false;
    int stored = ReadStoredNumber(version);
    if (stored == -1 || stored >= 5) return false;
    PerformDBUpgrades(stored);
    return Write("UPDATE DBDataInfo SET Version=?", {kCurrentVersion});
}

bool LocalDBHelper::RunForceDBUpgrade() {
    PerformDBUpgrades(0);
    return Write("UPDATE DBDataInfo SET Version=?", {kCurrentVersion});
}

bool LocalDBHelper::PerformDBLevel2Update() { return true; }

bool LocalDBHelper::PerformDBLevel3Update() { return true; }
