#pragma once
// The file a screen capture for the share sheet goes to: the first of "WordMeaning0.png" to "WordMeaning99.png"
// in the writable directory that is free or holds a file that can be removed. Empty when none can be had.
#include <string>

std::string PickSharePicturePath();
