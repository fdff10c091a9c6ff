/*
 * Turns a particle row of the manifest into an XML property list by layering values in a map:
 * zeros for each known key, then defaults, then colours derived from "hue", then the row's own
 * params. Later layers win, so their order matters. particleKeys both seeds the map and fixes the
 * output order, which means that a key added there is accepted from the manifest and written out
 * without further changes, as a real unless isInteger names it.
 */
#include "assets/tool/Particles.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>

#include "assets/tool/Pack.h"

namespace assetgen {

namespace {

const char* kChannels[] = {"Red", "Green", "Blue", "Alpha"};

std::vector<std::string> buildKeys() {
  std::vector<std::string> keys = {"maxParticles", "duration", "emitterType", "angle", "angleVariance", "speed",
                                   "speedVariance", "gravityx", "gravityy", "radialAcceleration",
                                   "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance",
                                   "sourcePositionx", "sourcePositiony", "sourcePositionVariancex",
                                   "sourcePositionVariancey", "particleLifespan", "particleLifespanVariance",
                                   "startParticleSize", "startParticleSizeVariance", "finishParticleSize",
                                   "finishParticleSizeVariance", "rotationStart", "rotationStartVariance",
                                   "rotationEnd", "rotationEndVariance"};
  for (const char* group : {"startColor", "startColorVariance", "finishColor", "finishColorVariance"})
    for (const char* ch : kChannels) keys.push_back(std::string(group) + ch);
  for (const char* k : {"blendFuncSource", "blendFuncDestination", "maxRadius", "maxRadiusVariance", "minRadius",
                        "minRadiusVariance", "rotatePerSecond", "rotatePerSecondVariance", "textureFileName"})
    keys.push_back(k);
  return keys;
}

bool isInteger(const std::string& key) {
  return key == "maxParticles" || key == "emitterType" || key == "blendFuncSource" || key == "blendFuncDestination";
}

// Sets the four channels of a colour group from "r,g,b,a".
void setColour(std::map<std::string, std::string>& v, const std::string& group, const std::string& rgba) {
  // "1,0.5,0,1" for startColor sets startColorRed to 1, startColorGreen to 0.5 and so on, kept as
  // text. Fewer than four parts throw; parts after the fourth are ignored.
  std::istringstream in(rgba);
  std::string part;
  for (int i = 0; i < 4; ++i) {
    if (!std::getline(in, part, ',')) throw std::runtime_error("colour needs four channels: " + rgba);
    v[group + kChannels[i]] = part;
  }
}

std::string fmt(double d) {
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%.4g", d);
  return buf;
}

}  // namespace

const std::vector<std::string>& particleKeys() {
  static const std::vector<std::string> keys = buildKeys();
  return keys;
}

std::string particlePlist(const Asset& a) {
  std::map<std::string, std::string> v;
  for (const std::string& k : particleKeys()) v[k] = "0";
  v["maxParticles"] = "40";
  v["duration"] = "-1";
  v["angle"] = "90";
  v["angleVariance"] = "180";
  v["speed"] = "100";
  v["particleLifespan"] = "1";
  v["startParticleSize"] = "32";
  v["finishParticleSize"] = "8";
  v["blendFuncSource"] = "770";
  v["blendFuncDestination"] = "1";
  setColour(v, "startColor", "1,1,1,1");
  setColour(v, "finishColor", "1,1,1,0");
  if (a.params.count("hue")) {
    // Hue around the colour wheel for the per-letter fireworks.
    double h = (a.num("hue", 1) - 1) / 8.0 * 6.0;
    // Eight hue steps make one turn through six sectors. Hue 2 gives h = 0.75, sector 0 and x =
    // 0.75, so red is 1, green 0.75 and blue 0; hue 9 gives h = 6, which wraps to the red of hue
    // 1.
    double x = 1 - std::fabs(std::fmod(h, 2.0) - 1);
    double rgb[3] = {0, 0, 0};
    int sector = static_cast<int>(h) % 6;
    const int order[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
    rgb[order[sector][0]] = 1;
    rgb[order[sector][1]] = x;
    // Lifts the channels from 0..1 to 0.35..1, so that a pure red becomes 1, 0.35, 0.35 and no
    // channel is dark.
    for (double& c : rgb) c = 0.35 + 0.65 * c;
    setColour(v, "startColor", fmt(rgb[0]) + "," + fmt(rgb[1]) + "," + fmt(rgb[2]) + ",1");
    // Green and blue drop to 70% while alpha goes to 0, so the particle turns redder as it fades.
    setColour(v, "finishColor", fmt(rgb[0]) + "," + fmt(rgb[1] * 0.7) + "," + fmt(rgb[2] * 0.7) + ",0");
  }
  // The map yields its keys in sorted order, so "start" sets all four channels before a single
  // "startColorRed" overrides one of them. An explicit "start" also replaces the colour made from
  // the hue. A key that was not seeded above ends in the error.
  for (const auto& [key, value] : a.params) {
    if (key == "start") setColour(v, "startColor", value);
    else if (key == "startVar") setColour(v, "startColorVariance", value);
    else if (key == "finish") setColour(v, "finishColor", value);
    else if (key == "finishVar") setColour(v, "finishColorVariance", value);
    else if (key == "tex") v["textureFileName"] = value;
    else if (key == "hue") continue;
    else if (v.count(key)) v[key] = value;
    else throw std::runtime_error("unknown particle key " + key + " in " + a.name);
  }
  // "0" is the seed value, so here it means that no row param set the texture.
  if (v["textureFileName"] == "0") throw std::runtime_error(a.name + " needs a texture");
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  for (const std::string& k : particleKeys()) {
    o << " <key>" << k << "</key>";
    // Integer keys are parsed and rounded, so "39.6" becomes 40 and text that is no number throws;
    // reals are copied out as written.
    if (k == "textureFileName") o << "<string>" << xmlEscape(v[k]) << "</string>\n";
    else if (isInteger(k)) o << "<integer>" << std::lround(std::stod(v[k])) << "</integer>\n";
    else o << "<real>" << v[k] << "</real>\n";
  }
  o << "</dict>\n</plist>\n";
  return o.str();
}

}  // namespace assetgen
