// Picture recipes: each draws one asset onto a transparent ARGB32 canvas of its exact size.
#pragma once

#include <cairo.h>

#include "assets/tool/Manifest.h"

namespace assetgen {

// Draws a picture asset (frame, image, jpg, ptex) of size w x h; throws on an unknown recipe.
void drawRecipe(cairo_t* cr, const Asset& a, int w, int h);

// Scene recipes (Scene.cpp).
void drawScene(cairo_t* cr, const Asset& a, int w, int h);
void drawBadge(cairo_t* cr, const Asset& a, int w, int h);
void drawPromo(cairo_t* cr, const Asset& a, int w, int h);
void drawHearts(cairo_t* cr, const Asset& a, int w, int h);

}  // namespace assetgen
