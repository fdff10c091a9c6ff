#include "app/ResourceCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "core/GameApplication.h"
#include "data/LocalDBHelper.h"
#include "engine/base/Value.h"
#include "sqldb/Database.h"

namespace fs = std::filesystem;

namespace lexavine_app {
namespace {

// The tables the game's statements read; a template without one of them starts a game that shows nothing.
const char* const kTablesRead[] = {
    "DBDataInfo", "User", "UserData", "UserPref", "Settings", "UserCommands", "GlobalCommands",
    "DailyBenefitsData", "DailyPuzzleBenefitsData", "Quest", "Place", "WordMeaning", "ParticleEffect",
    "UtilsData", "SurfaceDialogData", "LastInviteAction", "MonthToSublevel", "Level", "Sublevel", "Childlevel",
    "LevelInfo", "Badges", "WordData", "DailyPuzzleData", "DailyPuzzle", "DailyPuzzleDataArrangement",
};

const char kResourcesHint[] = " (rebuild the resources, or give another tree with --resources DIR)";

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// The search paths the game sets for the class, then the root, as the engine's file lookup goes.
fs::path templatePath(const std::string& root, const engine::Size& frame) {
    for (const char* folder : {"common", "backgrounds", "badges", LayoutClassForFrame(frame).folder}) {
        fs::path candidate = fs::path(root) / folder / "CDB.db";
        if (present(candidate)) return candidate;
    }
    return fs::path(root) / "CDB.db";
}

bool readFile(const fs::path& path, std::string& bytes, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = errno ? std::strerror(errno) : "it cannot be read";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "it cannot be read";
        return false;
    }
    return true;
}

uint32_t bigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The size in the PNG header, after a walk over the chunks by their lengths (seeking, not reading their data) that
// reaches the end mark inside the file: a picture cut anywhere fails it.
bool pngSize(const fs::path& path, int& width, int& height, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = errno ? std::strerror(errno) : "it cannot be read";
        return false;
    }
    in.seekg(0, std::ios::end);
    const uint64_t size = static_cast<uint64_t>(in.tellg());
    in.seekg(0);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8) || std::memcmp(head, kSignature, 8) != 0) {
        why = "it is not a PNG picture";
        return false;
    }
    uint64_t at = 8;
    for (bool first = true;; first = false) {
        unsigned char chunk[16];
        in.seekg(static_cast<std::streamoff>(at));
        if (at + 8 > size || !in.read(reinterpret_cast<char*>(chunk), 8)) {
            why = "it is cut short (" + std::to_string(size) + " bytes, without its end mark)";
            return false;
        }
        const uint64_t length = bigEndian(chunk);
        const std::string type(reinterpret_cast<const char*>(chunk + 4), 4);
        if (first) {
            if (type != "IHDR" || length != 13 || !in.read(reinterpret_cast<char*>(chunk + 8), 8)) {
                why = "it has no PNG header";
                return false;
            }
            width = static_cast<int>(bigEndian(chunk + 8));
            height = static_cast<int>(bigEndian(chunk + 12));
        }
        const uint64_t end = at + 12 + length;  // length, type, data, checksum
        if (end > size) {
            why = "it is cut short (" + std::to_string(size) + " bytes, inside its " + type + " chunk)";
            return false;
        }
        if (type == "IEND") return true;
        at = end;
    }
}

// "{W,H}" as in the sheets' metadata.
bool parseSize(const std::string& text, int& width, int& height) {
    char close = 0;
    return std::sscanf(text.c_str(), " {%d ,%d %c", &width, &height, &close) == 3 && close == '}';
}

