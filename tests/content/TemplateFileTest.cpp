// The written template: encryption, self-check, determinism and the untouched previous file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "content/Build.h"
#include "content/Fixture.h"
#include "content/Store.h"
#include "sqldb/Database.h"
#include "tests/content/Common.h"

namespace content {
namespace {

// An owning copy of the passphrase, since readModel, BuildOptions and firstStatement all work with
// a std::string here.
const std::string kKey = kTestPassphrase;

// Reads the whole file in binary mode. A file that cannot be opened yields an empty string and no
// error, so a comparison with known content also proves that the file is there.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// Each test gets its own directory with a freshly written template, so a test may edit or
// overwrite path_ without affecting the next one.
class TemplateFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/lexavine-content-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/CDB.db";
        std::string error;
        ASSERT_TRUE(writeFixtureTemplate(path_, kKey, &error)) << error;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    // Result code of the first statement on a connection opened with the given key (none: nullptr).
    int firstStatement(const std::string* key) {
        sqldb::Connection db;
        // Opening is expected to succeed for a wrong or absent key as well. The key is put to the
        // test only when the statement below has to read a page.
        EXPECT_TRUE(db.open(path_, SQLITE_OPEN_READONLY, key ? key->data() : nullptr, key ? key->size() : 0));
        return db.exec("SELECT count(*) FROM sqlite_master") ? SQLITE_OK : db.errorCode();
    }

