#pragma once
// Sequential reading of a zip archive. Entry names come back exactly as stored: callers must check them
// (FileUtils::isSafeRelativePath) before using them as paths; extractAll does.
#include <cstdint>
#include <string>

namespace engine {

class ZipReader {
public:
    enum class Step { Ok, End, Error };

    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // A relative path is resolved through FileUtils' search paths. Closes any archive opened before.
    bool open(const std::string& path);
    bool isOpen() const { return _zip != nullptr; }
    int entryCount() const;  // -1 when not open or unreadable
    Step goToFirstEntry();
    Step goToNextEntry();
    // Name as stored (directories end with "/") and uncompressed size of the current entry.
    bool currentEntryInfo(std::string& name, uint64_t& size) const;
    bool openCurrentEntry();
    // Bytes read into buf (at most n), 0 at the end of the entry, < 0 on error.
    int readCurrentEntry(void* buf, unsigned n);
    // False when the entry could not be closed or its checksum does not match what was read.
    bool closeCurrentEntry();
    void close();

    // Unpacks every entry under destDir (created if missing), creating directories on the way. Refuses the whole
    // archive, before writing anything, when a name is absolute or leaves destDir ("..", backslashes, empty parts).
    // Files written before a later failure stay.
    static bool extractAll(const std::string& zipPath, const std::string& destDir);

private:
    Step step(int result, const char* what);

    void* _zip = nullptr;
    std::string _path;
    bool _entryOpen = false;
};

}  // namespace engine
