/*
 * Locates, reads, writes and lists files through one shared instance. Names given to the reading
 * and query calls go through fullPathForFilename(), which tries the search paths, then the root,
 * and remembers what it found; saved content goes through writeBytes() with its path as given.
 * _mutex covers the settings and the cache, not the reading or writing of file contents. It is not
 * recursive, so a method must let go of it before calling another one that locks.
 */
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

const char* kTag = "FileUtils";

// A function-local static is built on first use, so a call made during static initialisation
// elsewhere still finds it ready.
std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

// Both users call this before instanceSlot(), so the mutex is built first and, at exit, destroyed
// after the slot.
std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

// An empty path stays empty: adding a slash would turn "no directory" into the file system root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// /proc/self/exe is Linux's link to the running program: for /opt/game/app the root becomes
// /opt/game/Resources/. If the link cannot be read, the root is relative to the working directory.
std::string defaultRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "Resources/";
    return withSlash((exe.parent_path() / "Resources").string());
}

std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over, since it would make the save location depend on the working
    // directory; HOME gets the same test, and /tmp is the last resort.
    if (xdg && xdg[0] == '/') return withSlash(std::string(xdg) + "/lexavine");
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return withSlash(std::string(home) + "/.local/share/lexavine");
    return "/tmp/lexavine/";
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& slot = instanceSlot();
    // The constructor is private, which rules out std::make_unique here.
    if (!slot) slot.reset(new FileUtils());
    return slot.get();
}

// Pointers handed out by getInstance() dangle after this, so callers must not keep them across it.
void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

FileUtils::FileUtils() : _root(defaultRoot()), _writablePath(defaultWritablePath()) {}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _root = withSlash(path);
    // Cached paths were built from the old root and would still exist on disk, so the lookup's own
    // check would not drop them.
    _cache.clear();
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _root;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths = paths;
    _cache.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_mutex);
    // At the front, the new path is tried before the present ones and can override their files; at
    // the back it only supplies names they lack.
    _searchPaths.insert(front ? _searchPaths.begin() : _searchPaths.end(), path);
    _cache.clear();
}

// Takes _mutex for relative names, so the caller must not hold it. With root /app/Resources/,
// search path "hd" and name "a.png", it tries /app/Resources/hd/a.png, then /app/Resources/a.png.
// Directories match as well as files; callers that care check the type themselves.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    // Returned without looking at the disk, so a non-empty answer does not prove that an absolute
    // path exists.
    if (isAbsolutePath(filename)) return filename;
    std::lock_guard<std::mutex> lock(_mutex);
    auto cached = _cache.find(filename);
    if (cached != _cache.end()) {
        // A cached hit costs one existence check instead of a walk through the search paths. It
        // also keeps winning over a file that later appears in an earlier search path, until a
        // settings change clears the cache.
        if (exists(cached->second)) return cached->second;
        _cache.erase(cached);  // removed since; look again
    }
    for (const auto& searchPath : _searchPaths) {
        // An empty search path yields the root itself.
        std::string dir = isAbsolutePath(searchPath) ? withSlash(searchPath) : withSlash(_root + searchPath);
        std::string candidate = dir + filename;
        if (exists(candidate)) return _cache[filename] = candidate;
    }
    std::string candidate = _root + filename;
    if (exists(candidate)) return _cache[filename] = candidate;
    // Misses are not cached, so a file created later is found by the next lookup.
    return "";
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // The flag is set after success alone: a failed attempt is logged and repeated on the next
    // call, and the path is returned either way.
    if (!_writableReady) {
        std::error_code ec;
        fs::create_directories(_writablePath, ec);
        if (ec)
            logWithTag(LogLevel::Error, kTag, "cannot create the writable directory \"%s\": %s", _writablePath.c_str(),
                       ec.message().c_str());
        else
            _writableReady = true;
    }
    return _writablePath;
}

