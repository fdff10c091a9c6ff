// Particle descriptions: XML property lists with every key the engine's particle reader uses.
#pragma once

#include <string>
#include <vector>

#include "assets/tool/Manifest.h"

namespace assetgen {

// Every key a description carries, in file order.
const std::vector<std::string>& particleKeys();
// The property list for a particle row; manifest params override the defaults.
std::string particlePlist(const Asset& a);

}  // namespace assetgen
