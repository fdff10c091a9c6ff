/*
 * Parses a decimal integer from the start of a text in one pass. Both readers share scan:
 * ReadStoredNumber accepts a saturated value, while ReadStoredNumberInRange rejects it.
 */
#include "data/StoredNumber.h"

#include <limits>

namespace {

// The atoi reading of the text; `saturated` tells whether its digits went past the 32-bit limits.
int32_t scan(const char* text, std::size_t length, bool& saturated) {
    std::size_t i = 0;
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < length && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The negative limit is one larger: 2147483648 fits after a minus sign, but without one it
    // becomes 2147483647 and sets the flag.
    const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                   : std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    saturated = false;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Checking after each digit keeps value at or below limit, so the next multiplication by
        // 10 fits in 64 bits.
        if (value > limit) {
            value = limit;  // saturated: the remaining digits cannot bring it back
            saturated = true;
        }
    }
    return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

int32_t ReadStoredNumber(const char* text, std::size_t length) {
    bool saturated = false;
    return scan(text, length, saturated);
}

bool ReadStoredNumberInRange(const std::string& text, int32_t lowest, int32_t highest, int32_t& value) {
    bool saturated = false;
    const int32_t read = scan(text.data(), text.size(), saturated);
    // On failure value keeps its old content. Text without digits reads as 0 and passes if the
    // range contains 0.
    if (saturated || read < lowest || read > highest) return false;
    value = read;
    return true;
}
