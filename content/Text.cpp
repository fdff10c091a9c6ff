/*
 * ASCII text helpers that take and return plain strings, plus colour arithmetic. The letter
 * functions work on multisets: countLetters feeds formable, and sortedLetters gives anagrams one
 * common key that subMultisets also produces, so its results can be looked up in an index built
 * with sortedLetters. formatDefinition normalises a gloss to one bounded sentence.
 */
#include "content/Text.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace content {

std::string toUpper(std::string s) {
    for (char& c : s)
        if (isLower(c)) c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string toLower(std::string s) {
    for (char& c : s)
        if (isUpper(c)) c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Gives one part more than there are separators, empty parts included: "1,2,3," yields four parts
// and an empty string yields one.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t end = s.find(sep, pos);
        out.push_back(s.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) return out;
        pos = end + 1;
    }
}

std::string join(const std::vector<std::string>& parts, const std::string& sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

bool allUpper(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), isUpper);
}

LetterCounts countLetters(const std::string& upperWord) {
    LetterCounts n{};
    for (char c : upperWord)
        if (isUpper(c)) ++n[c - 'A'];
    return n;
}

// Counts matter, not just presence: LEVEL needs two L and two E. An empty word or one with other
// characters is not formable.
bool formable(const std::string& word, const std::string& letters) {
    if (!allUpper(word)) return false;
    LetterCounts have = countLetters(letters), need = countLetters(word);
    for (int k = 0; k < 26; ++k)
        if (need[k] > have[k]) return false;
    return true;
}

std::string sortedLetters(std::string s) {
    std::sort(s.begin(), s.end());
    return s;
}

// Each bit of mask selects one position of the sorted letters, so every subset comes out sorted,
// and the set drops repeats. AAB with minLength 2 gives AA, AAB and AB. The work doubles with each
// letter, and the shift needs fewer letters than unsigned has bits.
std::vector<std::string> subMultisets(const std::string& letters, std::size_t minLength) {
    const std::string sorted = sortedLetters(letters);
    std::set<std::string> out;
    const unsigned n = static_cast<unsigned>(sorted.size());
    for (unsigned mask = 1; mask < (1u << n); ++mask) {
        std::string sub;
        for (unsigned k = 0; k < n; ++k)
            if (mask & (1u << k)) sub += sorted[k];
        if (sub.size() >= minLength) out.insert(sub);
    }
    return {out.begin(), out.end()};
}

std::string colourText(const Rgb& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ",";
}

namespace {
// Undoes the sRGB gamma per channel and weighs the channels as WCAG defines it, giving 0 for black
// and 1 for white.
double luminance(const Rgb& c) {
    auto lin = [](int v) {
        double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
}  // namespace

// The lighter colour goes on top, so argument order does not matter. The range is 1 to 21: black
// on white is 1.05 / 0.05.
double contrast(const Rgb& a, const Rgb& b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

std::string formatDefinition(const std::string& gloss, std::size_t maxBytes) {
    std::string out;
    for (char c : gloss) {
        if (!isPrintable(c)) c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ';' || out.back() == ',')) out.pop_back();
    if (out.empty()) return out;
    if (isLower(out[0])) out[0] = static_cast<char>(out[0] - 'a' + 'A');
    if (out.back() != '.') out += '.';
    if (out.size() > maxBytes) {
        // Searching from maxBytes - 1 leaves one byte for the period. With maxBytes 10, "A small
        // furry animal." is cut at the blank at index 7 and becomes "A small.". Without a usable
        // blank the word itself is cut. maxBytes must be at least 1.
        std::size_t cut = out.rfind(' ', maxBytes - 1);
        out = out.substr(0, cut == std::string::npos || cut == 0 ? maxBytes - 1 : cut);
        while (!out.empty() && (out.back() == ' ' || out.back() == ',' || out.back() == ';')) out.pop_back();
        out += '.';
    }
    return out;
}

}  // namespace content
