// Unpacking the particle archive of the database into the writable directory.
#include <gtest/gtest.h>

#include <minizip/zip.h>

#include <filesystem>

#include "data/ExtractFilesManager.h"
#include "data/LocalDBManager.h"
#include "tests/data/StoreFixture.h"

namespace fs = std::filesystem;

namespace {

using storetest::StoreTest;

// Checks that the particle archive, a zip kept as a blob in the UtilsData table, becomes files
// under the writable directory, and that bad archives are turned down. makeZip builds archives
// from Entry lists, and storeArchive plants one in the template database, which has to happen
// before startStore makes the player's file from it. The manager is then driven through
// Initialize, with a store running, or through UnzipParticleFiles on a plain zip path. It is a
// singleton that remembers its path and flag, so the fixture destroys it before and after a test.
struct Entry {
    std::string name, bytes;
};

std::string makeZip(const std::string& path, const std::vector<Entry>& entries) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    for (const Entry& e : entries) {
        zipOpenNewFileInZip(zip, e.name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION);
        if (!e.bytes.empty()) zipWriteInFileInZip(zip, e.bytes.data(), static_cast<unsigned>(e.bytes.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the zip's central directory, so the file has to be read back after this call;
    // earlier its bytes would be no complete archive.
    zipClose(zip, nullptr);
    return storetest::readFile(path);
}

class ExtractTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        ExtractFilesManager::destroyInstance();
        scratch = writableDir() + "scratch/";
        fs::create_directories(scratch);
    }
    void TearDown() override {
        ExtractFilesManager::destroyInstance();
        StoreTest::TearDown();
    }
    // Puts the archive into the template's UtilsData row.
    void storeArchive(const std::vector<Entry>& entries) {
        std::string bytes = makeZip(scratch + "a.zip", entries);
        std::string hex;
        // Two hex digits a byte, high half first, as an SQL X'..' literal wants: 'P' (0x50) adds
        // "50". With a signed char, bytes from 0x80 up would index before the table.
        for (unsigned char c : bytes) {
            static const char digits[] = "0123456789ABCDEF";
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
        editTemplate({"UPDATE UtilsData SET Data=X'" + hex + "' WHERE Id=1"});
    }
    ExtractFilesManager* extract() { return ExtractFilesManager::getInstance(); }
    std::string scratch;
};

TEST_F(ExtractTest, FirstInstallUnpacksTheStoredArchive) {
    std::string big(700000, 'q');  // more than one buffer
    storeArchive({{"particles/", ""}, {"particles/a.plist", "<plist/>"}, {"particles/deep/b.png", big}});
    startStore();
    extract()->Initialize();
    EXPECT_TRUE(extract()->IsParticlesExtracted());
    EXPECT_EQ(extract()->GetParticlesPath(), writableDir() + "particles/");
    EXPECT_EQ(storetest::readFile(writableDir() + "particles/a.plist"), "<plist/>");
    EXPECT_EQ(storetest::readFile(writableDir() + "particles/deep/b.png"), big);
    EXPECT_FALSE(fs::exists(writableDir() + "Particles.zip"));
    bool marked = false;
    ASSERT_TRUE(LocalDBManager::getInstance()->getParticlesExtracted(marked));
    EXPECT_TRUE(marked);

    // A later start finds the folder.
    restartStore();
    // Dropping the instance discards the remembered path and flag, so the results below must come
    // from the folder on disk.
    ExtractFilesManager::destroyInstance();
    extract()->Initialize();
    EXPECT_TRUE(extract()->IsParticlesExtracted());
    EXPECT_EQ(extract()->GetParticlesPath(), writableDir() + "particles/");
}

TEST_F(ExtractTest, TemplateArchiveHoldsTheParticlesFolder) {
    startStore();
    extract()->Initialize();
    EXPECT_TRUE(extract()->IsParticlesExtracted());
    EXPECT_EQ(extract()->GetParticlesPath(), writableDir() + "particles/");
    EXPECT_TRUE(fs::is_directory(writableDir() + "particles/"));
}

// Both folders are created, but the path follows archive order: "second/" comes after "first/" and
// wins.
TEST_F(ExtractTest, LastDirectoryEntryNamesThePath) {
    makeZip(scratch + "dirs.zip", {{"first/", ""}, {"second/", ""}});
    EXPECT_TRUE(extract()->UnzipParticleFiles(scratch + "dirs.zip", scratch + "out/"));
    EXPECT_EQ(extract()->GetParticlesPath(), scratch + "out/second/");
    EXPECT_TRUE(fs::is_directory(scratch + "out/first"));
}

TEST_F(ExtractTest, NamesThatLeaveTheFolderRefuseTheArchive) {
    for (const char* bad : {"../escape.txt", "/tmp/lexavine-absolute.txt", "particles/../../up.txt", "a\\b.txt"}) {
        SCOPED_TRACE(bad);
        std::string zip = scratch + "bad.zip";
        fs::remove(zip);
        // The good entry comes first on purpose: its absence afterwards shows that a bad name
        // later in the archive also keeps earlier entries from being left behind.
        makeZip(zip, {{"particles/ok.txt", "fine"}, {bad, "evil"}});
        EXPECT_FALSE(extract()->UnzipParticleFiles(zip, scratch + "out/"));
        EXPECT_FALSE(fs::exists(scratch + "out/particles/ok.txt"));
        EXPECT_FALSE(fs::exists(scratch + "escape.txt"));
        EXPECT_FALSE(fs::exists(writableDir() + "up.txt"));
        EXPECT_FALSE(fs::exists("/tmp/lexavine-absolute.txt"));
    }
}

TEST_F(ExtractTest, NoArchiveRowOrABrokenArchive) {
    editTemplate({"DELETE FROM UtilsData"});
    startStore();
    extract()->Initialize();
    EXPECT_FALSE(extract()->IsParticlesExtracted());
    EXPECT_FALSE(fs::exists(writableDir() + "Particles.zip"));
    storetest::writeFile(scratch + "junk.zip", "not a zip at all");
    EXPECT_FALSE(extract()->UnzipParticleFiles(scratch + "junk.zip", scratch));
    EXPECT_FALSE(extract()->UnzipParticleFiles(scratch + "missing.zip", scratch));
}

// No Initialize runs during the first start, so the folder is missing at the second one. Unpacking
// belongs to a first install, hence the flag stays false and the path empty.
TEST_F(ExtractTest, LaterStartWithoutTheFolder) {
    startStore();
    restartStore();
    extract()->Initialize();
    EXPECT_FALSE(extract()->IsParticlesExtracted());
    EXPECT_EQ(extract()->GetParticlesPath(), "");
}

}  // namespace
