/*
 * Walks a zip archive through minizip with one cursor: open(), then goToFirstEntry() and
 * goToNextEntry() until they answer End. For the entry under the cursor, the caller reads its info
 * or opens, reads and closes its data. _entryOpen records whether entry data is open, so that
 * moving on, reopening or closing the archive ends it first. extractAll() makes two passes with a
 * reader of its own, first checking names, then writing.
 */
#include "engine/io/ZipReader.h"

#include <unzip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

const char* kTag = "ZipReader";

unzFile handle(void* zip) { return static_cast<unzFile>(zip); }

// Copies the open current entry into a new file at target.
bool copyEntryTo(ZipReader& zip, const std::string& target) {
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) {
        logWithTag(LogLevel::Error, kTag, "cannot create \"%s\": %s", target.c_str(), std::strerror(errno));
        return false;
    }
    std::vector<unsigned char> buf(512000);
    bool ok = true;
    int n;
    // The loop ends with n at 0 for a complete entry, below 0 for a read error, or above 0 when a
    // write failed.
    while ((n = zip.readCurrentEntry(buf.data(), static_cast<unsigned>(buf.size()))) > 0) {
        if (std::fwrite(buf.data(), 1, static_cast<std::size_t>(n), out) != static_cast<std::size_t>(n)) {
            ok = false;
            break;
        }
    }
    // fclose can be the first to report a full disk, since it flushes buffered data, so its result
    // counts.
    ok = (std::fclose(out) == 0) && ok && n == 0;
    // The close comes first in the expression so that it runs even after a failure. It is also
    // where a checksum mismatch shows up.
    ok = zip.closeCurrentEntry() && ok;
    if (!ok) {
        logWithTag(LogLevel::Error, kTag, "cannot unpack \"%s\"", target.c_str());
        std::remove(target.c_str());  // a partial copy is worse than none
    }
    return ok;
}

}  // namespace

ZipReader::~ZipReader() { close(); }

bool ZipReader::open(const std::string& path) {
    close();
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    _zip = full.empty() ? nullptr : unzOpen64(full.c_str());
    if (!_zip) {
        logWithTag(LogLevel::Error, kTag, "cannot open archive \"%s\"", path.c_str());
        return false;
    }
    _path = full;
    return true;
}

int ZipReader::entryCount() const {
    unz_global_info64 info;
    // Counts above 2147483647 would not fit the int result and are answered with -1.
    if (!_zip || unzGetGlobalInfo64(handle(_zip), &info) != UNZ_OK || info.number_entry > 0x7fffffff) return -1;
    return static_cast<int>(info.number_entry);
}

// Turns a minizip result into a Step. The end of the list is not logged, because it is how a
// normal walk finishes.
ZipReader::Step ZipReader::step(int result, const char* what) {
    if (result == UNZ_OK) return Step::Ok;
    if (result == UNZ_END_OF_LIST_OF_FILE) return Step::End;
    logWithTag(LogLevel::Error, kTag, "cannot go to the %s entry of \"%s\" (error %d)", what, _path.c_str(), result);
    return Step::Error;
}

ZipReader::Step ZipReader::goToFirstEntry() {
    if (!_zip) return step(UNZ_PARAMERROR, "first");
    // An entry left open is closed before the cursor moves. A bad checksum found here is logged
    // but does not change the returned Step.
    closeCurrentEntry();
    return step(unzGoToFirstFile(handle(_zip)), "first");
}

ZipReader::Step ZipReader::goToNextEntry() {
    if (!_zip) return step(UNZ_PARAMERROR, "next");
    closeCurrentEntry();
    return step(unzGoToNextFile(handle(_zip)), "next");
}

