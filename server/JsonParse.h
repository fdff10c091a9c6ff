#pragma once
// JSON texts from the server. The parser works without recursion, so nesting never grows the call stack, and
// refuses texts nested deeper than a fixed limit before it builds them.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

// The deepest nesting of arrays and objects a text may have (the root counts as level 1).
constexpr std::size_t kMaxJsonDepth = 64;

// Parses `text` up to its first NUL byte (all of it when it has none) as strict JSON into `document`. Of members
// with the same name, the first is kept.
// False, with a null document, for malformed text or text nested deeper than kMaxJsonDepth. Never throws.
bool ParseJson(const std::string& text, nlohmann::json& document);
