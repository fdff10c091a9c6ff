/*
 * Encodes cairo surfaces as PNG or JPEG and float samples as MP3, and hashes files with SHA-256.
 * The writers open their output through one helper, which creates missing parent folders and
 * returns a handle that closes itself on return or throw. The image writers flush the surface
 * first, then convert one row at a time from cairo's packed 32-bit pixels into a reused buffer.
 * The MP3 writer instead builds the whole stream in memory and opens the file last.
 */
#include "assets/tool/Encode.h"

#include <jpeglib.h>
#include <lame/lame.h>
#include <openssl/evp.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace assetgen {

namespace {

// unique_ptr skips a null pointer itself; the check keeps the deleter valid when called directly,
// since fclose on null is undefined.
struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

FilePtr openWrite(const std::string& path) {
  // fopen does not create folders, so this has to come before the open.
  makeParents(path);
  FilePtr f(std::fopen(path.c_str(), "wb"));
  if (!f) throw std::runtime_error("cannot write " + path);
  return f;
}

}  // namespace

void makeParents(const std::string& path) {
  std::filesystem::path p(path);
  // A bare name such as "a.png" has no parent path, so there is nothing to create. Folders that
  // already exist are accepted.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
}

void writePng(const std::string& path, cairo_surface_t* surface) {
  // Pending drawing must reach the pixel buffer before its bytes are read directly.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 4);

  FilePtr f = openWrite(path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) throw std::runtime_error("libpng init failed");
  // libpng reports errors by jumping back here, where setjmp then returns nonzero. The structs are
  // freed by hand; row and f were built earlier, so the throw destroys them as usual.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG encoding failed for " + path);
  }
  png_init_io(png, f.get());
  png_set_compression_level(png, 3);
  // Unfiltered rows: our flat generated art packs as small without filters, and decodes in about half the time
  // (a sheet is decoded while a frame waits for it).
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    // The stride is in bytes and may exceed w * 4, so row starts are computed from it and not from
    // the width.
    const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = src[x];
      unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      unsigned char* o = &row[static_cast<size_t>(x) * 4];
      // Zero alpha would divide by zero below, so such pixels become transparent black.
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      // Cairo stores colour multiplied by alpha, while PNG wants it straight. Adding a / 2 rounds
      // to nearest: r = 64 with a = 128 gives (16320 + 64) / 128 = 128.
      o[0] = static_cast<unsigned char>((r * 255 + a / 2) / a);
      o[1] = static_cast<unsigned char>((g * 255 + a / 2) / a);
      o[2] = static_cast<unsigned char>((b * 255 + a / 2) / a);
      o[3] = static_cast<unsigned char>(a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

// Alpha is dropped and the colour stays premultiplied, so translucent pixels come out as if laid
// over black.
void writeJpeg(const std::string& path, cairo_surface_t* surface, int quality) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);

  FilePtr f = openWrite(path);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f.get());
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline, which both picks the source row and ends the
  // loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(cinfo.next_scanline) * stride);
    for (int x = 0; x < w; ++x) {
      row[static_cast<size_t>(x) * 3 + 0] = static_cast<unsigned char>((src[x] >> 16) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>((src[x] >> 8) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>(src[x] & 0xFF);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // Writes out the remaining data, so it must run while f is still open.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
}

void writeMp3(const std::string& path, const std::vector<float>& samples, int kbps) {
  lame_global_flags* gf = lame_init();
  if (!gf) throw std::runtime_error("lame init failed");
  lame_set_num_channels(gf, 1);
  lame_set_in_samplerate(gf, 44100);
  lame_set_out_samplerate(gf, 44100);
  lame_set_mode(gf, MONO);
  lame_set_VBR(gf, vbr_off);
  lame_set_brate(gf, kbps);
  lame_set_quality(gf, 2);
  lame_set_bWriteVbrTag(gf, 1);
  lame_set_write_id3tag_automatic(gf, 0);
  // The settings above are checked and applied here, so they have to be set first.
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    throw std::runtime_error("lame parameters rejected");
  }
  // Room for 1.25 bytes per sample plus 7200, with another 7200 for the flush: 44100 samples give
  // 55125 + 14400 = 69525 bytes.
  std::vector<unsigned char> out(samples.size() * 5 / 4 + 7200 * 2);
  int n = lame_encode_buffer_ieee_float(gf, samples.data(), samples.data(), static_cast<int>(samples.size()),
                                        out.data(), static_cast<int>(out.size()));
  if (n < 0) {
    lame_close(gf);
    throw std::runtime_error("mp3 encoding failed for " + path);
  }
  // The flush appends the last frames after the n bytes already written, within the space left.
  int m = lame_encode_flush(gf, out.data() + n, static_cast<int>(out.size()) - n);
  if (m < 0) {
    lame_close(gf);
    throw std::runtime_error("mp3 flush failed for " + path);
  }
  out.resize(static_cast<size_t>(n + m));
  // The first frame is a placeholder for the info tag (encoder delay and padding for gapless decoders).
  unsigned char tag[4096];
  // The tag is complete only after the flush, and gf must still be open to supply it.
  size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof(tag));
  lame_close(gf);
  if (tagSize > 0 && tagSize <= out.size()) std::copy(tag, tag + tagSize, out.begin());
  FilePtr f = openWrite(path);
  if (std::fwrite(out.data(), 1, out.size(), f.get()) != out.size()) throw std::runtime_error("short write " + path);
}

std::string sha256File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
  char buf[1 << 16];
  // The last read usually comes up short and ends the loop, but gcount still counts its bytes, so
  // they are hashed first. A 70000-byte file is read as 65536 and then 4464 bytes.
  while (in) {
    in.read(buf, sizeof(buf));
    EVP_DigestUpdate(ctx.get(), buf, static_cast<size_t>(in.gcount()));
  }
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned len = 0;
  EVP_DigestFinal_ex(ctx.get(), md, &len);
  static const char* hexd = "0123456789abcdef";
  std::string s;
  for (unsigned i = 0; i < len; ++i) {
    // High half first, so byte 0xAF becomes "af" and the 32-byte digest gives 64 characters.
    s += hexd[md[i] >> 4];
    s += hexd[md[i] & 15];
  }
  return s;
}

}  // namespace assetgen
