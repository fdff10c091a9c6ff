/*
 * Reads property-list XML into Value trees and converts scalar Values between types. parsePlist
 * lets pugixml build the document, checks its root, and hands the single value to PlistReader,
 * which descends through dicts and arrays. Each level fills a local container and passes it up
 * only when complete, so the first fault ends the read and leaves the caller with an empty Value.
 * The getters do not fail on a type mismatch: they convert where they can and otherwise return
 * false, zero, an empty string or a shared empty object.
 */
#include "engine/base/Value.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace engine {

namespace {

// Surrounding blanks and a leading '+' are accepted around numbers in text.
std::string_view trimNumber(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // std::from_chars accepts a leading minus but no plus, so " +42 " has to be cut down to "42"
    // first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return s;
}

bool parseInt64(std::string_view s, int64_t& out) {
    s = trimNumber(s);
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The number must use up the whole text: "12px" stops at the p and is refused. A value too
    // large for int64_t is refused too, through r.ec.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool parseDouble(std::string_view s, double& out) {
    s = trimNumber(s);
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

int64_t clampToInt64(double d) {
    if (std::isnan(d)) return 0;
    // The literal rounds to 2^63, one above the largest int64_t, which a double cannot hold
    // exactly. Casting a double outside the range is undefined, so both ends are caught before the
    // cast.
    if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

std::string formatDouble(double d) {
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 gives "0.1". That fits well within 64 characters.
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

std::string formatDate(double seconds) {
    // Rounding down, not towards zero, keeps times before 1970 in the right second: -0.5 becomes
    // -1, which is 1969-12-31T23:59:59Z.
    time_t t = static_cast<time_t>(std::floor(seconds));
    struct tm tm {};
    gmtime_r(&t, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

bool parseDate(const std::string& text, double& out) {
    struct tm tm {};
    char z = 0;
    int n = 0;
    // %n stores how many characters were read and is not counted in the result, so seven fields
    // are expected. Comparing n with the text's size refuses anything after the Z except blanks.
    if (std::sscanf(text.c_str(), " %4d-%2d-%2dT%2d:%2d:%2d%c %n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &z, &n) != 7 ||
        z != 'Z' || static_cast<std::size_t>(n) != text.size())
        return false;
    if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 60)
        return false;
    // struct tm counts years from 1900 and months from 0. timegm reads the fields as UTC, so the
    // machine's time zone has no effect.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    out = static_cast<double>(timegm(&tm));
    return true;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Whitespace is ignored; padding may be left out.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int d = base64Digit(c);
        if (d < 0 || padding) return false;
        // Each digit adds six bits, and a byte is taken from the top once eight are waiting. For
        // "TWE=" the digits 19 and 22 yield 77 with four bits left, then 4 yields 97 with two
        // left: the bytes of "Ma". Older bits stay in acc, and the mask hides them.
        acc = (acc << 6) | static_cast<uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((acc >> bits) & 0xFF));
        }
    }
    return bits < 6;  // a single dangling digit cannot come from any byte sequence
}

// Text of an element: its character data and CDATA sections joined; any child element is a fault.
bool elementText(const pugi::xml_node& node, std::string& text) {
    for (const auto& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            return false;
    }
    return true;
}

bool isBlank(const char* s) {
    for (; *s; ++s)
        if (!std::isspace(static_cast<unsigned char>(*s))) return false;
    return true;
}

// Recursive reader: read handles scalars itself and sends containers to readDict and readArray,
// which call read again with depth + 1. A false result is passed straight up, so the message of
// the first fault survives.
class PlistReader {
public:
    explicit PlistReader(std::string* error) : _error(error) {}

    bool read(const pugi::xml_node& node, Value& out, int depth) {
        // Our files nest a few levels; a hostile file must not exhaust the stack.
        if (depth > kMaxDepth) return fail("nesting deeper than 256 levels");
        const std::string name = node.name();
        if (name == "dict") return readDict(node, out, depth);
        if (name == "array") return readArray(node, out, depth);
        if (name == "true" || name == "false") {
            std::string text;
            // Whitespace inside the element is tolerated, because the parser is told to keep blank
            // text: "<true> </true>" still reads as true.
            if (!elementText(node, text) || !isBlank(text.c_str())) return fail("<" + name + "/> must be empty");
            out = Value(name == "true");
            return true;
        }
        std::string text;
        if (!elementText(node, text)) return fail("<" + name + "> holds an element");
        if (name == "string") {
            out = Value(std::move(text));
        } else if (name == "integer") {
            int64_t i = 0;
            if (!parseInt64(text, i)) return fail("bad integer \"" + text + "\"");
            out = Value(i);
        } else if (name == "real") {
            double d = 0;
            if (!parseDouble(text, d)) return fail("bad real \"" + text + "\"");
            out = Value(d);
        } else if (name == "date") {
            double seconds = 0;
            if (!parseDate(text, seconds)) return fail("bad date \"" + text + "\"");
            out = Value::date(seconds);
        } else if (name == "data") {
            std::vector<unsigned char> bytes;
            if (!decodeBase64(text, bytes)) return fail("bad base64 data");
            out = Value(Data(std::move(bytes)));
        } else {
            return fail("unknown element <" + name + ">");
        }
        return true;
    }

private:
    static constexpr int kMaxDepth = 256;

    // Returns false so that a caller can report and give up in one statement. The error pointer
    // may be null, and the message is then dropped.
    bool fail(const std::string& message) {
        if (_error) *_error = message;
        return false;
    }

    // Element children in order; stray text between them is a fault, blanks and comments are not.
    bool elements(const pugi::xml_node& node, std::vector<pugi::xml_node>& out) {
        for (const auto& child : node.children()) {
            if (child.type() == pugi::node_element)
                out.push_back(child);
            else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && !isBlank(child.value()))
                return fail(std::string("stray text in <") + node.name() + ">");
        }
        return true;
    }

    bool readArray(const pugi::xml_node& node, Value& out, int depth) {
        std::vector<pugi::xml_node> items;
        if (!elements(node, items)) return false;
        ValueVector vector;
        vector.reserve(items.size());
        for (const auto& item : items) {
            Value v;
            if (!read(item, v, depth + 1)) return false;
            vector.push_back(std::move(v));
        }
        out = Value(std::move(vector));
        return true;
    }

    bool readDict(const pugi::xml_node& node, Value& out, int depth) {
        std::vector<pugi::xml_node> items;
        if (!elements(node, items)) return false;
        // An even count guarantees that items[i + 1] exists in the loop below.
        if (items.size() % 2 != 0) return fail("<dict> has a key without a value");
        ValueMap map;
        for (std::size_t i = 0; i < items.size(); i += 2) {
            std::string key;
            if (std::string(items[i].name()) != "key" || !elementText(items[i], key))
                return fail(std::string("<dict> expects <key>, found <") + items[i].name() + ">");
            // Two keys in a row pass the even-count test, so a key standing in the value's place
            // is caught here.
            if (std::string(items[i + 1].name()) == "key") return fail("key \"" + key + "\" has no value");
            Value v;
            if (!read(items[i + 1], v, depth + 1)) return false;
            map.emplace(std::move(key), std::move(v));  // a repeated key keeps its first value
        }
        out = Value(std::move(map));
        return true;
    }

    std::string* _error;
};

// Getters that return references need something to refer to on a type mismatch; these objects have
// static storage, so such a reference does not depend on the Value asked.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const Data kEmptyData;

}  // namespace

// The container is frozen behind a shared_ptr to const, so copies of _v share one container and
// none of them can alter it for the others.
Value::Value(ValueVector v) : _v(std::make_shared<const ValueVector>(std::move(v))) {}
Value::Value(ValueMap m) : _v(std::make_shared<const ValueMap>(std::move(m))) {}

Value Value::date(double epochSeconds) {
    Value v;
    // A date has its own wrapper type, so the variant can tell it from a Real, which also holds a
    // double.
    v._v = DateValue{epochSeconds};
    return v;
}

bool Value::asBool() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(_v);
        case Type::Integer: return std::get<int64_t>(_v) != 0;
        case Type::Real: return std::get<double>(_v) != 0;
        case Type::String: {
            const auto& s = std::get<std::string>(_v);
            double d = 0;
            // Text is true for these three spellings or for a number other than zero: "0.5" is
            // true, while "True", "0" and "" are false.
            return s == "true" || s == "yes" || s == "YES" || (parseDouble(s, d) && d != 0);
        }
        default: return false;
    }
}

