#include "server/ServerJson.h"

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace serverjson {

void AssertFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "JSON check failed: %s (%s:%d)\n", condition, file, line);
    std::abort();
}

namespace {

// Hands the parser's events to the document and refuses to open a container beyond the nesting limit.
class NestingLimit {
public:
    explicit NestingLimit(rapidjson::Document& document) : _document(document) {}
    bool Null() { return _document.Null(); }
    bool Bool(bool b) { return _document.Bool(b); }
    bool Int(int i) { return _document.Int(i); }
    bool Uint(unsigned i) { return _document.Uint(i); }
    bool Int64(int64_t i) { return _document.Int64(i); }
    bool Uint64(uint64_t i) { return _document.Uint64(i); }
    bool Double(double d) { return _document.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return _document.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) { return _document.String(text, length, copy); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return _document.Key(text, length, copy); }
    bool StartObject() { return ++_depth <= kMaxNesting && _document.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --_depth;
        return _document.EndObject(members);
    }
    bool StartArray() { return ++_depth <= kMaxNesting && _document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --_depth;
        return _document.EndArray(elements);
    }

private:
    rapidjson::Document& _document;
    unsigned _depth = 0;
};

}  // namespace

bool Parse(const char* text, std::size_t length, rapidjson::Document& document) {
    // The reader stops at a zero byte; one is appended so that the text never runs past its end.
    std::string copy(text, length);
    rapidjson::StringStream stream(copy.c_str());
    bool parsed = false;
    auto generator = [&](rapidjson::Document& target) {
        NestingLimit limit(target);
        rapidjson::Reader reader;
        parsed = !reader.Parse<rapidjson::kParseIterativeFlag>(stream, limit).IsError();
        return parsed;
    };
    document.SetNull();
    document.Populate(generator);
    if (!parsed) document.SetNull();
    return parsed;
}

std::string Write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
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
