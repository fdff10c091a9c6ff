#pragma once
// One quest and its rewards, as the quest service keeps them and the Quest table stores them.
#include <cstdint>
#include <string>
#include <vector>

// One reward of a quest: an _enumEconomyType and the amount.
struct _QuestReward {
    int32_t type = 0;
    int32_t amount = 0;
};

struct _QuestData {
    int32_t Id = 0;
    int32_t target = 0;
    int32_t progress = 0;
    int32_t iteration = 0;
    int32_t day = 0, month = 0, year = 0;
    bool changed = false;
    int32_t questtype = 0;
    int32_t actiontype = 0;
    std::string date;
    std::string lastdate;
    std::string name;
    std::vector<_QuestReward> rewards;
};
