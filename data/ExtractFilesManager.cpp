/*
 * Turns the archive blob held by LocalDBManager into particle files on disk and remembers the
 * outcome for later queries. On a first install Initialize writes the blob to a temporary archive,
 * unpacks it through UnzipParticleFiles and then removes it; on other starts it only looks for the
 * folder left by an earlier run. Unpacking goes over the archive twice, first checking names, then
 * writing.
 */
#include "data/ExtractFilesManager.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"
#include "engine/io/FileUtils.h"
#include "engine/io/ZipReader.h"

namespace {
const char kArchiveName[] = "Particles.zip";
const char kParticlesFolder[] = "particles/";
const std::size_t kBufferSize = 512000;
const std::size_t kMaxNameLength = 512;

// Every name must stay below the destination folder.
bool allNamesSafe(engine::ZipReader& zip) {
    engine::ZipReader::Step step = zip.goToFirstEntry();
    for (; step == engine::ZipReader::Step::Ok; step = zip.goToNextEntry()) {
        std::string name;
        uint64_t size = 0;
        if (!zip.currentEntryInfo(name, size) || name.size() > kMaxNameLength ||
            !engine::FileUtils::isSafeRelativePath(name))
            return false;
    }
    // End means the whole directory was walked; any other step that stops the loop is a read error
    // and refuses the archive.
    return step == engine::ZipReader::Step::End;
}

// Streams the current entry into target through the caller's buffer. A failed copy leaves its
// partial file behind.
bool copyEntry(engine::ZipReader& zip, const std::string& target, std::vector<char>& buffer) {
    if (!zip.openCurrentEntry()) return false;
    std::FILE* file = std::fopen(target.c_str(), "wb");
    bool ok = file != nullptr;
    int read = 0;
    while (ok && (read = zip.readCurrentEntry(buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
        ok = std::fwrite(buffer.data(), 1, static_cast<std::size_t>(read), file) == static_cast<std::size_t>(read);
    // The loop also stops on a negative read, which is an error; only 0 marks the entry's end.
    ok = ok && read == 0;
    // fclose flushes buffered bytes, so a full disk may show only here. It stands before "&& ok"
    // so that the file is closed after a failure too.
    if (file) ok = std::fclose(file) == 0 && ok;
    return zip.closeCurrentEntry() && ok;
}
}  // namespace

ExtractFilesManager* ExtractFilesManager::ptrInstance = nullptr;

ExtractFilesManager* ExtractFilesManager::getInstance() {
    if (!ptrInstance) ptrInstance = new ExtractFilesManager();
    return ptrInstance;
}

void ExtractFilesManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void ExtractFilesManager::Initialize() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    LocalDBManager* store = LocalDBManager::getInstance();
    if (store->IsFirstInstall()) {
        std::unique_ptr<unsigned char[]> blob;
        int length = 0;
        if (!store->getsetPartilceFilesData(blob, length)) return;
        const std::string archive = writable + kArchiveName;
        if (!files->writeDataToFile(engine::Data(blob.get(), static_cast<std::size_t>(length)), archive)) return;
        // The blob is on disk by now; freeing it keeps it from sitting in memory beside the unzip
        // buffer.
        blob.reset();
        if (!UnzipParticleFiles(archive, writable)) return;
        // Reached only after a complete unpack: an earlier failure returns with the flag still
        // false and the store not told.
        particlesExtracted = true;
        store->setParticlesExtracted();
        files->removeFile(archive);
    } else if (GlobalSettingManager::getInstance()->IsPathPresent(writable + kParticlesFolder)) {
        particlesExtracted = true;
        particlesPath = writable + kParticlesFolder;
    }
}

bool ExtractFilesManager::UnzipParticleFiles(const std::string& archivePath, const std::string& destinationDir) {
    engine::ZipReader zip;
    if (!zip.open(archivePath) || zip.entryCount() < 0 || !allNamesSafe(zip)) return false;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<char> buffer(kBufferSize);
    engine::ZipReader::Step step = zip.goToFirstEntry();
    for (; step == engine::ZipReader::Step::Ok; step = zip.goToNextEntry()) {
        std::string name;
        uint64_t size = 0;
        if (!zip.currentEntryInfo(name, size)) return false;
        const std::string target = destinationDir + name;
        // A name ending in "/" is a folder entry; the last one visited decides particlesPath.
        if (name.back() == '/') {
            particlesPath = target;
            if (!files->createDirectory(target)) return false;
            continue;
        }
        // A file may come before its folder's entry, or have none: for "particles/a.png" the
        // folder "particles/" is created first.
        std::size_t slash = target.rfind('/');
        if (slash != std::string::npos && !files->createDirectory(target.substr(0, slash + 1))) return false;
        if (!copyEntry(zip, target, buffer)) return false;
    }
    return step == engine::ZipReader::Step::End;
}
