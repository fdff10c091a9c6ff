#pragma once
// JSON of the server: every text that arrives from it (answers, stored command data) is parsed here.
// RapidJSON's own checks stay on in every build: a value read with the wrong type stops the program rather than
// reading garbage, so every reader type-tests first.
#include <cstddef>
#include <string>

#ifndef RAPIDJSON_ASSERT
namespace serverjson {
[[noreturn]] void AssertFailed(const char* condition, const char* file, int line);
}
#define RAPIDJSON_ASSERT(x) ((x) ? static_cast<void>(0) : ::serverjson::AssertFailed(#x, __FILE__, __LINE__))
#endif
#include <rapidjson/document.h>

namespace serverjson {

// Arrays and objects nested deeper than this make a text invalid (the root is level 1).
constexpr unsigned kMaxNesting = 256;

// Parses the text up to its first zero byte (all of it when it has none), without recursion, copying strings
// into the document. False, with a null document, for invalid JSON or too deep a nesting.
bool Parse(const char* text, std::size_t length, rapidjson::Document& document);
inline bool Parse(const std::string& text, rapidjson::Document& document) {
    return Parse(text.data(), text.size(), document);
}

// The value as compact JSON text (no blanks between tokens); a number JSON cannot hold (infinite, not a number) is
// written as null.
std::string Write(const rapidjson::Value& value);

// The member of that exact name (the first of several), or null when the value is no object or lacks it.
const rapidjson::Value* Member(const rapidjson::Value& object, const char* name);
// The member's text when it is a string.
bool StringMember(const rapidjson::Value& object, const char* name, std::string& text);

}  // namespace serverjson
