#pragma once
// What the desktop program reads of the resources tree and of the player's folder before the game starts, so that
// a damaged file stops the start with one line naming it instead of a game without tables or pictures. Each check
// only reads: nothing is written anywhere. The messages are for stderr, after "lexavine: ".
#include <string>

#include "engine/base/Types.h"

namespace lexavine_app {

// The database template the game copies on a first start (found where the game looks for it, the layout class's
// search paths first) opens with the build's key and holds every table the game reads. A file cut short, of
// another key or of random bytes does not open.
bool checkTemplate(const std::string& root, const engine::Size& frame, std::string& error);

// Every sprite sheet the layout class of the frame loads reads whole: its plist parses and names its frames, and
// its picture is a PNG whose header gives the size the plist names and whose chunks run to the end mark. The
// pixels are not decoded.
bool checkSheets(const std::string& root, const engine::Size& frame, std::string& error);

// The player's file in the writable folder, when there is one, can be opened for writing (it is not changed).
bool checkPlayerFile(const std::string& writable, std::string& error);

}  // namespace lexavine_app