int Value::asInt() const {
    int64_t i = asInt64();
    // Values beyond int stick to the nearest limit and do not wrap: with a 32-bit int, 3000000000
    // gives 2147483647.
    if (i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(i);
}

int64_t Value::asInt64() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(_v) ? 1 : 0;
        case Type::Integer: return std::get<int64_t>(_v);
        // The fraction is cut off towards zero, so -2.7 gives -2; NaN gives 0.
        case Type::Real: return clampToInt64(std::get<double>(_v));
        case Type::String: {
            const auto& s = std::get<std::string>(_v);
            int64_t i = 0;
            // Whole numbers are tried first because a double loses digits above 2^53, as with
            // 9007199254740993. The fallback handles "2.9" as 2 and "1e3" as 1000, and clamps
            // integers too long for int64_t.
            if (parseInt64(s, i)) return i;
            double d = 0;
            return parseDouble(s, d) ? clampToInt64(d) : 0;
        }
        default: return 0;
    }
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(_v) ? 1 : 0;
        case Type::Integer: return static_cast<double>(std::get<int64_t>(_v));
        case Type::Real: return std::get<double>(_v);
        case Type::Date: return std::get<DateValue>(_v).seconds;
        case Type::String: {
            double d = 0;
            return parseDouble(std::get<std::string>(_v), d) ? d : 0;
        }
        default: return 0;
    }
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(_v) ? "true" : "false";
        case Type::Integer: return std::to_string(std::get<int64_t>(_v));
        case Type::Real: return formatDouble(std::get<double>(_v));
        case Type::String: return std::get<std::string>(_v);
        case Type::Date: return formatDate(std::get<DateValue>(_v).seconds);
        default: return "";
    }
}

