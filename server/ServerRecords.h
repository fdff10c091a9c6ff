#pragma once
// Records read from server answers and handed to the store.
#include <cstdint>
#include <string>

// One childlevel's progress restored from a server answer.
struct _SublevelDBData {
    int32_t sublevelId = 0;
    int32_t childlevelId = 0;
    int32_t hintsUsed = 0;
    int32_t arrowsUsed = 0;
    int32_t bombsUsed = 0;
    int32_t rocketsUsed = 0;
    int32_t coinsUsed = 0;
    int32_t pointsWon = 0;
    int32_t starsWon = 0;
    int32_t started = 0;
    int32_t completed = 0;
};

// One server command, per player or for all players, as read from a row or from an answer.
struct _UserGlobalCommand {
    int32_t status = 0;
    int32_t cmdType = 0;
    int32_t cmdId = 0;
    int32_t quantity = 0;
    std::string reason;
    std::string executeon;
    bool flag = false;
    std::string data;
};

// Replacement words of one sublevel, carried by a server-wide command.
struct _SublevelGameData {
    std::string level;
    std::string sublevel;
    std::string word;
    std::string listofwords;
    int32_t numofrows = 0;
    int32_t numofcols = 0;
    int32_t numberofwords = 0;
};
