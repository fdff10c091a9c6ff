// White creature emblems for the badge medallions, chosen by the badge's name.
#pragma once

#include <cairo.h>

#include <string>

#include "assets/tool/Draw.h"

namespace assetgen {

// The creature drawn for a badge name ("HORSE" -> "horse", "PUPPY" -> "dog"), or "" when the generator has no
// drawing for it (the badge then shows the name's first letter).
std::string badgeEmblemOf(const std::string& name);

// Draws the emblem centred at (cx, cy) within a square of side `size`. Badges of one emblem differ by `variant`
// (their number among them): odd ones face left, and some details change. Throws std::runtime_error on an
// unknown emblem.
void drawCreatureEmblem(cairo_t* cr, const std::string& emblem, double cx, double cy, double size, int variant);

}  // namespace assetgen
