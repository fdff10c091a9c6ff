#pragma once
// A scratch directory per test, with the file singletons reset around it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

namespace engine::testio {

class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lexavine-io-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        resetSingletons();
        files()->setDefaultResourceRootPath(dir + "res");
        files()->setWritablePath(dir + "writable");
    }
    void TearDown() override {
        resetSingletons();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static void resetSingletons() {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }
    static FileUtils* files() { return FileUtils::getInstance(); }
    // Writes a file below the scratch directory (parents created) and answers its full path.
    std::string put(const std::string& relative, const std::string& text = "x") {
        std::string path = dir + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(files()->writeStringToFile(text, path)) << path;
        return path;
    }

    std::string dir;  // ends with "/"
};

}  // namespace engine::testio