bool ZipReader::currentEntryInfo(std::string& name, uint64_t& size) const {
    // Asks twice: the first call yields the name's length, the second fills a buffer with room for
    // the terminator, 6 bytes for "a.png".
    unz_file_info64 info;
    if (!_zip || unzGetCurrentFileInfo64(handle(_zip), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        logWithTag(LogLevel::Error, kTag, "cannot read an entry of \"%s\"", _path.c_str());
        return false;
    }
    std::vector<char> buf(info.size_filename + 1);
    if (unzGetCurrentFileInfo64(handle(_zip), &info, buf.data(), static_cast<uLong>(buf.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK) {
        logWithTag(LogLevel::Error, kTag, "cannot read an entry name of \"%s\"", _path.c_str());
        return false;
    }
    // Assigned by length, so a NUL inside the stored name is kept and the caller's check sees the
    // full name.
    name.assign(buf.data(), info.size_filename);
    size = info.uncompressed_size;
    return true;
}

bool ZipReader::openCurrentEntry() {
    closeCurrentEntry();
    if (!_zip || unzOpenCurrentFile(handle(_zip)) != UNZ_OK) {
        logWithTag(LogLevel::Error, kTag, "cannot open an entry of \"%s\"", _path.c_str());
        return false;
    }
    _entryOpen = true;
    return true;
}

int ZipReader::readCurrentEntry(void* buf, unsigned n) {
    if (!_entryOpen) return UNZ_PARAMERROR;
    int result = unzReadCurrentFile(handle(_zip), buf, n);
    if (result < 0) logWithTag(LogLevel::Error, kTag, "cannot read an entry of \"%s\" (error %d)", _path.c_str(), result);
    return result;
}

bool ZipReader::closeCurrentEntry() {
    if (!_entryOpen) return true;
    // Cleared before the close, so that an entry whose close fails is not closed a second time.
    _entryOpen = false;
    int result = unzCloseCurrentFile(handle(_zip));
    if (result != UNZ_OK) {
        logWithTag(LogLevel::Error, kTag, "bad entry in \"%s\" (error %d)", _path.c_str(), result);
        return false;
    }
    return true;
}

void ZipReader::close() {
    if (!_zip) return;
    // The entry has to be closed before the archive. Its result is ignored, as the reader is being
    // given up anyway.
    if (_entryOpen) unzCloseCurrentFile(handle(_zip));
    _entryOpen = false;
    unzClose(handle(_zip));
    _zip = nullptr;
    _path.clear();
}

bool ZipReader::extractAll(const std::string& zipPath, const std::string& destDir) {
    ZipReader zip;
    if (!zip.open(zipPath) || zip.entryCount() < 0) return false;
    std::string name;
    uint64_t size = 0;
    // Check every name before the first write.
    Step s;
    for (s = zip.goToFirstEntry(); s == Step::Ok; s = zip.goToNextEntry()) {
        if (!zip.currentEntryInfo(name, size)) return false;
        if (!FileUtils::isSafeRelativePath(name)) {
            logWithTag(LogLevel::Error, kTag, "refusing archive \"%s\": unsafe entry name \"%s\"", zipPath.c_str(),
                       name.c_str());
            return false;
        }
    }
    // The loop also ends on a read error, and then not every name has been checked.
    if (s == Step::Error) return false;

    FileUtils* files = FileUtils::getInstance();
    // "out" becomes "out/", while an empty destDir stays empty and the names are used relative to
    // the current directory.
    std::string dest = destDir.empty() || destDir.back() == '/' ? destDir : destDir + "/";
    if (!files->createDirectory(dest.empty() ? "." : dest)) return false;
    for (s = zip.goToFirstEntry(); s == Step::Ok; s = zip.goToNextEntry()) {
        if (!zip.currentEntryInfo(name, size)) return false;
        std::string target = dest + name;
        if (name.back() == '/') {
            if (!files->createDirectory(target)) return false;
            continue;
        }
        // An archive need not list its directories. For "a/b/c.txt" the last slash is at 3, so
        // "a/b" is created before the file.
        std::size_t slash = name.rfind('/');
        if (slash != std::string::npos && !files->createDirectory(dest + name.substr(0, slash))) return false;
        if (!zip.openCurrentEntry() || !copyEntryTo(zip, target)) return false;
    }
    // True only if the second pass reached the end of the list; an error while moving on gives
    // false.
    return s == Step::End;
}

}  // namespace engine
