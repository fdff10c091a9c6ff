#pragma once
// Data of the first-launch screen.
#include <string>

class FTUELaunchModel {
public:
    // The current month's background picture; the argument is not used.
    std::string getCurrentSublevelBGImage(int& particleSet);
    // The current level's name and picture ("Level 1" / "Cart_small.png" when the level cannot be read).
    int getLevelNameImageData(std::string& name, std::string& image);
};
