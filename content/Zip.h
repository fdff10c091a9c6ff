#pragma once
// Minimal zip support: a deterministic archive of stored entries, and the entry names of an archive.
#include <string>
#include <vector>

namespace content {

// An archive of empty directory entries (names end in "/"), with the fixed 1980-01-01 time stamp.
std::string zipOfDirectories(const std::vector<std::string>& names);
// The entry names of the central directory; false when the bytes are not a well-formed zip.
bool zipEntryNames(const std::string& bytes, std::vector<std::string>& names);

}  // namespace content
