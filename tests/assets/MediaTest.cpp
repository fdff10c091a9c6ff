// Sounds decode to their lengths, fonts cover the game's characters, particle descriptions are complete.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>

#include "assets/tool/Audio.h"
#include "assets/tool/Manifest.h"
#include "engine/io/FileUtils.h"
#include "tests/assets/AssetTestSupport.h"

namespace fs = std::filesystem;
using namespace assettest;

namespace {

// The defaults describe a failed decode. The rate and channels may be filled in even so, so check
// ok before relying on the rest.
struct Decoded {
  bool ok = false;
  long rate = 0;
  int channels = 0;
  double seconds = 0;
  double rmsDb = -200;
};

// Decodes the whole file in 64 KiB blocks, keeping only a running sum of squares and a sample
// count, from which length and loudness follow. Whatever goes wrong, the result comes back with ok
// false.
Decoded decodeMp3(const std::string& path) {
  Decoded d;
  int err = MPG123_OK;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (!h) return d;
  // Float output is what lets the read loop treat the buffer as floats. Gapless decoding drops the
  // encoder's padding where the file records it, which would otherwise lengthen short effects.
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_GAPLESS, 0.0);
  if (mpg123_open(h, path.c_str()) == MPG123_OK) {
    int enc = 0;
    mpg123_getformat(h, &d.rate, &d.channels, &enc);
    std::vector<unsigned char> buf(1 << 16);
    size_t got = 0;
    double sum = 0;
    long frames = 0;
    int rc;
    do {
      // The last call (MPG123_DONE) may still deliver samples.
      rc = mpg123_read(h, buf.data(), buf.size(), &got);
      const float* s = reinterpret_cast<const float*>(buf.data());
      for (size_t i = 0; i < got / sizeof(float); ++i) sum += double(s[i]) * s[i];
      // Despite its name this counts single samples over all channels, which is why the length
      // below divides by the channel count too: 88200 samples in 2 channels at 44100 Hz last 1
      // second.
      frames += static_cast<long>(got / sizeof(float));
    } while (rc == MPG123_OK || rc == MPG123_NEW_FORMAT);
    // Any other end of the loop is a decoding error, so a file that breaks off with one stays not
    // ok even if samples were delivered.
    if (rc == MPG123_DONE && frames > 0 && d.rate > 0 && d.channels > 0) {
      d.ok = true;
      d.seconds = double(frames) / d.channels / d.rate;
      // Ten times the logarithm of the mean square equals twenty times that of the RMS: an RMS of
      // 0.01 has a mean square of 0.0001 and gives -40 dB. The floor of 1e-20 keeps pure silence
      // from reaching log10(0) and yields -200, the same as the field's default.
      d.rmsDb = 10 * std::log10(std::max(1e-20, sum / frames));
    }
  }
  mpg123_close(h);
  mpg123_delete(h);
  return d;
}

// The manifest decides which files are looked for and how long they should be, so a sound listed
// there but absent from the tree fails on decoding.
TEST(Sounds, EveryMp3DecodesToItsLengthAndIsAudible) {
  ASSERT_EQ(mpg123_init(), MPG123_OK);
  assetgen::Manifest m = assetgen::loadManifest(sourcePath("assets/manifest.txt"));
  int music = 0, effects = 0;
  for (const assetgen::Asset& a : m.assets) {
    if (a.kind != assetgen::Kind::Music && a.kind != assetgen::Kind::Sfx) continue;
    const bool isMusic = a.kind == assetgen::Kind::Music;
    (isMusic ? music : effects)++;
    Decoded d = decodeMp3(resourcesRoot() + "/common/" + a.name);
    ASSERT_TRUE(d.ok) << a.name;
    EXPECT_EQ(d.rate, 44100) << a.name;
    EXPECT_EQ(d.channels, 1) << a.name;
    EXPECT_GT(d.rmsDb, -40) << a.name;
    const double expected = isMusic ? assetgen::musicLength(a) : a.num("len", 0);
    // The tolerance is relative: a sound of 2 seconds may measure from 1.8 to 2.2.
    EXPECT_NEAR(d.seconds, expected, 0.1 * expected) << a.name;
    if (isMusic) {
      EXPECT_GE(d.seconds, 20) << a.name;
    }
  }
  // Fixed totals keep the loop from passing on a manifest that lost its sounds; adding or removing
  // one means changing them.
  EXPECT_EQ(music, 6);
  EXPECT_EQ(effects, 31);
  mpg123_exit();
}

TEST(Fonts, BothLoadAndCoverTheGamesCharacters) {
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?%/+-'()";
  for (const char* font : {"fonts/arial.ttf", "fonts/Marker Felt.ttf"}) {
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(lib, (resourcesRoot() + "/common/" + font).c_str(), 0, &face), 0) << font;
    for (char ch : chars) {
      if (ch == ' ') continue;
      // Glyph index 0 is FreeType's answer for a character the font does not map.
      EXPECT_NE(FT_Get_Char_Index(face, static_cast<FT_ULong>(ch)), 0u) << font << " lacks '" << ch << "'";
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  for (const char* licence : {"LICENSE-LiberationSans.txt", "LICENSE-Comfortaa.txt"})
    EXPECT_TRUE(fs::is_regular_file(resourcesRoot() + "/common/fonts/" + licence)) << licence;
}

TEST(Particles, EveryDescriptionHasEveryKeyAndItsTexture) {
  std::vector<std::string> keys = {"maxParticles", "duration", "emitterType", "angle", "angleVariance", "speed",
                                   "speedVariance", "gravityx", "gravityy", "radialAcceleration",
                                   "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance",
                                   "sourcePositionx", "sourcePositiony", "sourcePositionVariancex",
                                   "sourcePositionVariancey", "particleLifespan", "particleLifespanVariance",
                                   "startParticleSize", "startParticleSizeVariance", "finishParticleSize",
                                   "finishParticleSizeVariance", "rotationStart", "rotationStartVariance",
                                   "rotationEnd", "rotationEndVariance", "blendFuncSource", "blendFuncDestination",
                                   "maxRadius", "maxRadiusVariance", "minRadius", "minRadiusVariance",
                                   "rotatePerSecond", "rotatePerSecondVariance", "textureFileName"};
  // Four colour groups with four channels each add 16 keys, such as startColorRed.
  for (const char* group : {"startColor", "startColorVariance", "finishColor", "finishColorVariance"})
    for (const char* ch : {"Red", "Green", "Blue", "Alpha"}) keys.push_back(std::string(group) + ch);

  const fs::path folder = resourcesRoot() + "/common/particles";
  int descriptions = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    // The folder also holds the textures, which are not descriptions.
    if (e.path().extension() != ".plist") continue;
    ++descriptions;
    engine::ValueMap p = engine::FileUtils::getInstance()->getValueMapFromFile(e.path().string());
    for (const std::string& k : keys) EXPECT_EQ(p.count(k), 1u) << e.path().filename() << " lacks " << k;
    // Unlike the check in the loop above, this one ends the test, since at() on the next line
    // needs the key.
    ASSERT_EQ(p.count("textureFileName"), 1u);
    EXPECT_TRUE(fs::is_regular_file(folder / p.at("textureFileName").asString())) << e.path().filename();
    EXPECT_GT(p.at("maxParticles").asInt(), 0) << e.path().filename();
    EXPECT_GT(p.at("particleLifespan").asDouble(), 0) << e.path().filename();
  }
  EXPECT_EQ(descriptions, 29);
}

}  // namespace
