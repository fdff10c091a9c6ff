#pragma once
// Generates the whole template model from the sources, deterministically for a seed and profile.
#include <cstdint>
#include <string>
#include <vector>

#include "content/Model.h"
#include "content/Sources.h"

namespace content {

// One band of the difficulty curve: the childlevel ids it covers and what their puzzles hold.
struct Band {
    int first, last;
    std::vector<std::pair<int, int>> lengthWeights;  // (letters, weight)
    int minWords, maxWords, maxSide;
    double minFamiliarity;
};

struct Profile {
    std::string name;                   // "full" or "fixture"
    std::vector<int> sublevelsPerLevel;
    std::vector<int> childlevelsPerSublevel;
    bool promotionLevel = false;        // one promotion tile above the last level
    int badges = 151;
    int daily = 0;
    int rewardDays = 0;
    int guessWordsPerLength = 0;        // how many the generator picks
    int minGuessWordsPerLength = 0;     // what the validator requires
    int minReminderWords = 0;
    std::vector<int> monthSublevels;    // 12 entries
    std::string date = "2023-08-17";
    std::uint64_t seed = 1;

    int levels() const { return static_cast<int>(sublevelsPerLevel.size()); }
    int sublevels() const { return static_cast<int>(childlevelsPerSublevel.size()); }
    int childlevels() const;
};

Profile fullProfile();
Profile fixtureProfile(int daily = 8);

const std::vector<Band>& levelBands();
const Band& dailyBand();
// The band of a childlevel id (the last band for ids past the curve).
const Band& bandOf(int childlevelId);
// The widest board that suits a letter count (3:3, 4:5, 5:7, 6:8, 7:10, 8:12).
int maxSideFor(int letters);
// Letters of daily puzzle k: 5, 6, 7 cycling, 8 on every 7th.
int dailyLetters(int puzzleId);

// The twelve colours with enough contrast against white for white letters.
const std::vector<struct Rgb>& palette();

// Builds the model; throws std::runtime_error when the sources cannot fill the profile.
Model generate(const Profile& profile, const Sources& sources);

// Zip archive of the particle files: the directory entry "particles/" only.
std::string particleArchive();

}  // namespace content
