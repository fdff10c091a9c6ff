#pragma once
// Shared by the content tests: the fixture model, generated once per test process.
#include "content/Generator.h"
#include "content/Sources.h"

namespace content::testing {

inline const Model& fixtureModel() {
    static const Model model = generate(fixtureProfile(), loadSources(SourcePaths{}));
    return model;
}

}  // namespace content::testing
