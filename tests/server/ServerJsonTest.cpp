// The server's JSON: what a text parses to (kinds of numbers, strings, nesting) and the compact text written back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "server/ServerJson.h"

namespace {

// The innermost pair is empty and counts as a level, so arrays(3) is [[[]]] and a depth of 0 gives
// an empty text.
std::string arrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The loop opens depth - 1 objects and the innermost {} is the last level: objects(3) is
// {"a":{"a":{}}}. The depth must be at least 1, because with 0 the unsigned depth - 1 wraps to the
// largest size_t and building the string throws.
std::string objects(size_t depth) {
    std::string text;
    for (size_t i = 1; i < depth; ++i) text += R"({"a":)";
    text += "{}";
    return text + std::string(depth - 1, '}');
}

// The text is a std::string and not a C string because some cases hold a zero byte, which must
// reach the parser together with what follows it.
struct TextCase {
    const char* name;
    std::string text;
    bool valid;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failure would show the raw
// bytes of the struct instead of the case's name.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class ParseTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ParseTest, AcceptsOnlyWholeTextsWithinTheNestingLimit) {
    const TextCase& c = GetParam();
    rapidjson::Document document;
    // A new Document is already null, so the null check below would prove nothing for a refused
    // text unless the document held a value first.
    ASSERT_TRUE(serverjson::Parse(R"({"held":1})", document));
    EXPECT_EQ(serverjson::Parse(c.text, document), c.valid);
    if (!c.valid) {
        EXPECT_TRUE(document.IsNull());  // nothing of the earlier or the refused text stays
    }
}

// The limit is 256 open levels, the innermost included. In SiblingsDoNotAddUp the outer array and
// one inner run make 1 + 255 = 256, and the second run starts again from 1; a count that did not
// fall at each closing bracket would refuse it. The 100000-level texts are deep enough to endanger
// the stack of a parser that recursed without a limit. The explicit lengths 3 and 7 keep the zero
// bytes, at which a plain literal would end.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTest,
    ::testing::Values(TextCase{"ArraysToTheLimit", arrays(256), true},
                      TextCase{"ArraysBeyondTheLimit", arrays(257), false},
                      TextCase{"ObjectsToTheLimit", objects(256), true},
                      TextCase{"ObjectsBeyondTheLimit", objects(257), false},
                      TextCase{"FarTooDeepUnclosed", std::string(100000, '['), false},
                      TextCase{"FarTooDeepClosed", arrays(100000), false},
                      TextCase{"SiblingsDoNotAddUp", "[" + arrays(255) + "," + arrays(255) + "]", true},
                      TextCase{"BlanksAround", " \t\r\n{\"a\" : [ 1 , 2 ] }\n", true},
                      TextCase{"ScalarRoot", "7", true},
                      TextCase{"Empty", "", false},
                      TextCase{"OnlyBlanks", "  \n", false},
                      TextCase{"ZeroByteFirst", std::string("\0{}", 3), false},
                      TextCase{"ZeroByteCutsTheText", std::string("{\"a\":\0}", 7), false},
                      TextCase{"TwoValues", "{} {}", false},
                      TextCase{"TrailingComma", "[1,]", false},
                      TextCase{"Comment", "{}/**/", false},
                      TextCase{"ByteOrderMark", "\xEF\xBB\xBF{}", false},
                      TextCase{"LeadingZero", "01", false},
                      TextCase{"NumberTooBig", "1e400", false},
                      TextCase{"RawControlCharacter", "\"a\tb\"", false},
                      TextCase{"LoneSurrogate", R"("\ud800")", false},
                      TextCase{"MalformedUtf8", "\"\xC3\"", false},
                      TextCase{"UnquotedName", "{a:1}", false}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// The flags are not exclusive: an integer answers true for each type whose range holds it, so 0
// sets all four integer flags.
struct NumberCase {
    const char* name;
    const char* text;
    bool isInt, isUint, isInt64, isUint64, isDouble;
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

class NumberKindTest : public ::testing::TestWithParam<NumberCase> {};

// Readers pick the getter by these tests, so each number must answer every one of them as it always did.
TEST_P(NumberKindTest, AnswersEveryTypeTest) {
    const NumberCase& c = GetParam();
    rapidjson::Document document;
    ASSERT_TRUE(serverjson::Parse(std::string("[") + c.text + "]", document));
    const rapidjson::Value& number = document[0];
    EXPECT_EQ(number.IsInt(), c.isInt);
    EXPECT_EQ(number.IsUint(), c.isUint);
    EXPECT_EQ(number.IsInt64(), c.isInt64);
    EXPECT_EQ(number.IsUint64(), c.isUint64);
    EXPECT_EQ(number.IsDouble(), c.isDouble);
}

// The cases sit on both sides of each range's edge. 2147483648 no longer fits an int but still
// fits a uint, and 4294967296 fits only the 64-bit types. One step outside the 64-bit ranges, a
// number turns into a double instead of being refused. A fraction or an exponent makes a double
// even of a whole value, as with 1.0 and 1e2, while -0 stays an integer.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberKindTest,
    ::testing::Values(NumberCase{"Zero", "0", true, true, true, true, false},
                      NumberCase{"MinusZero", "-0", true, true, true, true, false},
                      NumberCase{"MinusOne", "-1", true, false, true, false, false},
                      NumberCase{"IntMax", "2147483647", true, true, true, true, false},
                      NumberCase{"IntMaxPlusOne", "2147483648", false, true, true, true, false},
                      NumberCase{"IntMin", "-2147483648", true, false, true, false, false},
                      NumberCase{"IntMinMinusOne", "-2147483649", false, false, true, false, false},
                      NumberCase{"UintMaxPlusOne", "4294967296", false, false, true, true, false},
                      NumberCase{"Int64MaxPlusOne", "9223372036854775808", false, false, false, true, false},
                      NumberCase{"Int64Min", "-9223372036854775808", false, false, true, false, false},
                      NumberCase{"BelowInt64", "-9223372036854775809", false, false, false, false, true},
                      NumberCase{"Uint64Max", "18446744073709551615", false, false, false, true, false},
                      NumberCase{"AboveUint64", "18446744073709551616", false, false, false, false, true},
                      NumberCase{"WholeWithFraction", "1.0", false, false, false, false, true},
                      NumberCase{"Exponent", "1e2", false, false, false, false, true}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

// A double has 53 bits of precision, so 18446744073709551615 passed through one would come back as
// 18446744073709551616.
TEST(ServerJsonTest, BigIntegersKeepEveryDigit) {
    rapidjson::Document document;
    ASSERT_TRUE(serverjson::Parse("[-9223372036854775808,18446744073709551615]", document));
    EXPECT_EQ(document[0].GetInt64(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(document[1].GetUint64(), std::numeric_limits<uint64_t>::max());
}

TEST(ServerJsonTest, StringsAreDecodedWithTheirLength) {
    rapidjson::Document document;
    // In a raw literal the escapes reach the parser undecoded. The surrogate pair d83d de00 stands
    // for one character, U+1F600, and must become the four bytes F0 9F 98 80 rather than two
    // separate sequences.
    ASSERT_TRUE(serverjson::Parse(R"({"a\u0000b":"x\u0000y","e":"\u00e9\ud83d\ude00\/\"\\\n"})", document));
    std::string text;
    EXPECT_TRUE(serverjson::StringMember(document, "e", text));
    EXPECT_EQ(text, "\xC3\xA9\xF0\x9F\x98\x80/\"\\\n");
    ASSERT_EQ(document.MemberCount(), 2u);
    const auto& member = *document.MemberBegin();
    // Name and value are compared by their stored length, since reading them as C strings would
    // stop at the zero byte and see only "a" and "x".
    EXPECT_EQ(std::string(member.name.GetString(), member.name.GetStringLength()), std::string("a\0b", 3));
    EXPECT_EQ(std::string(member.value.GetString(), member.value.GetStringLength()), std::string("x\0y", 3));
}

TEST(ServerJsonTest, EveryMemberOfOneNameIsKeptAndTheFirstIsFound) {
    rapidjson::Document document;
    ASSERT_TRUE(serverjson::Parse(R"({"a":"1","b":2,"a":"3"})", document));
    EXPECT_EQ(document.MemberCount(), 3u);
    std::string text;
    EXPECT_TRUE(serverjson::StringMember(document, "a", text));
    EXPECT_EQ(text, "1");
    EXPECT_FALSE(serverjson::StringMember(document, "b", text));  // not a string
    EXPECT_EQ(serverjson::Member(document, "c"), nullptr);
    EXPECT_EQ(serverjson::Member(document["b"], "a"), nullptr);  // not an object
    // Writing walks the members in their order and keeps both of the same name, so even the one
    // that a lookup never returns survives a round trip.
    EXPECT_EQ(serverjson::Write(document), R"({"a":"1","b":2,"a":"3"})");
}

// The two texts differ where writing normalises: blanks go, and some escapes and numbers get
// another spelling.
struct WriteCase {
    const char* name;
    std::string text, written;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class WriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteTest, WritesCompactTextThatReadsBackTheSame) {
    const WriteCase& c = GetParam();
    rapidjson::Document document;
    ASSERT_TRUE(serverjson::Parse(c.text, document));
    const std::string written = serverjson::Write(document);
    EXPECT_EQ(written, c.written);
    rapidjson::Document again;
    ASSERT_TRUE(serverjson::Parse(written, again));
    // This comparison is by value, and -0.0 equals 0.0 in it, so a lost sign would show only in
    // the comparison of the texts above.
    EXPECT_TRUE(again == document);
}

// A double keeps a fraction or an exponent so that it reads back as a double: 1e5 becomes
// 100000.0, not 100000. Small values change form between 1e-5, written 0.00001, and 1e-7.
// 18446744073709551616 is written with 17 significant digits, padded with zeros, which still read
// back as the same double. The slash loses its escape, hex digits come out in upper case, and
// non-ASCII characters and 0x7F are written as raw bytes.
INSTANTIATE_TEST_SUITE_P(
    Values, WriteTest,
    ::testing::Values(WriteCase{"Scalars", " [ null , true , false , \"\" ] ", R"([null,true,false,""])"},
                      WriteCase{"EmptyContainers", R"({ "a" : [ ] , "b" : { } })", R"({"a":[],"b":{}})"},
                      WriteCase{"Nested", R"([1,[2,[3,{"x":[4]}]],5])", R"([1,[2,[3,{"x":[4]}]],5])"},
                      WriteCase{"Integers", "[-2147483649,4294967296,-9223372036854775808,18446744073709551615]",
                                "[-2147483649,4294967296,-9223372036854775808,18446744073709551615]"},
                      WriteCase{"Doubles", "[1.0,-0.0,0.1,1e30,1E-7,1e-5,1e5,3.141592653589793,5e-324]",
                                "[1.0,-0.0,0.1,1e30,1e-7,0.00001,100000.0,3.141592653589793,5e-324]"},
                      WriteCase{"BeyondUint64", "18446744073709551616", "18446744073709553000.0"},
                      WriteCase{"Escapes", R"("\"\\\/\b\f\n\r\t\u0001\u001f\u0000")",
                                R"("\"\\/\b\f\n\r\t\u0001\u001F\u0000")"},
                      WriteCase{"NonAscii", R"("\u00e9\ud83d\ude00)" "\xE2\x82\xAC\x7F\"",
                                "\"\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC\x7F\""},
                      WriteCase{"Names", R"({"a\nb":1,"\u00e9":{"":2}})", "{\"a\\nb\":1,\"\xC3\xA9\":{\"\":2}}"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// The parser stops at 256 levels, so such a value can only be built by hand. The document is the
// first level and the loop adds 99999 more.
TEST(ServerJsonTest, WritesAValueNestedFarDeeperThanAnyParsedOne) {
    rapidjson::Document document;
    rapidjson::Value* inner = &document.SetArray();
    const size_t depth = 100000;
    for (size_t i = 1; i < depth; ++i) {
        inner->PushBack(rapidjson::Value(rapidjson::kArrayType), document.GetAllocator());
        // PushBack moves the temporary into the array, so the next level must be reached through
        // the stored element. The pointer stays good because its parent gets no second element
        // that could move the storage.
        inner = &(*inner)[0];
    }
    EXPECT_EQ(serverjson::Write(document), arrays(depth));
}

// Infinity and NaN cannot come from a parsed text, where 1e400 is refused, but code can put them
// into a value. The 2.5 at the end shows that writing goes on after them.
TEST(ServerJsonTest, NumbersWithoutJsonTextAreWrittenAsNull) {
    rapidjson::Document document;
    document.SetArray();
    document.PushBack(std::numeric_limits<double>::infinity(), document.GetAllocator());
    document.PushBack(std::nan(""), document.GetAllocator());
    document.PushBack(2.5, document.GetAllocator());
    EXPECT_EQ(serverjson::Write(document), "[null,null,2.5]");
}

}  // namespace
