// Generating the whole tree again gives byte-identical files, within the build's time budget.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/assets/AssetTestSupport.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the program named by the first argument and waits for it. No shell or PATH search is
// involved, so that argument must be a path and spaces in the others need no quoting. Returns the
// exit code, or -1 if the program could not be started or did not exit normally.
int runGenerator(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Generation, ASecondRunIsByteIdenticalAndWithinBudget) {
  // The process id keeps test processes running at the same time out of each other's folder; the
  // removal clears what an earlier process with the same id may have left.
  const fs::path out = fs::temp_directory_path() / ("lexavine-assets-" + std::to_string(::getpid()));
  fs::remove_all(out);
  auto t0 = std::chrono::steady_clock::now();
  const std::string pictures = (fs::path(assettest::resourcesRoot()) / "pictures.tsv").string();
  ASSERT_EQ(runGenerator({ASSETGEN_PATH, "--manifest", assettest::sourcePath("assets/manifest.txt"), "--out", out.string(),
                          "--pictures", pictures}),
            0);
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::cout << "[ generation ] whole tree in " << secs << " s\n";
  EXPECT_LT(secs, 120.0);
  std::string again = readAll(out / "MANIFEST.sha256");
  // Without this check, two missing manifests would both read as empty and compare equal.
  EXPECT_FALSE(again.empty());
  EXPECT_EQ(again, readAll(fs::path(assettest::resourcesRoot()) / "MANIFEST.sha256"));
  fs::remove_all(out);
}

// Without the template's picture table (another tool's build, a quick run) every picture is still drawn.
TEST(Generation, RunsWithoutThePictureTable) {
  // The different prefix keeps this output apart from the other test's, which may run in the same
  // process.
  const fs::path out = fs::temp_directory_path() / ("lexavine-assets-plain-" + std::to_string(::getpid()));
  fs::remove_all(out);
  // One class is enough here; one background and one badge then stand for the pictures.
  ASSERT_EQ(runGenerator({ASSETGEN_PATH, "--manifest", assettest::sourcePath("assets/manifest.txt"), "--out", out.string(),
                          "--classes", "mid"}),
            0);
  EXPECT_TRUE(fs::is_regular_file(out / "backgrounds" / "BG4.jpg"));
  EXPECT_TRUE(fs::is_regular_file(out / "badges" / "bg_151.png"));
  fs::remove_all(out);
}

}  // namespace