bool checkSheet(const fs::path& plist, std::string& error) {
    const std::string named = "the sprite sheet " + plist.string();
    std::string bytes, why;
    if (!present(plist)) {
        error = named + " is missing" + kResourcesHint;
        return false;
    }
    engine::Value root;
    if (!readFile(plist, bytes, why) || !engine::parsePlist(bytes.data(), bytes.size(), root, &why)) {
        error = named + " cannot be read: " + why + kResourcesHint;
        return false;
    }
    const engine::ValueMap* frames = nullptr;
    const engine::ValueMap* metadata = nullptr;
    if (root.getType() == engine::Value::Type::Map) {
        const engine::ValueMap& map = root.asValueMap();
        auto f = map.find("frames"), m = map.find("metadata");
        if (f != map.end() && f->second.getType() == engine::Value::Type::Map) frames = &f->second.asValueMap();
        if (m != map.end() && m->second.getType() == engine::Value::Type::Map) metadata = &m->second.asValueMap();
    }
    if (!frames || frames->empty()) {
        error = named + " names no frames" + kResourcesHint;
        return false;
    }
    // The picture's name and size as the sheet gives them; the engine takes the sheet's own name otherwise.
    std::string pictureName = plist.stem().string() + ".png", sizeText;
    if (metadata) {
        auto t = metadata->find("textureFileName"), s = metadata->find("size");
        if (t != metadata->end() && !t->second.asString().empty()) pictureName = t->second.asString();
        if (s != metadata->end()) sizeText = s->second.asString();
    }
    int namedWidth = 0, namedHeight = 0;
    if (!sizeText.empty() && !parseSize(sizeText, namedWidth, namedHeight)) {
        error = named + " gives its picture the size " + sizeText + ", not {W,H}" + kResourcesHint;
        return false;
    }
    const fs::path picture = plist.parent_path() / pictureName;
    int width = 0, height = 0;
    if (!present(picture)) {
        error = "the picture " + picture.string() + " of " + named + " is missing" + kResourcesHint;
        return false;
    }
    if (!pngSize(picture, width, height, why)) {
        error = "the picture " + picture.string() + " of " + named + " cannot be used: " + why + kResourcesHint;
        return false;
    }
    if (!sizeText.empty() && (width != namedWidth || height != namedHeight)) {
        error = "the picture " + picture.string() + " is " + std::to_string(width) + "x" + std::to_string(height) +
                ", but " + named + " names " + std::to_string(namedWidth) + "x" + std::to_string(namedHeight) +
                kResourcesHint;
        return false;
    }
    return true;
}

}  // namespace

bool checkTemplate(const std::string& root, const engine::Size& frame, std::string& error) {
    const fs::path path = templatePath(root, frame);
    const std::string named = "the database template " + path.string();
    sqldb::Connection db;
    std::string why;
    // Opened by the store, which keeps the file key it derives: the player's file, a copy of this one, opens
    // with it later in the run without a second derivation.
    if (!LocalDBHelper::getInstance()->OpenKeyed(db, path.string(), SQLITE_OPEN_READONLY, &why)) {
        error = named + " cannot be opened: " + why + kResourcesHint;
        return false;
    }
    // The key only shows to be wrong (or the bytes no database) at the first page read; a file cut short fails
    // there too, being shorter than its header says.
    sqldb::Statement probe(db.handle(), "PRAGMA page_count");
    if (!probe.ok() || probe.step() != SQLITE_ROW) {
        error = named + " cannot be read with this build's key (" + db.errorMessage() +
                "): it is damaged or another build's" + kResourcesHint;
        return false;
    }
    std::set<std::string> tables;
    sqldb::Statement list(db.handle(), "SELECT name FROM sqlite_master WHERE type = 'table'");
    int rc = SQLITE_ERROR;
    if (list.ok())
        while ((rc = list.step()) == SQLITE_ROW) tables.insert(list.text(0));
    if (rc != SQLITE_DONE) {
        error = named + " is damaged (" + db.errorMessage() + ")" + kResourcesHint;
        return false;
    }
    std::string missing;
    for (const char* table : kTablesRead)
        if (!tables.count(table)) missing += (missing.empty() ? "" : ", ") + std::string(table);
    if (!missing.empty()) {
        error = named + " lacks the table" + (missing.find(',') == std::string::npos ? " " : "s ") + missing +
                kResourcesHint;
        return false;
    }
    return true;
}

bool checkSheets(const std::string& root, const engine::Size& frame, std::string& error) {
    const LayoutClass layout = LayoutClassForFrame(frame);
    for (int sheet = 0; sheet < layout.sheets; ++sheet) {
        const fs::path plist = fs::path(root) / layout.folder / ("Spritesheet-" + std::to_string(sheet) + ".plist");
        if (!checkSheet(plist, error)) return false;
    }
    return true;
}

bool checkPlayerFile(const std::string& writable, std::string& error) {
    const std::string path = (fs::path(writable) / "CDB.db").string();
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return true;  // none there (the folder's own faults are checked next)
    // Permission bits do not tell (root, read-only mounts, immutable files): the open does. Nothing is changed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = "the player's file " + path + " cannot be opened for writing: " + std::strerror(errno) +
                " (allow it, or choose another folder with --writable DIR)";
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace lexavine_app
