// Server JSON: strict parsing without recursion, the nesting limit, and the first of repeated member names.
#include <gtest/gtest.h>

#include <string>

#include "server/JsonParse.h"

namespace {

// For '{' each level opens as {"k": and so needs a value inside, which is 1 when inner is empty;
// an array may stay empty. Depth 2 gives {"k":{"k":1}} or [[]].
std::string nested(std::size_t depth, char open, char close, const std::string& inner = "") {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open == '{' ? std::string("{\"k\":") : std::string(1, open);
    text += inner.empty() ? (open == '{' ? "1" : "") : inner;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonParse, ReadsEveryKindOfValue) {
    const std::string text =
        R"({"s":"x\u00e9","i":-3,"u":18446744073709551615,"f":1.5,"b":true,"n":null,"a":[1,[2,{}]],"o":{"k":"v"}})";
    nlohmann::json document;
    ASSERT_TRUE(ParseJson(text, document));
    EXPECT_EQ(document, nlohmann::json::parse(text));
}

TEST(JsonParse, AcceptsNestingUpToTheLimitAndRefusesDeeper) {
    // In the last row the second "a" is a repeat whose value would be dropped, yet its nesting
    // still counts: the outer object plus kMaxJsonDepth arrays is one level too many.
    const struct {
        const char* what;
        std::string text;
        bool accepted;
    } cases[] = {
        {"arrays at the limit", nested(kMaxJsonDepth, '[', ']'), true},
        {"arrays one deeper", nested(kMaxJsonDepth + 1, '[', ']'), false},
        {"objects at the limit", nested(kMaxJsonDepth, '{', '}'), true},
        {"objects one deeper", nested(kMaxJsonDepth + 1, '{', '}'), false},
        {"a million open arrays", std::string(1000000, '['), false},
        {"a million balanced arrays", nested(1000000, '[', ']'), false},
        {"a deep value under a repeated name", R"({"a":1,"a":)" + nested(kMaxJsonDepth, '[', ']') + "}", false},
    };
    for (const auto& c : cases) {
        // Starts as a string, so a refusal that left the caller's document untouched would fail
        // the null check below.
        nlohmann::json document = "stale";
        EXPECT_EQ(ParseJson(c.text, document), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_TRUE(document.is_null()) << c.what;
        }
    }
}

TEST(JsonParse, KeepsTheFirstOfRepeatedMemberNames) {
    nlohmann::json document;
    // The repeated list holds an array and an object, so dropping a repeat means skipping its
    // whole subtree and still reading "last" after it.
    ASSERT_TRUE(ParseJson(R"({"word":"STONE","list":[1],"word":"TONES","list":[[2],{"x":[3]}],"last":"y"})", document));
    EXPECT_EQ(document, nlohmann::json::parse(R"({"word":"STONE","list":[1],"last":"y"})"));
    // Names are compared within one object only: the outer "a" is no repeat of the one inside "o".
    ASSERT_TRUE(ParseJson(R"({"o":{"a":"1","a":{"b":"2"}},"a":"3"})", document));
    EXPECT_EQ(document, nlohmann::json::parse(R"({"o":{"a":"1"},"a":"3"})"));
}

TEST(JsonParse, ReadsTheTextUpToItsFirstNulByte) {
    nlohmann::json document;
    // The length is explicit, 9 characters of object, the NUL and 7 of garbage, because a
    // std::string made from the bare literal would end at the NUL.
    ASSERT_TRUE(ParseJson(std::string("{\"a\":\"1\"}\0garbage", 17), document));
    EXPECT_EQ(document, nlohmann::json::parse(R"({"a":"1"})"));
}

TEST(JsonParse, RefusesMalformedText) {
    // The text that starts with a NUL counts as empty, and empty text is refused; the last one
    // holds a byte that is not valid UTF-8.
    const std::string cases[] = {"",          "not json",  R"({"a":1,})", "{} x", "/* note */ {}",
                                 R"({"a":"1)", "[1 2]",     R"({'a':1})", std::string("\0{}", 3),
                                 "\"\xff\""};
    for (const std::string& text : cases) {
        nlohmann::json document = "stale";
        EXPECT_FALSE(ParseJson(text, document)) << text;
        EXPECT_TRUE(document.is_null()) << text;
    }
}

}  // namespace
