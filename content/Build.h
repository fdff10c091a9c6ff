#pragma once
// The whole build of a template: sources, generation, validation, encrypted write, self-check and
// the atomic replacement of the previous file.
#include <string>
#include <vector>

#include "content/Generator.h"
#include "content/Sources.h"
#include "content/Validator.h"

namespace content {

struct BuildOptions {
    Profile profile = fullProfile();
    SourcePaths sources;
    std::string key;  // the passphrase, 39 bytes
};

// Exit codes of the tool.
enum BuildStatus { kBuildOk = 0, kInputError = 1, kValidationFailed = 2, kWriteFailed = 3 };

struct BuildResult {
    BuildStatus status = kBuildOk;
    std::string error;              // input or write problem
    std::vector<Finding> findings;  // rule violations (nothing was written)
    std::string summary;            // counts, distributions, sizes and timings; never the key
    std::string digest;
};

// Writes outPath (plus "pictures.tsv" and outPath + ".digest" beside it) only when every check passed;
// otherwise the previous files stay untouched.
BuildResult buildTemplate(const BuildOptions& options, const std::string& outPath);

// The rules a passphrase must meet (39 printable ASCII bytes: capitals, 12 digits, punctuation).
bool validPassphrase(const std::string& key);

}  // namespace content
