#include "server/JsonParse.h"

#include <utility>
#include <vector>

namespace {
using Json = nlohmann::json;

// Builds the document from the parser's events, one container level at a time.
class DocumentBuilder : public nlohmann::json_sax<Json> {
public:
    explicit DocumentBuilder(Json& root) : _root(root) {}

    bool null() override { return put(nullptr); }
    bool boolean(bool value) override { return put(value); }
    bool number_integer(number_integer_t value) override { return put(value); }
    bool number_unsigned(number_unsigned_t value) override { return put(value); }
    bool number_float(number_float_t value, const string_t&) override { return put(value); }
    bool string(string_t& value) override { return put(std::move(value)); }
    bool binary(binary_t&) override { return false; }  // never part of JSON text
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        if (_skipping > 0) return true;
        // A repeated name: its value is read past and dropped.
        if (_open.back()->contains(name)) _skipNext = true;
        else _key = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const Json::exception&) override { return false; }

private:
    bool put(Json value) {
        if (_skipping > 0) return true;
        if (_skipNext) {
            _skipNext = false;
            return true;
        }
        place(std::move(value));
        return true;
    }

    bool open(Json container) {
        if (++_depth > kMaxJsonDepth) return false;
        if (_skipping > 0 || _skipNext) {
            _skipNext = false;
            ++_skipping;
            return true;
        }
        _open.push_back(place(std::move(container)));
        return true;
    }

    bool close() {
        --_depth;
        if (_skipping > 0) --_skipping;
        else _open.pop_back();
        return true;
    }

    // Only the innermost open container grows, so pointers to the open ones stay valid.
    Json* place(Json value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Json& parent = *_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        Json& member = parent[_key];
        member = std::move(value);
        return &member;
    }

    Json& _root;
    std::vector<Json*> _open;
    std::string _key;
    std::size_t _depth = 0;
    std::size_t _skipping = 0;  // open containers inside a dropped value
    bool _skipNext = false;     // the next value belongs to a repeated name
};
}  // namespace

bool ParseJson(const std::string& text, nlohmann::json& document) {
    document = nullptr;
    DocumentBuilder builder(document);
    const bool ok = Json::sax_parse(text, &builder, Json::input_format_t::json, /*strict=*/true,
                                    /*ignore_comments=*/false);
    if (!ok) document = nullptr;
    return ok;
}
