// Parsing of the Debian inputs, the dictionary rules and the small helpers they rest on.
#include <gtest/gtest.h>

#include "content/Build.h"
#include "content/Sha256.h"
#include "content/Sources.h"
#include "content/Text.h"
#include "content/Zip.h"

namespace content {
namespace {

// Besides good words the input has a capital, an apostrophe, words of two and nine letters, an
// accented letter, a carriage return and an empty line. Results come out in capitals, and the
// carriage return does not cost ZEBRAS its place.
TEST(WordList, KeepsPlainLowerCaseWordsOfThreeToEightLetters) {
    auto words = parseWordList("cat\nCat\ndog's\nox\nabcdefghi\ncafé\nzebras\r\n\nabout\n");
    EXPECT_EQ(words, (std::set<std::string>{"ABOUT", "CAT", "ZEBRAS"}));
}

TEST(WordNetLine, ParsesHexCountsMarkersPointersAndTheGloss) {
    std::uint32_t offset = 0;
    // s is reused for all three lines, so parseDataLine must replace what an earlier line left in
    // it.
    Synset s;
    ASSERT_TRUE(parseDataLine("00123456 00 s 0a big(a) 0 large 1 g 0 h 0 i 0 j 0 k 0 l 0 m 0 n 0 002 @i 00000001 n 0000 "
                              "#p 00000002 n 0000 | above average in size; \"a big house\"; \"large plates\"  ",
                              offset, s));
    EXPECT_EQ(offset, 123456u);
    EXPECT_EQ(s.pos, 'a');
    // The word count is hexadecimal: 0a announces ten words, big to m.
    ASSERT_EQ(s.words.size(), 10u);
    EXPECT_EQ(s.words[0], "big");
    EXPECT_EQ(s.pointers.size(), 2u);
    // The definition stops before the first quoted example and drops the semicolon that led to it.
    EXPECT_EQ(s.definition, "above average in size");
    ASSERT_TRUE(parseDataLine("00000042 29 v 01 run 0 001 @ 00000001 v 0000 01 + 02 00 | move fast", offset, s));
    // The first line left two pointers in s, so zero also shows that they were cleared.
    EXPECT_EQ(s.pointers.size(), 0u);  // only @i, #p and ;u are kept
    EXPECT_EQ(s.definition, "move fast");
    EXPECT_FALSE(parseDataLine("  1 This software and database is being provided", offset, s));
}

TEST(Dictionary, InflectedFormsFindTheirBase) {
    const WordNet wn = loadWordNet(SourcePaths{}.wordnetDir);
    // Joins each base and its relation into one string, so a single lookup checks both.
    auto bases = [&](const char* w) {
        std::set<std::string> out;
        for (const auto& [base, relation] : morphy(wn, w)) out.insert(base + ":" + relation);
        return out;
    };
    EXPECT_TRUE(bases("CHURCHES").count("church:Plural"));
    EXPECT_TRUE(bases("FLIES").count("fly:Plural"));
    // Either relation will do here; what counts is that the base is man.
    EXPECT_TRUE(bases("MEN").count("man:Form") || bases("MEN").count("man:Plural"));
    EXPECT_TRUE(bases("RAN").count("run:Form"));
    auto dict = buildDictionary(wn, {"CHURCHES", "RAN", "XQZV", "CAT"});
    // A word with no base gets no entry at all, rather than an empty meaning.
    EXPECT_EQ(dict.count("XQZV"), 0u);
    // rfind at position 0 tests the start only, as the text after the prefix comes from the
    // WordNet data.
    EXPECT_EQ(dict.at("CHURCHES").meaning.rfind("Plural of church: ", 0), 0u);
    EXPECT_EQ(dict.at("RAN").meaning.rfind("Form of run: ", 0), 0u);
    EXPECT_GT(dict.at("CAT").familiarity, 0);
}

TEST(Dictionary, SourcesHoldWhatTheMiniGamesNeed) {
    const Sources& src = loadSources(SourcePaths{});
    // These are lower bounds, so the word lists may grow without breaking the test.
    EXPECT_GT(src.commonPool.size(), 10000u);
    EXPECT_GE(src.placesByKind.size(), 3u);
    EXPECT_GE(src.animals.size(), 150u);
    EXPECT_EQ(src.defined.count("SHIT"), 0u);
}

TEST(Text, DefinitionsAreCleanSentencesOfAtMost300Bytes) {
    EXPECT_EQ(formatDefinition("a  small\tdomesticated feline"), "A small domesticated feline.");
    std::string longGloss;
    // 80 times 5 bytes makes 400, enough to force a cut at the 300 byte limit.
    for (int k = 0; k < 80; ++k) longGloss += "word ";
    std::string d = formatDefinition(longGloss);
    EXPECT_LE(d.size(), 300u);
    EXPECT_EQ(d.back(), '.');
    // The cut must not leave a blank before the full stop.
    EXPECT_NE(d[d.size() - 2], ' ');
}

TEST(Text, BlocklistMatchesWholeWordsOnly) {
    EXPECT_TRUE(containsBlocked("what the Shit is that"));
    // Letters inside a longer word must not count as a match.
    EXPECT_FALSE(containsBlocked("a class of grasshoppers in Scunthorpe"));
}

TEST(Text, ColoursAndContrast) {
    EXPECT_EQ(colourText({192, 57, 43}), "192,57,43,");
    // Black on white is the largest ratio: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(contrast({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    // The second argument is the least length, so A and B alone are missing. The repeated A does
    // not list AB twice.
    EXPECT_EQ(subMultisets("AAB", 2), (std::vector<std::string>{"AA", "AAB", "AB"}));
}

TEST(Passphrase, MustBe39CapitalsTwelveDigitsAndPunctuation) {
    EXPECT_TRUE(validPassphrase("TEST-ONLY#LEXAVINE:000000111111/FIXTURE"));
    EXPECT_FALSE(validPassphrase("TEST-ONLY#LEXAVINE:000000111111/FIXTUR"));   // 38
    // One letter fewer keeps the length at 39, so only the digit count is wrong.
    EXPECT_FALSE(validPassphrase("TEST-ONLY#LEXAVINE:0000001111112/FIXTUR"));  // 13 digits
    EXPECT_FALSE(validPassphrase("test-only#lexavine:000000111111/fixture"));  // lower case
    EXPECT_FALSE(validPassphrase("TEST-ONLY'LEXAVINE:000000111111/FIXTURE"));  // quote
    EXPECT_FALSE(validPassphrase("TEST ONLY#LEXAVINE:000000111111/FIXTURE"));  // blank
}

TEST(Zip, DirectoryArchiveListsItsEntries) {
    std::vector<std::string> names;
    ASSERT_TRUE(zipEntryNames(zipOfDirectories({"particles/", "particles/a/"}), names));
    EXPECT_EQ(names, (std::vector<std::string>{"particles/", "particles/a/"}));
    // Has the signature of a zip end record, but at 14 bytes it is shorter than the 22 such a
    // record needs.
    EXPECT_FALSE(zipEntryNames("PK\x05\x06 too short", names));
}

TEST(Sha256, KnownVectors) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 1000 bytes are 15 full blocks of 64 and 40 more, so this covers hashing over several blocks.
    EXPECT_EQ(sha256Hex(std::string(1000, 'a')), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

}  // namespace
}  // namespace content
