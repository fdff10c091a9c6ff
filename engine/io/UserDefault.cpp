/*
 * Keeps preferences as text in a map that mirrors one XML file. The first getInstance() creates
 * the object and loads the file; getters then read only the map. The typed setters turn their
 * value into text and go through set(), which updates the map and rewrites the whole file. The
 * stored type name is written out but not consulted by the getters, which interpret the text
 * themselves.
 */
#include "engine/io/UserDefault.h"

#include <pugixml.hpp>

#include <charconv>
#include <memory>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

const char* kTag = "UserDefault";

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

// Blanks and line ends of values are kept exactly, so no whitespace or line-end normalisation on reading.
constexpr unsigned kParseOptions = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol;

}  // namespace

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new UserDefault());
        slot->load();
    }
    return slot.get();
}

void UserDefault::destroyInstance() { instanceSlot().reset(); }

UserDefault::UserDefault() : _path(FileUtils::getInstance()->getWritablePath() + "UserDefault.xml") {}

const UserDefault::Entry* UserDefault::find(const std::string& key) const {
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Entry* e = find(key);
    // An existing entry with any text but "true" gives false, not the default; an integer 1 reads
    // as false.
    return e ? e->text == "true" : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Entry* e = find(key);
    if (!e) return defaultValue;
    int value = 0;
    auto r = std::from_chars(e->text.data(), e->text.data() + e->text.size(), value);
    // The whole text must be a number that fits an int. "12" gives 12, while "12x", " 12", "" and
    // "99999999999" give the default.
    return r.ec == std::errc() && r.ptr == e->text.data() + e->text.size() ? value : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Entry* e = find(key);
    return e ? e->text : defaultValue;
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) {
    return set(key, "bool", value ? "true" : "false");
}

bool UserDefault::setIntegerForKey(const std::string& key, int value) {
    return set(key, "integer", std::to_string(value));
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    return set(key, "string", value);
}

bool UserDefault::set(const std::string& key, const char* type, std::string text) {
    // XML has no way to hold a NUL byte: such a key or text would come back cut short after a restart.
    if (key.find('\0') != std::string::npos || text.find('\0') != std::string::npos) {
        logWithTag(LogLevel::Error, kTag, "refused a key or value holding a NUL byte");
        return false;
    }
    // Replaces the old type along with the text. The new value stays in memory even if save()
    // fails and false is returned.
    _entries[key] = Entry{type, std::move(text)};
    return save();
}

void UserDefault::load() {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(_path)) return;  // nothing saved yet
    std::vector<unsigned char> bytes;
    if (!files->readFile(_path, bytes)) return;
    pugi::xml_document doc;
    auto result = doc.load_buffer(bytes.data(), bytes.size(), kParseOptions);
    if (!result) {
        logWithTag(LogLevel::Error, kTag, "cannot read \"%s\": %s; starting empty", _path.c_str(),
                   result.description());
        return;
    }
    // Whitespace between entries is parsed as text nodes too; asking for "entry" children skips
    // them.
    for (const auto& node : doc.document_element().children("entry")) {
        // A value can be split over several text and CDATA nodes, so the pieces are joined in
        // order.
        std::string text;
        for (const auto& child : node.children())
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
        // emplace does not overwrite: if a key occurs twice in the file, the first entry wins.
        _entries.emplace(node.attribute("key").value(), Entry{node.attribute("type").value(), std::move(text)});
    }
}

bool UserDefault::save() const {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child("userDefaultRoot");
    for (const auto& [key, entry] : _entries) {
        auto node = root.append_child("entry");
        node.append_attribute("key") = key.c_str();
        node.append_attribute("type") = entry.type.c_str();
        // An empty text gets no child node, and load() turns an entry without children back into
        // "".
        if (!entry.text.empty()) node.append_child(pugi::node_pcdata).set_value(entry.text.c_str());
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return FileUtils::getInstance()->writeStringToFile(out.str(), _path);  // logs on failure
}

}  // namespace engine