const Data& Value::asData() const {
    return getType() == Type::Data ? std::get<engine::Data>(_v) : kEmptyData;
}

const ValueVector& Value::asValueVector() const {
    // The reference is good only while some Value still holds this container, so do not keep one
    // taken from a temporary.
    return getType() == Type::Vector ? *std::get<std::shared_ptr<const ValueVector>>(_v) : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    return getType() == Type::Map ? *std::get<std::shared_ptr<const ValueMap>>(_v) : kEmptyMap;
}

bool Value::operator==(const Value& o) const {
    // Types are not converted for comparison: the Integer 1 and the Real 1.0 differ.
    if (getType() != o.getType()) return false;
    switch (getType()) {
        // Comparing _v directly would compare the shared pointers, making equal containers built
        // separately look different. The contents are compared instead, element by element and
        // recursively.
        case Type::Vector: return asValueVector() == o.asValueVector();
        case Type::Map: return asValueMap() == o.asValueMap();
        default: return _v == o._v;
    }
}

bool parsePlist(const char* text, std::size_t size, Value& out, std::string* error) {
    // Cleared before any check, so each failing return leaves an empty Value and not the caller's
    // earlier content.
    out = Value();
    pugi::xml_document doc;
    // Keep a string made only of blanks ("<string> </string>").
    auto result = doc.load_buffer(text, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        if (error) *error = std::string("XML error: ") + result.description() + " at offset " +
                            std::to_string(result.offset);
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "plist") {
        if (error) *error = "root element is not <plist>";
        return false;
    }
    std::vector<pugi::xml_node> values;
    for (const auto& child : root.children())
        if (child.type() == pugi::node_element) values.push_back(child);
    if (values.size() != 1) {
        if (error) *error = "<plist> must hold exactly one value";
        return false;
    }
    Value v;
    // Reads into a local, so out is assigned only after the whole tree has been accepted.
    if (!PlistReader(error).read(values[0], v, 0)) return false;
    out = std::move(v);
    return true;
}

}  // namespace engine
