/*
 * Checks reading and unpacking of zip archives that the tests build themselves with minizip. One
 * part steps through the entries by hand, opening, reading and closing each before moving on. The
 * other part unpacks whole archives with extractAll and inspects the resulting files. Entry names
 * are under the control of the test, so archives with names that point outside the target can be
 * made as easily as ordinary ones.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <utility>

#include "engine/base/Log.h"
#include "engine/io/ZipReader.h"
#include "tests/engine/io/IoTestSupport.h"

namespace engine::testio {
namespace {

// One archive member for makeZip to write. Order and repeated names are kept, which the tests rely
// on.
struct Entry {
    std::string name, content;  // a name ending in "/" is a directory entry
};

// Builds an archive with minizip's writer; names are stored exactly as given.
void makeZip(const std::string& path, const std::vector<Entry>& entries) {
    // Creates the archive anew and replaces an existing file, so a test can reuse one path in a
    // loop. The directory has to exist already.
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const auto& e : entries) {
        zip_fileinfo info{};
        // The check for an empty name comes first because back() is undefined on an empty string.
        bool isDir = !e.name.empty() && e.name.back() == '/';
        ASSERT_EQ(zipOpenNewFileInZip64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                        isDir ? 0 : Z_DEFLATED, isDir ? 0 : Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        // An entry without content is still opened and closed, so it appears in the archive with
        // size 0.
        if (!e.content.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(zf, e.content.data(), static_cast<unsigned>(e.content.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

// Reads the current entry to its end in pieces of at most chunk bytes. The loop stops on 0 and on
// a negative result alike, so the check after it makes sure that it was the end and not an error.
std::string readEntry(ZipReader& zip, unsigned chunk) {
    EXPECT_TRUE(zip.openCurrentEntry());
    std::string out;
    std::vector<char> buf(chunk);
    int n;
    while ((n = zip.readCurrentEntry(buf.data(), chunk)) > 0) out.append(buf.data(), static_cast<std::size_t>(n));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(zip.closeCurrentEntry());
    return out;
}

class ZipReaderTest : public ScratchTest {};

TEST_F(ZipReaderTest, WalksEntriesInArchiveOrderWithDirectories) {
    // With 4096 bytes per read this takes at least 49 reads. Every seventh byte differs from the
    // filler, so lost or swapped pieces show up in the comparison.
    std::string big(200000, 'q');
    for (std::size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 26);
    const std::vector<Entry> entries = {
        {"particles/", ""}, {"particles/fire.plist", "<plist/>"}, {"particles/big one.bin", big}, {"empty.txt", ""}};
    makeZip(dir + "p.zip", entries);

    ZipReader zip;
    ASSERT_TRUE(zip.open(dir + "p.zip"));
    EXPECT_EQ(zip.entryCount(), 4);
    std::vector<std::pair<std::string, std::string>> seen;
    ZipReader::Step s;
    for (s = zip.goToFirstEntry(); s == ZipReader::Step::Ok; s = zip.goToNextEntry()) {
        std::string name;
        // None of the entries has 99 bytes, so a size that was never filled in is noticed.
        uint64_t size = 99;
        ASSERT_TRUE(zip.currentEntryInfo(name, size));
        std::string content = readEntry(zip, 4096);
        EXPECT_EQ(size, content.size()) << name;
        seen.emplace_back(name, content);
    }
    // The loop also ends on Error, so the last step has to be checked.
    EXPECT_EQ(s, ZipReader::Step::End);
    ASSERT_EQ(seen.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(seen[i].first, entries[i].name);
        EXPECT_EQ(seen[i].second, entries[i].content) << entries[i].name;
    }
    // The walk can start over, and an entry can be read in one piece.
    ASSERT_EQ(zip.goToFirstEntry(), ZipReader::Step::Ok);
    ASSERT_EQ(zip.goToNextEntry(), ZipReader::Step::Ok);
    // The buffer of 1048576 bytes is far larger than the entry: one read returns everything and
    // the next returns 0.
    EXPECT_EQ(readEntry(zip, 1 << 20), "<plist/>");
}

TEST_F(ZipReaderTest, UnreadableArchivesFail) {
    put("garbage.zip", "this is not a zip archive at all");
    for (const std::string& path : {dir + "garbage.zip", dir + "missing.zip"}) {
        ZipReader zip;
        Log::Capture capture;
        EXPECT_FALSE(zip.open(path)) << path;
        // Counted right after open, before the calls below can add entries of their own.
        EXPECT_EQ(capture.entries().size(), 1u);
        EXPECT_FALSE(zip.isOpen());
        // The count is -1 without an open archive, which sets it apart from the 0 of an empty one.
        EXPECT_EQ(zip.entryCount(), -1);
        EXPECT_EQ(zip.goToFirstEntry(), ZipReader::Step::Error);
        EXPECT_FALSE(zip.openCurrentEntry());
    }
    EXPECT_FALSE(ZipReader::extractAll(dir + "missing.zip", dir + "out"));
}

TEST_F(ZipReaderTest, RelativeArchiveNamesResolveThroughTheSearchPaths) {
    // minizip does not create parent directories, and makeZip does not go through put, which
    // would.
    std::filesystem::create_directories(dir + "res/pack");
    makeZip(dir + "res/pack/a.zip", {{"a.txt", "A"}});
    files()->setSearchPaths({"pack"});
    ZipReader zip;
    ASSERT_TRUE(zip.open("a.zip"));
    EXPECT_EQ(zip.entryCount(), 1);
}

TEST_F(ZipReaderTest, ExtractAllCreatesDirectoriesAndFiles) {
    // The deep/er path has no directory entries, so its parents must come from the file name.
    // fire.plist occurs twice, and entries are written in archive order, so the later one
    // overwrites the first.
    makeZip(dir + "p.zip", {{"particles/", ""},
                            {"particles/fire.plist", "fire"},
                            {"deep/er/no dir entry.txt", "deep"},
                            {"empty.txt", ""},
                            {"particles/fire.plist", "second copy wins"}});
    ASSERT_TRUE(ZipReader::extractAll(dir + "p.zip", dir + "out"));
    EXPECT_TRUE(files()->isDirectoryExist(dir + "out/particles"));
    EXPECT_EQ(files()->getStringFromFile(dir + "out/particles/fire.plist"), "second copy wins");
    EXPECT_EQ(files()->getStringFromFile(dir + "out/deep/er/no dir entry.txt"), "deep");
    EXPECT_TRUE(files()->isFileExist(dir + "out/empty.txt"));
    EXPECT_EQ(files()->getFileSize(dir + "out/empty.txt"), 0);
}

TEST_F(ZipReaderTest, ExtractAllRefusesUnsafeNamesBeforeWritingAnything) {
    // Covers parent steps at the start and in the middle, an absolute path, backslashes, an empty
    // component and a bare "..".
    const std::string unsafe[] = {"../evil.txt", "/tmp/lexavine-evil.txt", "ok/../../evil.txt", "..\\evil.txt",
                                  "a//evil.txt", ".."};
    for (const auto& name : unsafe) {
        std::string zipPath = dir + "bad.zip";
        // The good entry comes first, so unpacking entry by entry would already have written it
        // when the bad name turned up. All names have to be checked beforehand.
        makeZip(zipPath, {{"good.txt", "fine"}, {name, "evil"}});
        Log::Capture capture;
        // The target is two levels deep, so one step up from it would land in out, still inside
        // the scratch directory.
        EXPECT_FALSE(ZipReader::extractAll(zipPath, dir + "out/sub")) << name;
        EXPECT_EQ(capture.count(name), 1u) << name;
        // Not even the target directory may have been created.
        EXPECT_FALSE(std::filesystem::exists(dir + "out")) << name;
        EXPECT_FALSE(std::filesystem::exists(dir + "evil.txt")) << name;
        EXPECT_FALSE(std::filesystem::exists(dir + "out/evil.txt")) << name;
        EXPECT_FALSE(std::filesystem::exists("/tmp/lexavine-evil.txt")) << name;
    }
}

TEST_F(ZipReaderTest, ExtractAllFailsWhenAFileIsInTheWay) {
    // Both names are acceptable by themselves, so the name check passes. The failure comes only
    // while writing, when particles is needed as a directory but is already a file.
    makeZip(dir + "p.zip", {{"particles", "a file"}, {"particles/fire.plist", "fire"}});
    EXPECT_FALSE(ZipReader::extractAll(dir + "p.zip", dir + "out"));
    EXPECT_EQ(files()->getStringFromFile(dir + "out/particles"), "a file");  // written before the failure stays
}

}  // namespace
}  // namespace engine::testio
