// Picture recipes: each draws one asset onto a transparent ARGB32 canvas of its exact size.
#pragma once

#include <cairo.h>

#include <vector>

#include "assets/tool/Draw.h"
#include "assets/tool/Manifest.h"

namespace assetgen {

// Draws a picture asset (frame, image, jpg, ptex) of size w x h; throws on an unknown recipe.
void drawRecipe(cairo_t* cr, const Asset& a, int w, int h);

// Scene recipes (Scene.cpp).
void drawScene(cairo_t* cr, const Asset& a, int w, int h);
void drawBadge(cairo_t* cr, const Asset& a, int w, int h);
void drawPromo(cairo_t* cr, const Asset& a, int w, int h);
// Where the promotion picture puts its title tiles and its play button: the button at the right, the tiles
// centred in the room left of it, so neither covers the other at any canvas size.
struct PromoLayout {
  std::vector<Box> tiles;
  double buttonX, buttonY, buttonR;
};
PromoLayout promoLayout(int w, int h, size_t letters);
void drawHearts(cairo_t* cr, const Asset& a, int w, int h);

}  // namespace assetgen
