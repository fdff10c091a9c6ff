#pragma once
// The content rules the game relies on, checked on a model (generated or read back from a file).
#include <cstdint>
#include <string>
#include <vector>

#include "content/Generator.h"
#include "content/Model.h"

namespace content {

struct Finding {
    std::string rule;   // "board-runs", "childlevels", ...
    std::string table;
    std::int64_t row;   // the row's key (or its 1-based position in a table without one); 0 for the table
    std::string message;
};
std::string formatFinding(const Finding& f);  // "rule table row message"

struct Expectations {
    bool fixedCounts = false;  // false: the "any" profile, only relations are checked
    bool full = false;         // the stricter rules of the full template
    bool quality = true;       // the quality rules (beyond correctness; enforced for generated templates)
    int levels = 0, sublevels = 0, badges = 151, daily = 0, rewardDays = 0;
    int minGuessWords = 3, minReminderWords = 4;
    bool promotionLevel = false;
    std::vector<int> monthSublevels;
    std::string date;
};

Expectations expectationsFor(const Profile& profile, bool quality = true);
Expectations anyProfile(bool quality = true);

std::vector<Finding> validate(const Model& model, const Expectations& expect);

}  // namespace content
