// lexavine-content: builds, validates, digests and dumps the database template CDB.db.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "content/Build.h"
#include "content/Store.h"

namespace {

// Runs one command on a template database: build creates it, while validate, digest and dump read
// it back into a model first. Options are gathered into a map and the key is obtained before the
// command is looked at, so each command needs an acceptable key. Results go to standard output and
// problems to standard error, which keeps messages out of digest and dump output. The exit code is
// kInputError for bad arguments or an unreadable database, kValidationFailed for validation
// findings, and the build's own status after a build.
const char* kUsage =
    "usage:\n"
    "  lexavine-content build    --out DIR/CDB.db --key-file F [--profile full|fixture] [--seed N] [--daily N]\n"
    "                            [--words-common F] [--words-bonus F] [--wordnet DIR]\n"
    "  lexavine-content validate --db F --key-file F [--profile full|fixture|any] [--no-quality]\n"
    "  lexavine-content digest   --db F --key-file F\n"
    "  lexavine-content dump     --db F --key-file F\n"
    "The key may also come from the environment variable LEXAVINE_DB_KEY.\n";

// Returns the exit code, so that main can report a problem and leave in one statement.
int usage(const std::string& problem) {
    std::cerr << "lexavine-content: " << problem << "\n" << kUsage;
    return content::kInputError;
}

// A key file wins over the environment variable, and one that cannot be opened is an error rather
// than a reason to fall back. On false, problem holds the text for the user and key must not be
// used.
bool readKey(const std::map<std::string, std::string>& args, std::string& key, std::string& problem) {
    auto it = args.find("--key-file");
    if (it != args.end()) {
        std::ifstream in(it->second, std::ios::binary);
        if (!in) { problem = "cannot read the key file " + it->second; return false; }
        std::ostringstream s;
        s << in.rdbuf();
        key = s.str();
    } else if (const char* env = std::getenv("LEXAVINE_DB_KEY")) {
        key = env;
    } else {
        problem = "no key: give --key-file or set LEXAVINE_DB_KEY";
        return false;
    }
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    // Checked after the trailing line ends are cut: a file with 39 characters and a final CR LF is
    // read as 41 bytes and still passes. Spaces at the end are kept and count.
    if (!content::validPassphrase(key)) {
        problem = "the key must be 39 printable ASCII characters: capitals, 12 digits and punctuation";
        return false;
    }
    return true;
}

// Accepts only text that is a non-negative decimal number to its very end: "12" gives 12, while
// "12x" and "-3" are refused. Empty text needs its own test, because strtoll would leave end on
// the terminator and look successful. The output is written even on failure.
bool number(const std::string& text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && out >= 0;
}

void printFindings(const std::vector<content::Finding>& findings) {
    for (const auto& f : findings) std::cerr << content::formatFinding(f) << "\n";
    std::cerr << findings.size() << " finding(s)\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage("no command");
    const std::string command = argv[1];
    std::map<std::string, std::string> args;
    // Options come as name and value, so the inner ++k consumes the value: for "--seed 5" the loop
    // goes on after the 5. --no-quality stands alone, and its stored "1" only marks its presence.
    // A repeated option keeps its last value.
    for (int k = 2; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--no-quality") { args[a] = "1"; continue; }
        if (a.compare(0, 2, "--") != 0 || k + 1 >= argc) return usage("bad argument " + a);
        args[a] = argv[++k];
    }
    std::string key, problem;
    if (!readKey(args, key, problem)) return usage(problem);

    if (command == "build") {
        content::BuildOptions options;
        options.key = key;
        const std::string profile = args.count("--profile") ? args["--profile"] : "full";
        // These defaults hold when the option is absent. The daily count is checked for either
        // profile but reaches only the fixture one.
        long long daily = 8, seed = 1;
        if (args.count("--daily") && !number(args["--daily"], daily)) return usage("--daily needs a number");
        if (args.count("--seed") && !number(args["--seed"], seed)) return usage("--seed needs a number");
        if (profile == "full") options.profile = content::fullProfile();
        else if (profile == "fixture") options.profile = content::fixtureProfile(static_cast<int>(daily));
        else return usage("unknown profile " + profile);
        // Set after the profile is chosen, since assigning a whole profile would overwrite the
        // seed.
        options.profile.seed = static_cast<std::uint64_t>(seed);
        if (args.count("--words-common")) options.sources.wordsCommon = args["--words-common"];
        if (args.count("--words-bonus")) options.sources.wordsBonus = args["--words-bonus"];
        if (args.count("--wordnet")) options.sources.wordnetDir = args["--wordnet"];
        if (!args.count("--out")) return usage("build needs --out");
        content::BuildResult r = content::buildTemplate(options, args["--out"]);
        if (r.status == content::kBuildOk) {
            std::cout << r.summary;
        } else {
            if (!r.error.empty()) std::cerr << "lexavine-content: " << r.error << "\n";
            if (!r.findings.empty()) printFindings(r.findings);
            std::cerr << "lexavine-content: nothing was written\n";
        }
        return r.status;
    }

    if (!args.count("--db")) return usage(command + " needs --db");
    content::Model model;
    std::string error;
    if (!content::readModel(args["--db"], key, model, &error)) {
        std::cerr << "lexavine-content: " << error << "\n";
        return content::kInputError;
    }
    if (command == "digest") {
        std::cout << content::digest(model) << "\n";
        return 0;
    }
    if (command == "dump") {
        std::cout << content::dump(model);
        return 0;
    }
    if (command == "validate") {
        const bool quality = !args.count("--no-quality");
        const std::string profile = args.count("--profile") ? args["--profile"] : "any";
        content::Expectations e;
        if (profile == "full") e = content::expectationsFor(content::fullProfile(), quality);
        else if (profile == "fixture") {
            content::Profile p = content::fixtureProfile();
            // The expected count is taken from the file itself, so a fixture built with another
            // --daily value is not measured against the default count.
            p.daily = static_cast<int>(model.tables["DailyPuzzleData"].rows.size());
            e = content::expectationsFor(p, quality);
        } else if (profile == "any") e = content::anyProfile(quality);
        else return usage("unknown profile " + profile);
        // The file check and the model check both run and their findings are joined, so one run
        // reports everything, file findings first.
        auto findings = content::checkFile(args["--db"], key);
        auto more = content::validate(model, e);
        findings.insert(findings.end(), more.begin(), more.end());
        if (findings.empty()) {
            std::cout << "valid\n";
            return 0;
        }
        printFindings(findings);
        return content::kValidationFailed;
    }
    return usage("unknown command " + command);
}
