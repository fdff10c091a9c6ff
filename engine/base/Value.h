#pragma once
// A property-list value (dict / array / string / integer / real / bool / date / data) and the XML plist reader.
// Containers are shared and immutable once built, so copying a Value is cheap.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Data.h"

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Date, Data, Vector, Map };

    Value() = default;
    Value(bool b) : _v(b) {}
    Value(int i) : _v(static_cast<int64_t>(i)) {}
    Value(int64_t i) : _v(i) {}
    Value(double d) : _v(d) {}
    Value(const char* s) : _v(std::string(s)) {}
    Value(std::string s) : _v(std::move(s)) {}
    Value(engine::Data d) : _v(std::move(d)) {}
    Value(ValueVector v);
    Value(ValueMap m);
    // A date, as epoch seconds (UTC).
    static Value date(double epochSeconds);

    Type getType() const { return static_cast<Type>(_v.index()); }
    bool isNull() const { return getType() == Type::Null; }

    // Scalar conversions between boolean, number and text; anything else gives false / 0 / "".
    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    double asDouble() const;
    // Dates render as "YYYY-MM-DDTHH:MM:SSZ".
    std::string asString() const;
    // The bytes of a data value; empty for other types.
    const engine::Data& asData() const;
    // The elements of an array / the entries of a dict; empty for other types.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    struct DateValue {
        double seconds;
        bool operator==(const DateValue& o) const { return seconds == o.seconds; }
    };
    std::variant<std::monostate, bool, int64_t, double, std::string, DateValue, engine::Data,
                 std::shared_ptr<const ValueVector>, std::shared_ptr<const ValueMap>>
        _v;
};

// Parses an XML property list (`<plist><dict>...</dict></plist>`). On failure answers false, leaves `out` null and
// describes the fault in `error`; it never logs (callers name the file in their own log line).
bool parsePlist(const char* text, std::size_t size, Value& out, std::string* error = nullptr);

}  // namespace engine
