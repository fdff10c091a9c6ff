/*
 * Runs buildTemplate with the fixture profile and folds the outcome into a bool and one message:
 * the error first, then the findings, separated by newlines.
 */
#include "content/Fixture.h"

#include "content/Build.h"

namespace content {

bool writeFixtureTemplate(const std::string& path, const std::string& passphrase, std::string* error, int daily) {
    BuildOptions options;
    options.profile = fixtureProfile(daily);
    options.key = passphrase;
    BuildResult r = buildTemplate(options, path);
    if (r.status == kBuildOk) return true;
    if (error) {
        *error = r.error;
        for (const Finding& f : r.findings) *error += (error->empty() ? "" : "\n") + formatFinding(f);
    }
    return false;
}

}  // namespace content
