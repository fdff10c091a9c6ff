// Deterministic file encoders: PNG (libpng), JPEG (libjpeg), MP3 (libmp3lame), and file hashing.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

// Writes a cairo ARGB32 surface as an RGBA PNG (unpremultiplied, zlib level 3, no time or text chunks).
void writePng(const std::string& path, cairo_surface_t* surface);
// Writes the surface's colour as a baseline JFIF JPEG at the given quality.
void writeJpeg(const std::string& path, cairo_surface_t* surface, int quality = 85);
// Encodes mono 44.1 kHz samples in [-1, 1] as CBR MP3 with a LAME info tag and no ID3 tag.
void writeMp3(const std::string& path, const std::vector<float>& samples, int kbps);
// Hex SHA-256 of a file's content.
std::string sha256File(const std::string& path);
// Creates the parent folders of a path.
void makeParents(const std::string& path);

}  // namespace assetgen
