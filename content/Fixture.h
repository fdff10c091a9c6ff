#pragma once
// Test templates for the game's own tests: a small "fixture" profile (3 levels, 6 sublevels,
// 28 childlevels, 8 daily puzzles) made by the same generator, validator and writer as the packaged
// CDB.db, from the installed Debian word lists and WordNet.
//
//   std::string error;
//   ASSERT_TRUE(content::writeFixtureTemplate(dir + "/CDB.db", content::kTestPassphrase, &error)) << error;
//
// Tests never use the build's real passphrase.
#include <cstddef>
#include <string>

namespace content {

// 39 printable ASCII characters, valid for the cipher and different from any build passphrase.
inline constexpr char kTestPassphrase[] = "TEST-ONLY#LEXAVINE:000000111111/FIXTURE";
inline constexpr std::size_t kTestPassphraseLength = sizeof(kTestPassphrase) - 1;
static_assert(kTestPassphraseLength == 39, "the test passphrase has 39 bytes");

// Writes the fixture template (seed 1, `daily` daily puzzles) encrypted with the passphrase to path;
// the folder must exist. Returns false with a message in *error (when given) on any failure, and then
// leaves an earlier file at path untouched. Sources are loaded once per process (about a second).
bool writeFixtureTemplate(const std::string& path, const std::string& passphrase, std::string* error, int daily = 8);

}  // namespace content
