/*
 * Checks the property list parser and the conversions of the Value type it fills. Most tests parse
 * text held in memory and walk the resulting maps and arrays, while one builds Value objects
 * directly to test conversions between types. Refused input has to give a null value and an error
 * text. The fixture tests at the end load files instead, so path lookup, parsing and logging are
 * tested together.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "tests/engine/io/IoTestSupport.h"

namespace engine::testio {
namespace {

// A sprite sheet description with blanks in the frame name and the texture name. Rectangles and
// sizes are plain strings here, so the parser hands them on unparsed.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
  <dict>
    <key>frames</key>
    <dict>
      <key>btn play.png</key>
      <dict>
        <key>frame</key><string>{{2,4},{120,60}}</string>
        <key>offset</key><string>{0,0}</string>
        <key>rotated</key><true/>
        <key>sourceColorRect</key><string>{{0,0},{120,60}}</string>
        <key>sourceSize</key><string>{120,60}</string>
      </dict>
      <key>star.png</key>
      <dict>
        <key>frame</key><string>{{124,4},{32,32}}</string>
        <key>rotated</key><false/>
      </dict>
    </dict>
    <key>metadata</key>
    <dict>
      <key>format</key><integer>2</integer>
      <key>size</key><string>{256,128}</string>
      <key>textureFileName</key><string>ui sheet.png</string>
    </dict>
  </dict>
</plist>
)";

// Mixes number styles on purpose: integer and real elements, and startColorAlpha as a string. The
// base64 data is broken over two indented lines, so it decodes correctly only if white space
// between the characters is skipped.
const char* kParticle = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>maxParticles</key><integer>120</integer>
  <key>duration</key><real>-1</real>
  <key>emitterType</key><real>0</real>
  <key>particleLifespan</key><real>0.75</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorAlpha</key><string>0.5</string>
  <key>gravityx</key><real>0</real>
  <key>gravityy</key><real>-150.5</real>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string>spark.png</string>
  <key>textureImageData</key><data>
    SGVs
    bG8=
  </data>
</dict>
</plist>
)";

// Parses text that is expected to be valid. It uses EXPECT because ASSERT cannot be used in a
// function that returns a value, so a failed parse is reported and the caller still gets v.
Value parse(const std::string& text) {
    Value v;
    std::string error;
    EXPECT_TRUE(parsePlist(text.data(), text.size(), v, &error)) << error;
    return v;
}

TEST(Plist, ReadsAFormatTwoSheet) {
    Value v = parse(kSheet);
    ASSERT_EQ(v.getType(), Value::Type::Map);
    const ValueMap& frames = v.asValueMap().at("frames").asValueMap();
    ASSERT_EQ(frames.size(), 2u);
    const ValueMap& play = frames.at("btn play.png").asValueMap();
    EXPECT_EQ(play.at("frame").asString(), "{{2,4},{120,60}}");
    EXPECT_EQ(play.at("sourceSize").asString(), "{120,60}");
    EXPECT_TRUE(play.at("rotated").asBool());
    EXPECT_FALSE(frames.at("star.png").asValueMap().at("rotated").asBool());
    const ValueMap& meta = v.asValueMap().at("metadata").asValueMap();
    // The type is checked besides the number, because a string "2" would also answer 2 to asInt.
    EXPECT_EQ(meta.at("format").getType(), Value::Type::Integer);
    EXPECT_EQ(meta.at("format").asInt(), 2);
    EXPECT_EQ(meta.at("textureFileName").asString(), "ui sheet.png");
}

TEST(Plist, ReadsAParticleDescription) {
    Value v = parse(kParticle);
    const ValueMap& m = v.asValueMap();
    // An integer element can be read as a float. The fractions in this test, such as 0.75 and
    // -150.5, are exact in binary, so plain equality is enough.
    EXPECT_EQ(m.at("maxParticles").asFloat(), 120.f);
    EXPECT_EQ(m.at("duration").asFloat(), -1.f);
    EXPECT_EQ(m.at("particleLifespan").asDouble(), 0.75);
    EXPECT_EQ(m.at("gravityy").asFloat(), -150.5f);
    EXPECT_EQ(m.at("startColorAlpha").asFloat(), 0.5f);  // numbers written as text still read as numbers
    EXPECT_EQ(m.at("blendFuncDestination").asInt(), 1);
    EXPECT_EQ(m.at("textureFileName").asString(), "spark.png");
    EXPECT_EQ(m.at("textureImageData").getType(), Value::Type::Data);
    EXPECT_EQ(m.at("textureImageData").asData().toString(), "Hello");
    // A key absent from the file is absent from the map; the parser fills in no defaults.
    EXPECT_EQ(m.count("emissionRate"), 0u);
}

// One array holds a sample of each kind, and the index in the checks below is the position in the
// text.
TEST(Plist, ReadsEveryValueType) {
    Value v = parse(R"(<plist><array>
        <string>a &amp; b &lt;c&gt;</string>
        <string> </string>
        <string/>
        <string><![CDATA[<raw>]]></string>
        <integer>-42</integer>
        <integer>9000000000</integer>
        <real>2.5e3</real>
        <true/>
        <false/>
        <date>2024-02-29T12:30:00Z</date>
        <data></data>
        <array><integer>1</integer><dict/></array>
        <!-- a comment -->
        <dict><key>k</key><string>first</string><key>k</key><string>second</string></dict>
      </array></plist>)");
    const ValueVector& a = v.asValueVector();
    // The comment between the last two elements does not count, which leaves 13 and keeps the dict
    // at index 12.
    ASSERT_EQ(a.size(), 13u);
    EXPECT_EQ(a[0].asString(), "a & b <c>");
    // A string made only of white space keeps it, although white space between elements is
    // ignored.
    EXPECT_EQ(a[1].asString(), " ");
    // Compared as a Value, so that an empty element has to be an empty string and not null, which
    // asString would not tell apart.
    EXPECT_EQ(a[2], Value(""));
    EXPECT_EQ(a[3].asString(), "<raw>");
    EXPECT_EQ(a[4].asInt(), -42);
    // Above 2147483647, so the parser has to keep integers in more than 32 bits.
    EXPECT_EQ(a[5].asInt64(), 9000000000LL);
    EXPECT_EQ(a[6].asDouble(), 2500.0);
    EXPECT_EQ(a[7], Value(true));
    EXPECT_EQ(a[8], Value(false));
    EXPECT_EQ(a[9].getType(), Value::Type::Date);
    // Seconds since 1970 in UTC: 1709164800 for the start of 29 February 2024 plus 45000 for
    // 12:30.
    EXPECT_EQ(a[9].asDouble(), 1709209800.0);
    EXPECT_EQ(a[9].asString(), "2024-02-29T12:30:00Z");
    // Empty data keeps its type, although the bytes it holds count as null.
    EXPECT_EQ(a[10].getType(), Value::Type::Data);
    EXPECT_TRUE(a[10].asData().isNull());
    EXPECT_EQ(a[11], Value(ValueVector{Value(1), Value(ValueMap{})}));
    EXPECT_EQ(a[12].asValueMap().at("k").asString(), "first");  // a repeated key keeps its first value
}

TEST(Plist, ScalarConversions) {
    // Conversions never fail; what does not fit gives 0, false or an empty string. Fractions are
    // cut towards zero, so -2.75 gives -2, and 1e300 stops at the largest int. Text is read as a
    // number with blanks around it ignored, yet asString returns it unchanged. The text "true" is
    // true as a bool but 0 as a number.
    struct Case {
        Value v;
        bool b;
        int i;
        double d;
        std::string s;
    } cases[] = {
        {Value(true), true, 1, 1, "true"},
        {Value(0), false, 0, 0, "0"},
        {Value(-7), true, -7, -7, "-7"},
        {Value(2.75), true, 2, 2.75, "2.75"},
        {Value(-2.75), true, -2, -2.75, "-2.75"},
        {Value("12"), true, 12, 12, "12"},
        {Value(" 3.5 "), true, 3, 3.5, " 3.5 "},
        {Value("0"), false, 0, 0, "0"},
        {Value("true"), true, 0, 0, "true"},
        {Value("abc"), false, 0, 0, "abc"},
        {Value(1e300), true, 2147483647, 1e300, "1e+300"},
        {Value(), false, 0, 0, ""},
        {Value(ValueMap{{"a", Value(1)}}), false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.asBool(), c.b) << c.s;
        EXPECT_EQ(c.v.asInt(), c.i) << c.s;
        EXPECT_EQ(c.v.asDouble(), c.d) << c.s;
        EXPECT_EQ(c.v.asString(), c.s);
    }
    // Asking for the wrong container gives an empty one, even from a map that has entries.
    EXPECT_TRUE(Value(ValueMap{{"a", Value(1)}}).asValueVector().empty());
    EXPECT_TRUE(Value(1).asValueMap().empty());
}

TEST(Plist, MalformedInputIsRefused) {
    // The 300 arrays are properly closed, so the nesting depth is the only ground for refusing
    // this text.
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<array>";
    for (int i = 0; i < 300; ++i) deep += "</array>";
    // Some of these are broken XML, but many are well formed and break only the plist rules: no
    // plist root, no value or two values in it, a key without a value, text between keys, a month
    // 13 or an unknown element.
    const std::string cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>unclosed</dict></plist>",
        "<dict><key>a</key><integer>1</integer></dict>",
        "<plist></plist>",
        "<plist><dict/><dict/></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><key>a</key><key>b</key></dict></plist>",
        "<plist><dict><string>no key</string><string>v</string></dict></plist>",
        "<plist><dict>text<key>a</key><true/></dict></plist>",
        "<plist><integer>12abc</integer></plist>",
        "<plist><integer></integer></plist>",
        "<plist><real>x</real></plist>",
        "<plist><date>2024-13-01T00:00:00Z</date></plist>",
        "<plist><date>yesterday</date></plist>",
        "<plist><data>@@@@</data></plist>",
        "<plist><true>yes</true></plist>",
        "<plist><string><b/></string></plist>",
        "<plist><set/></plist>",
        "<plist>" + deep + "</plist>",
    };
    for (const auto& text : cases) {
        // Starts as a non-null value, so the isNull check proves that a failed parse clears the
        // output.
        Value v(1);
        std::string error;
        EXPECT_FALSE(parsePlist(text.data(), text.size(), v, &error)) << text;
        EXPECT_TRUE(v.isNull()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

class PlistFileTest : public ScratchTest {};

TEST_F(PlistFileTest, LoadsThroughTheSearchPaths) {
    put("res/hd/sheets/ui.plist", kSheet);
    // The name has a directory part of its own, which is joined to the search path: res/ + hd/ +
    // sheets/ui.plist.
    files()->setSearchPaths({"hd"});
    ValueMap m = files()->getValueMapFromFile("sheets/ui.plist");
    EXPECT_EQ(m.at("metadata").asValueMap().at("format").asInt(), 2);
    // Lies in the root and not in hd, so it is found by the last step of the lookup.
    put("res/list.plist", "<plist><array><integer>1</integer><integer>2</integer></array></plist>");
    EXPECT_EQ(files()->getValueVectorFromFile("list.plist"), (ValueVector{Value(1), Value(2)}));
}

TEST_F(PlistFileTest, AFaultyFileGivesNothingAndOneLogLine) {
    put("res/broken.plist", "<plist><dict><key>a</key></dict></plist>");
    // Valid as a plist, but its top value is an array, so asking for a map is a failure that has
    // to be logged.
    put("res/list.plist", "<plist><array/></plist>");
    const std::string names[] = {"broken.plist", "missing.plist", "list.plist"};
    for (const auto& name : names) {
        Log::Capture capture;
        EXPECT_TRUE(files()->getValueMapFromFile(name).empty()) << name;
        // One entry in total, so a missing file must not be reported once by the reader and again
        // by the parser.
        ASSERT_EQ(capture.entries().size(), 1u) << name;
        EXPECT_EQ(capture.count(name), 1u) << capture.entries()[0].text;
    }
}

}  // namespace
}  // namespace engine::testio
