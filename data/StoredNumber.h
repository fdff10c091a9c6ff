#pragma once
// Numbers inside stored texts read the way atoi reads them: leading white space, an optional sign, decimal
// digits up to the first other character; no digits give 0. Values beyond 32 bits saturate at the limits.
#include <cstdint>
#include <string>

int32_t ReadStoredNumber(const char* text, std::size_t length);
inline int32_t ReadStoredNumber(const std::string& text) { return ReadStoredNumber(text.data(), text.size()); }
// The same reading, true only when the digits fit in 32 bits and the value lies in lowest..highest (then in value).
bool ReadStoredNumberInRange(const std::string& text, int32_t lowest, int32_t highest, int32_t& value);
