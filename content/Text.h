#pragma once
// Small ASCII-only text helpers shared by the generator and the validator (no locale).
#include <array>
#include <string>
#include <vector>

namespace content {

inline bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool isLower(char c) { return c >= 'a' && c <= 'z'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isPrintable(char c) { return c >= 0x20 && c <= 0x7E; }

std::string toUpper(std::string s);
std::string toLower(std::string s);
std::vector<std::string> split(const std::string& s, char sep);
std::string join(const std::vector<std::string>& parts, const std::string& sep);
bool allUpper(const std::string& s);

using LetterCounts = std::array<int, 26>;
LetterCounts countLetters(const std::string& upperWord);
// True when every letter of word occurs in letters at least as often.
bool formable(const std::string& word, const std::string& letters);
std::string sortedLetters(std::string s);
// Every distinct sorted sub-multiset of the letters with at least minLength letters.
std::vector<std::string> subMultisets(const std::string& letters, std::size_t minLength);

struct Rgb {
    int r, g, b;
};
std::string colourText(const Rgb& c);  // "r,g,b,"
double contrast(const Rgb& a, const Rgb& b);  // WCAG 2 ratio

// Printable ASCII, single blanks, first letter upper-cased, ending in ".", at most maxBytes (cut at a word).
std::string formatDefinition(const std::string& gloss, std::size_t maxBytes = 300);

}  // namespace content