std::string FileUtils::getWritablePathSetting() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = withSlash(path);
    // The new directory may not exist yet, so the next getWritablePath() has to create it.
    _writableReady = false;
}

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool FileUtils::isSafeRelativePath(const std::string& name) {
    // The backslash is refused because some systems treat it as a separator, and NUL because C
    // file calls would cut the name there.
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string segment = name.substr(start, end - start);
        // Whole segments are compared, so "a..b" passes while "a/../b" fails; "a//b" fails on its
        // empty middle segment.
        if (segment.empty() || segment == "..") return false;
        // For "maps/" the slash is at 4, so start becomes 5, the size, and the loop ends before it
        // sees an empty last segment.
        start = end + 1;
    }
    return true;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    std::error_code ec;
    // The type is checked here because the lookup also accepts directories and passes absolute
    // paths through unchecked.
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool FileUtils::isDirectoryExist(const std::string& dir) const {
    std::string path = fullPathForFilename(dir);
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool FileUtils::createDirectory(const std::string& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    // The second look at the disk confirms that a directory is really there, whatever
    // create_directories() reported.
    if (ec || !fs::is_directory(dir, ec)) {
        logWithTag(LogLevel::Error, kTag, "cannot create directory \"%s\": %s", dir.c_str(),
                   ec ? ec.message().c_str() : "not a directory");
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) {
    std::error_code ec;
    // Directories are turned away first, because fs::remove() would delete an empty one. It
    // returns false without an error when nothing was there, which counts as failure here.
    if (fs::is_directory(path, ec) || !fs::remove(path, ec)) {
        logWithTag(LogLevel::Error, kTag, "cannot remove file \"%s\": %s", path.c_str(),
                   ec ? ec.message().c_str() : "no such file");
        return false;
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& dir) {
    std::error_code ec;
    // Needed because fs::remove_all() would delete a plain file too, and treats a missing path as
    // success.
    if (!fs::is_directory(dir, ec)) {
        logWithTag(LogLevel::Error, kTag, "cannot remove directory \"%s\": no such directory", dir.c_str());
        return false;
    }
    fs::remove_all(dir, ec);
    // Part of the contents may already be gone when this fails.
    if (ec) {
        logWithTag(LogLevel::Error, kTag, "cannot remove directory \"%s\": %s", dir.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) {
    std::error_code ec;
    // Both paths are taken as given. An existing file at newPath is replaced, and a move to
    // another file system fails.
    fs::rename(oldPath, newPath, ec);
    if (ec) {
        logWithTag(LogLevel::Error, kTag, "cannot rename \"%s\" to \"%s\": %s", oldPath.c_str(), newPath.c_str(),
                   ec.message().c_str());
        return false;
    }
    return true;
}

long long FileUtils::getFileSize(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    std::error_code ec;
    // An empty path skips the disk call and leaves ec clear, hence the separate test for it below.
    auto size = path.empty() ? 0 : fs::file_size(path, ec);
    if (path.empty() || ec) {
        logWithTag(LogLevel::Error, kTag, "cannot get the size of \"%s\"", filename.c_str());
        return -1;
    }
    return static_cast<long long>(size);
}

bool FileUtils::readFile(const std::string& filename, std::vector<unsigned char>& out) const {
    // Cleared before anything can fail, so a failed read leaves out empty; the wrappers below rely
    // on that and ignore the result.
    out.clear();
    std::string path = fullPathForFilename(filename);
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) {
        logWithTag(LogLevel::Error, kTag, "cannot read \"%s\": no such file", filename.c_str());
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        logWithTag(LogLevel::Error, kTag, "cannot read \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    unsigned char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // fread() returns 0 both at the end of the file and on an error; ferror() tells them apart. A
    // file of 70000 bytes normally arrives as 65536, then 4464, then 0.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) {
        logWithTag(LogLevel::Error, kTag, "cannot read \"%s\": read error", path.c_str());
        out.clear();
    }
    return ok;
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<unsigned char> bytes;
    readFile(filename, bytes);
    return Data(std::move(bytes));
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<unsigned char> bytes;
    readFile(filename, bytes);
    return std::string(bytes.begin(), bytes.end());
}

bool FileUtils::writeBytes(const char* bytes, std::size_t size, const std::string& path) {
    std::error_code ec;
    if (path.empty() || fs::is_directory(path, ec)) {
        logWithTag(LogLevel::Error, kTag, "cannot write \"%s\": not a file name", path.c_str());
        return false;
    }
    // The temporary file sits in the same directory, so the rename stays within one file system
    // and replaces the target in one step.
    std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        logWithTag(LogLevel::Error, kTag, "cannot write \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Empty content skips fwrite(), so bytes may be null when size is 0.
    bool ok = (size == 0 || std::fwrite(bytes, 1, size, f) == size);
    // fclose() comes first in the expression so that it runs even after a failed write. Its result
    // counts because buffered bytes may reach the disk only then.
    ok = (std::fclose(f) == 0) && ok;
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        // A failed write removes its temporary file and leaves an existing target as it was.
        fs::remove(temp, ec);
        logWithTag(LogLevel::Error, kTag, "cannot write \"%s\"", path.c_str());
    }
    return ok;
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& path) {
    return writeBytes(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), path);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) {
    return writeBytes(text.data(), text.size(), path);
}

// The source is looked up through the search paths, the target is used as given. The whole file
// passes through memory.
bool FileUtils::copyFile(const std::string& from, const std::string& to) {
    std::vector<unsigned char> bytes;
    if (!readFile(from, bytes)) return false;
    return writeBytes(reinterpret_cast<const char*>(bytes.data()), bytes.size(), to);
}

std::vector<std::string> FileUtils::listFiles(const std::string& dir) const {
    std::vector<std::string> names;
    std::string path = fullPathForFilename(dir);
    std::error_code ec;
    if (path.empty() || !fs::is_directory(path, ec)) {
        logWithTag(LogLevel::Error, kTag, "cannot list \"%s\": no such directory", dir.c_str());
        return names;
    }
    // The error-code forms keep the iterator from throwing; an error in mid-walk ends the loop and
    // is handled below.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = withSlash(path) + it->path().filename().string();
        std::error_code typeEc;
        names.push_back(it->is_directory(typeEc) ? name + "/" : name);
    }
    if (ec) {
        logWithTag(LogLevel::Error, kTag, "cannot list \"%s\": %s", path.c_str(), ec.message().c_str());
        // A partial listing is dropped, so callers get the whole directory or nothing.
        names.clear();
    }
    // Directory order is unspecified; sorting by bytes makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool FileUtils::readPlist(const std::string& filename, Value& out) const {
    std::vector<unsigned char> bytes;
    if (!readFile(filename, bytes)) return false;
    std::string error;
    if (!parsePlist(reinterpret_cast<const char*>(bytes.data()), bytes.size(), out, &error)) {
        logWithTag(LogLevel::Error, kTag, "cannot read property list \"%s\": %s", filename.c_str(), error.c_str());
        return false;
    }
    return true;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    Value v;
    if (!readPlist(filename, v)) return {};
    // A well-formed list with another root type gets its own log line, since readPlist() has
    // succeeded and logged nothing.
    if (v.getType() != Value::Type::Map) {
        logWithTag(LogLevel::Error, kTag, "property list \"%s\" does not hold a dict", filename.c_str());
        return {};
    }
    return v.asValueMap();
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    Value v;
    if (!readPlist(filename, v)) return {};
    if (v.getType() != Value::Type::Vector) {
        logWithTag(LogLevel::Error, kTag, "property list \"%s\" does not hold an array", filename.c_str());
        return {};
    }
    return v.asValueVector();
}

}  // namespace engine
