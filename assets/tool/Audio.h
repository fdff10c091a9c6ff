// A small synthesiser for the effects and the music loops (mono, 44.1 kHz, float samples).
#pragma once

#include <vector>

#include "assets/tool/Manifest.h"

namespace assetgen {

constexpr int kSampleRate = 44100;

// Renders an effect row: tonal notes, glides, filtered noise, knocks, crackle, clinks and ratchets.
// Normalised to -1 dBFS peak.
std::vector<float> synthEffect(const Asset& a);
// Renders a music row: pad, bass, pentatonic lead and optional shaker over whole bars that loop.
// Normalised to about -16 dBFS RMS.
std::vector<float> synthMusic(const Asset& a);
// Length in seconds of a music row (whole bars close to 24 s).
double musicLength(const Asset& a);

}  // namespace assetgen
