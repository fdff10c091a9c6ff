#pragma once
#include <string>

namespace content {

// SHA-256 of the bytes, as 64 lower-case hex digits.
std::string sha256Hex(const std::string& bytes);

}  // namespace content
