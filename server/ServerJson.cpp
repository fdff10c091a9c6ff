#include "server/ServerJson.h"

#include <rapidjson/internal/dtoa.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace serverjson {

void AssertFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "JSON check failed: %s (%s:%d)\n", condition, file, line);
    std::abort();
}

namespace {

// Builds the document from the parser's events, straight into the document's allocator. Only the open containers
// are held (innermost last); a container beyond the nesting limit stops the parse.
class DocumentBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DocumentBuilder(rapidjson::Document& document)
        : _document(document), _allocator(document.GetAllocator()) {}

    bool null() override {
        rapidjson::Value value;
        return Add(value) != nullptr;
    }
    bool boolean(bool b) override {
        rapidjson::Value value(b);
        return Add(value) != nullptr;
    }
    bool number_integer(number_integer_t i) override {
        rapidjson::Value value(static_cast<int64_t>(i));
        return Add(value) != nullptr;
    }
    bool number_unsigned(number_unsigned_t u) override {
        rapidjson::Value value(static_cast<uint64_t>(u));
        return Add(value) != nullptr;
    }
    bool number_float(number_float_t d, const string_t&) override {
        rapidjson::Value value(static_cast<double>(d));
        return Add(value) != nullptr;
    }
    bool string(string_t& text) override {
        rapidjson::Value value(text.data(), static_cast<rapidjson::SizeType>(text.size()), _allocator);
        return Add(value) != nullptr;
    }
    bool binary(binary_t&) override { return false; }  // JSON text has none
    bool key(string_t& text) override {
        _key.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), _allocator);
        return true;
    }
    bool start_object(std::size_t) override { return Open(rapidjson::kObjectType); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(rapidjson::kArrayType); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override { return false; }

private:
    // Places the value (moving it) into the innermost open container, or makes it the root.
    rapidjson::Value* Add(rapidjson::Value& value) {
        if (_open.empty()) {
            rapidjson::Value& root = _document;
            root = value;
            return &root;
        }
        rapidjson::Value& container = *_open.back();
        if (container.IsArray()) {
            container.PushBack(value, _allocator);
            return container.End() - 1;
        }
        container.AddMember(_key, value, _allocator);
        return &(container.MemberEnd() - 1)->value;
    }

    // A container stays where it was placed while it is open: only the innermost one grows.
    bool Open(rapidjson::Type type) {
        if (_open.size() >= kMaxNesting) return false;
        rapidjson::Value value(type);
        _open.push_back(Add(value));
        return true;
    }

    bool Close() {
        _open.pop_back();
        return true;
    }

    rapidjson::Document& _document;
    rapidjson::Document::AllocatorType& _allocator;
    std::vector<rapidjson::Value*> _open;
    rapidjson::Value _key;
};

void AppendString(const char* text, std::size_t length, std::string& out) {
    static const char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);  // other bytes, UTF-8 sequences too, stand as they are
                }
        }
    }
    out += '"';
}

void AppendNumber(const rapidjson::Value& value, std::string& out) {
    if (value.IsDouble()) {
        const double d = value.GetDouble();
        if (!std::isfinite(d)) {
            out += "null";  // JSON has no text for these
            return;
        }
        // The shortest text that reads back as the same double, always with a fraction or exponent so that it
        // reads back as a double too.
        char buffer[32];
        const char* end = rapidjson::internal::dtoa(d, buffer);
        out.append(buffer, static_cast<std::size_t>(end - buffer));
    } else if (value.IsInt64()) {
        out += std::to_string(value.GetInt64());
    } else {
        out += std::to_string(value.GetUint64());
    }
}

// A scalar is appended whole; a container gets its opening bracket and is true so that the caller walks into it.
bool AppendValueStart(const rapidjson::Value& value, std::string& out) {
    switch (value.GetType()) {
        case rapidjson::kNullType: out += "null"; return false;
        case rapidjson::kFalseType: out += "false"; return false;
        case rapidjson::kTrueType: out += "true"; return false;
        case rapidjson::kStringType: AppendString(value.GetString(), value.GetStringLength(), out); return false;
        case rapidjson::kNumberType: AppendNumber(value, out); return false;
        case rapidjson::kObjectType: out += '{'; return true;
        case rapidjson::kArrayType: out += '['; return true;
    }
    return false;
}

}  // namespace

bool Parse(const char* text, std::size_t length, rapidjson::Document& document) {
    document.SetNull();
    if (length == 0) return false;
    const void* zero = std::memchr(text, '\0', length);
    const char* end = zero ? static_cast<const char*>(zero) : text + length;
    // The server's texts never start with a byte order mark; one is refused rather than skipped.
    if (end - text >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) return false;
    DocumentBuilder builder(document);
    const bool parsed = nlohmann::json::sax_parse(text, end, &builder);
    if (!parsed) document.SetNull();
    return parsed;
}

std::string Write(const rapidjson::Value& value) {
    // Walks the containers with a stack of its own: a value built in code may nest deeper than a parsed one.
    struct Frame {
        const rapidjson::Value* container;
        rapidjson::SizeType next;
    };
    std::string out;
    std::vector<Frame> open;
    if (AppendValueStart(value, out)) open.push_back({&value, 0});
    while (!open.empty()) {
        Frame& frame = open.back();
        const rapidjson::Value& container = *frame.container;
        const bool isObject = container.IsObject();
        const rapidjson::SizeType size = isObject ? container.MemberCount() : container.Size();
        if (frame.next == size) {
            out += isObject ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (frame.next > 0) out += ',';
        const rapidjson::Value* child;
        if (isObject) {
            const auto member = container.MemberBegin() + frame.next;
            AppendString(member->name.GetString(), member->name.GetStringLength(), out);
            out += ':';
            child = &member->value;
        } else {
            child = &container[frame.next];
        }
        ++frame.next;
        if (AppendValueStart(*child, out)) open.push_back({child, 0});  // frame is not used after this
    }
    return out;
}

const rapidjson::Value* Member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

bool StringMember(const rapidjson::Value& object, const char* name, std::string& text) {
    const rapidjson::Value* value = Member(object, name);
    if (!value || !value->IsString()) return false;
    text.assign(value->GetString(), value->GetStringLength());
    return true;
}

}  // namespace serverjson