    std::string dir_, path_;
};

TEST_F(TemplateFile, OpensOnlyWithItsKey) {
    EXPECT_EQ(firstStatement(&kKey), SQLITE_OK);
    EXPECT_EQ(firstStatement(nullptr), SQLITE_NOTADB);
    const std::string wrong = "TEST-ONLY#LEXAVINE:000000111111/FIXTURF";
    EXPECT_EQ(firstStatement(&wrong), SQLITE_NOTADB);
    // A plain SQLite file begins with these 16 bytes, the last of them a NUL. The explicit length
    // keeps that NUL; without it the string would have 15 characters and the check could never
    // fail.
    EXPECT_NE(readBytes(path_).substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_FALSE(exists(path_ + "-journal"));
    EXPECT_FALSE(exists(path_ + ".tmp"));
    for (const auto& f : checkFile(path_, kKey)) ADD_FAILURE() << formatFinding(f);
}

TEST_F(TemplateFile, ReadsBackAsGeneratedAndValid) {
    Model back;
    std::string error;
    ASSERT_TRUE(readModel(path_, kKey, back, &error)) << error;
    EXPECT_TRUE(back == testing::fixtureModel());
    EXPECT_TRUE(validate(back, expectationsFor(fixtureProfile())).empty());
    // The digest is recomputed from the model read back, so this ties the side file to what the
    // database really holds. The file ends in a newline that digest() does not return.
    EXPECT_EQ(readBytes(path_ + ".digest"), digest(back) + "\n");
    EXPECT_TRUE(exists(dir_ + "/pictures.tsv"));
    Model none;
    EXPECT_FALSE(readModel(path_, "TEST-ONLY#LEXAVINE:000000111111/FIXTURF", none, &error));
}

TEST_F(TemplateFile, SameInputsGiveSameDigestButOtherBytes) {
    const std::string second = dir_ + "/second.db";
    std::string error;
    ASSERT_TRUE(writeFixtureTemplate(second, kKey, &error)) << error;
    EXPECT_EQ(readBytes(path_ + ".digest"), readBytes(second + ".digest"));
    EXPECT_NE(readBytes(path_), readBytes(second));  // random salt and IVs
}

TEST_F(TemplateFile, OtherSeedGivesOtherValidContent) {
    BuildOptions options;
    options.profile = fixtureProfile();
    options.profile.seed = 2;
    options.key = kKey;
    BuildResult r = buildTemplate(options, dir_ + "/seed2.db");
    ASSERT_EQ(r.status, kBuildOk) << r.error;
    // Only a different digest is checked here; that the content is valid follows from kBuildOk,
    // because content that breaks a rule ends in kValidationFailed.
    EXPECT_NE(r.digest + "\n", readBytes(path_ + ".digest"));
}

TEST(Determinism, DailyCountLeavesTheLevelTreeAlone) {
    const Sources& src = loadSources(SourcePaths{});
    Model eight = generate(fixtureProfile(8), src), twenty = generate(fixtureProfile(20), src);
    // The two models differ only in the requested number of daily puzzles, so a generator that let
    // this number influence its level choices would show up in one of these tables.
    for (const char* t : {"Level", "Sublevel", "Childlevel", "WordData"})
        EXPECT_TRUE(eight.tables[t] == twenty.tables[t]) << t;
    EXPECT_EQ(twenty.tables["DailyPuzzleData"].rows.size(), 20u);
    EXPECT_TRUE(validate(twenty, expectationsFor(fixtureProfile(20))).empty());
}

TEST_F(TemplateFile, FailedBuildsLeaveThePreviousTemplate) {
    const std::string before = readBytes(path_);
    // One way to make a build fail: change spoils options that are otherwise valid, and mention is
    // text that the error or the first finding must contain.
    struct Case {
        const char* name;
        std::function<void(BuildOptions&)> change;
        BuildStatus status;
        const char* mention;
    };
    const Case cases[] = {
        {"missing common words", [](BuildOptions& o) { o.sources.wordsCommon = "/nonexistent/words"; }, kInputError, "wamerican-small"},
        {"missing bonus words", [](BuildOptions& o) { o.sources.wordsBonus = "/nonexistent/words"; }, kInputError, "wamerican"},
        {"missing WordNet", [](BuildOptions& o) { o.sources.wordnetDir = "/nonexistent"; }, kInputError, "wordnet-base"},
        {"short key", [](BuildOptions& o) { o.key = "TOO-SHORT-123456789012"; }, kInputError, "39"},
        {"a rule the content misses", [](BuildOptions& o) { o.profile.minGuessWordsPerLength = 1000; }, kValidationFailed, "guess-words"},
    };
    for (const Case& c : cases) {
        BuildOptions options;
        options.profile = fixtureProfile();
        options.key = kKey;
        c.change(options);
        // The target is the existing template, so a build that touched its output before failing
        // would be noticed below.
        BuildResult r = buildTemplate(options, path_);
        EXPECT_EQ(r.status, c.status) << c.name;
        // Input errors explain themselves in r.error, while a failed validation names its rule in
        // a finding. Joining the two lets one search serve both kinds, and the empty() test guards
        // findings[0].
        EXPECT_NE((r.error + (r.findings.empty() ? "" : formatFinding(r.findings[0]))).find(c.mention), std::string::npos) << c.name << ": " << r.error;
        EXPECT_EQ(readBytes(path_), before) << c.name;
        EXPECT_FALSE(exists(path_ + ".tmp")) << c.name;
    }
}

TEST_F(TemplateFile, LeftoverTableInTheFileIsFound) {
    {
        // The inner scope ends this connection before readModel opens the same file.
        sqldb::Connection db;
        ASSERT_TRUE(db.open(path_, SQLITE_OPEN_READWRITE, kKey));
        // AUTOINCREMENT makes SQLite create sqlite_sequence too, so the single extra table leads
        // to three schema findings. The UPDATE adds the fourth, no-progress.
        ASSERT_TRUE(db.exec("CREATE TABLE TempTable (Id INTEGER PRIMARY KEY AUTOINCREMENT, Date TEXT); "
                            "INSERT INTO TempTable (Date) VALUES ('17_08_2023'); "
                            "UPDATE DailyPuzzleData SET Timekey = '17_08_2023' WHERE Puzzleid = 1"));
    }
    Model m;
    std::string error;
    ASSERT_TRUE(readModel(path_, kKey, m, &error)) << error;
    std::set<std::string> rules;
    // Collecting rule and table in a set makes the check independent of the order and number of
    // findings.
    for (const auto& f : validate(m, expectationsFor(fixtureProfile()))) rules.insert(f.rule + " " + f.table);
    EXPECT_EQ(rules, (std::set<std::string>{"schema sqlite_master", "schema TempTable", "schema sqlite_sequence", "no-progress DailyPuzzleData"}));
}

}  // namespace
}  // namespace content
