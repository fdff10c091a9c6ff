#pragma once
// Files: the resource root and search paths for reading, the writable directory for saving.
// Reading operations resolve relative names through the search paths; writing operations take paths as given.
// Failures answer false / empty / -1 and log one line naming the file; nothing throws.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Data.h"
#include "engine/base/Value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance() starts from the defaults (the test driver resets with it).
    static void destroyInstance();

    // Where packaged files live; default: "Resources/" beside the executable. A trailing "/" is added.
    void setDefaultResourceRootPath(const std::string& path);
    std::string getDefaultResourceRootPath() const;

    // Search paths are tried in order before the root itself; relative ones are taken under the root.
    void setSearchPaths(const std::vector<std::string>& paths);  // replaces the list, clears the cache
    std::vector<std::string> getSearchPaths() const;             // as given
    void addSearchPath(const std::string& path, bool front = false);

    // Relative name: the first existing <search path>/<name>, then <root>/<name>; "" if none. Absolute: as given.
    std::string fullPathForFilename(const std::string& filename) const;

    // Ends with "/"; created when first asked for. Default $XDG_DATA_HOME/lexavine/, else ~/.local/share/lexavine/.
    std::string getWritablePath() const;
    // The same path without creating the folder (a program checks it before anything is written).
    std::string getWritablePathSetting() const;
    void setWritablePath(const std::string& path);

    static bool isAbsolutePath(const std::string& path);
    // A name that stays below the directory it is joined to: not empty, not absolute, no "..", no backslash,
    // no empty segment (one trailing "/" of a directory name is fine), no NUL.
    static bool isSafeRelativePath(const std::string& name);

    bool isFileExist(const std::string& filename) const;  // regular files only
    bool isDirectoryExist(const std::string& dir) const;
    bool createDirectory(const std::string& dir);           // with missing parents; true if already there
    bool removeFile(const std::string& path);
    bool removeDirectory(const std::string& dir);           // with its contents
    bool renameFile(const std::string& oldPath, const std::string& newPath);
    long long getFileSize(const std::string& filename) const;  // -1 if missing

    Data getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    // Create or truncate; the parent directory must exist. Written beside and renamed into place, so a crash
    // never leaves a half-written file.
    bool writeDataToFile(const Data& data, const std::string& path);
    bool writeStringToFile(const std::string& text, const std::string& path);
    bool copyFile(const std::string& from, const std::string& to);
    // Full paths of the directory's entries, sorted; directories end with "/".
    std::vector<std::string> listFiles(const std::string& dir) const;

    // XML property lists; empty (and one log line) when missing, malformed or of another root type.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;

    // Reads a whole file (name resolved through the search paths); false and one log line on failure.
    bool readFile(const std::string& filename, std::vector<unsigned char>& out) const;

private:
    FileUtils();
    bool readPlist(const std::string& filename, Value& out) const;
    bool writeBytes(const char* bytes, std::size_t size, const std::string& path);

    mutable std::mutex _mutex;
    std::string _root;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    mutable bool _writableReady = false;
    mutable std::map<std::string, std::string> _cache;
};

}  // namespace engine
