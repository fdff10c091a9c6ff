/*
 * Turns an Asset's parameters into float sample buffers, either one short effect or one looping
 * piece of music. Both paths add their layers into a zeroed buffer with += and set the level last,
 * so single voices may overshoot before the final gain. Text such as note names and chord numerals
 * is parsed into semitones, then into frequencies, and osc shapes the waveform for addNote and the
 * glide. Random choices come from an Rng built from the asset's name, so adding or moving a draw
 * changes the sound of what follows. Effects stop at the buffer's end, while music wraps round to
 * its start.
 */
#include "assets/tool/Audio.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

#include "assets/tool/Draw.h"

namespace assetgen {

namespace {

constexpr double kTau = 6.283185307179586;

// Splits at commas and drops empty items, so "C4,,E4" gives two entries and an empty string gives
// none.
std::vector<std::string> list(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) out.push_back(item);
  return out;
}

int semitoneOf(char letter) {
  // Semitones above C, indexed from A, which is why the first two entries are the highest.
  static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (letter < 'A' || letter > 'G') throw std::runtime_error(std::string("bad note letter ") + letter);
  return semis[letter - 'A'];
}

// "C6", "F#4", "Bb3" -> MIDI number.
int midiOf(const std::string& note) {
  if (note.empty()) throw std::runtime_error("empty note");
  int semi = semitoneOf(note[0]);
  size_t i = 1;
  if (i < note.size() && note[i] == '#') ++semi, ++i;
  if (i < note.size() && note[i] == 'b') --semi, ++i;
  // The octave number follows the accidental. "F#4" gives 12 * 5 + 6 = 66, and "Bb3" gives 12 * 4
  // + 10 = 58. std::stoi throws if no number is left.
  return 12 * (std::stoi(note.substr(i)) + 1) + semi;
}

// Equal temperament around A4: number 69 gives 440 Hz and 81 gives 880 Hz.
double hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// One oscillator sample at phase p (cycles) and time t since the note's start.
double osc(const std::string& type, double p, double t, double dec) {
  double w = kTau * p;
  if (type == "sine") return std::sin(w);
  // asin(sin(w)) folds the phase into a triangle between -pi/2 and pi/2, and the factor brings it
  // to -1..1.
  if (type == "tri") return 2.0 / M_PI * std::asin(std::sin(w));
  if (type == "square") return std::sin(w) + std::sin(3 * w) / 3 + std::sin(5 * w) / 5;
  // The overtones fade faster than the note's own envelope, so the tone starts bright and ends
  // close to a sine.
  if (type == "pluck") return std::sin(w) + 0.45 * std::sin(2 * w) * std::exp(-t / (dec * 0.5)) + 0.25 * std::sin(3 * w) * std::exp(-t / (dec * 0.3));
  if (type == "marimba") return std::sin(w) + 0.35 * std::sin(4 * w) * std::exp(-t / 0.03);
  // The added 0.01 keeps the divisor above zero when dec is 0.
  if (type == "bell") return std::sin(w + 1.8 * std::exp(-t / (dec * 0.6 + 0.01)) * std::sin(3.5 * w));
  if (type == "fm") return std::sin(w + 2.5 * std::exp(-t / 0.2) * std::sin(w));
  throw std::runtime_error("unknown oscillator " + type);
}

// Adds a note into buf starting at t0 (seconds); wraps around when loop is set.
void addNote(std::vector<float>& buf, double t0, double f, double len, double att, double dec, double amp,
             const std::string& type, bool loop) {
  const size_t n = buf.size();
  // The cast to an unsigned type needs t0 to be zero or more.
  size_t start = static_cast<size_t>(t0 * kSampleRate);
  size_t count = static_cast<size_t>(len * kSampleRate);
  for (size_t i = 0; i < count; ++i) {
    size_t idx = start + i;
    if (idx >= n) {
      if (!loop) break;
      idx %= n;
    }
    double t = double(i) / kSampleRate;
    // A linear rise to 1 at att, then an exponential fall that reaches about 37% after another dec
    // seconds.
    double env = t < att ? t / att : std::exp(-(t - att) / dec);
    double tail = double(count - i) / kSampleRate;
    // The decay alone never reaches zero, so the last 5 ms ramp down to stop the cut-off from
    // clicking.
    if (tail < 0.005) env *= tail / 0.005;
    buf[idx] += static_cast<float>(amp * env * osc(type, f * t, t, dec));
  }
}

// Biquad band-pass (constant peak gain).
struct BandPass {
  double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void set(double f, double q) {
    // The centre is capped at 0.45 of the sample rate, 19845 Hz, to stay below half the rate. The
    // middle input coefficient of this filter is zero, so there is no b1.
    double w = kTau * std::min(f, kSampleRate * 0.45) / kSampleRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  double run(double x) {
    double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value has to be moved before the newer one overwrites it. The history survives
    // set(), which lets a sweep retune the filter while it runs.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

void normalisePeak(std::vector<float>& buf, double peak) {
  float m = 0;
  for (float v : buf) m = std::max(m, std::fabs(v));
  // A silent or empty buffer is left alone, which also avoids dividing by zero.
  if (m <= 0) return;
  float g = static_cast<float>(peak / m);
  for (float& v : buf) v *= g;
}

// Adds one repetition of the effect at t0. Each layer is switched on by its own parameters and
// they simply sum; the random layers share rng, so their order here is part of the result.
void renderEvent(std::vector<float>& buf, const Asset& a, double t0, double len, Rng& rng) {
  const size_t n = buf.size();
  const double dec = a.num("dec", 0.1);
  const std::string type = a.param("osc", "sine");
  // Tonal notes.
  std::vector<std::string> notes = list(a.param("notes"));
  double step = a.num("step", 0.1);
  for (size_t i = 0; i < notes.size(); ++i) {
    double start = t0 + i * step;
    // The last note rings half as long again as the others.
    double nd = i + 1 == notes.size() ? dec * 1.5 : dec;
    addNote(buf, start, hz(midiOf(notes[i])), std::max(0.01, t0 + len - start), 0.003, nd, 0.6, type, false);
  }
  // A sweeping voice.
  if (a.params.count("glide")) {
    std::string g = a.param("glide");
    size_t colon = g.find(':');
    // "800:200" sweeps down by equal ratios and passes 400 Hz halfway. Without a colon, npos + 1
    // wraps to 0, so both ends read the whole string and the pitch stays constant.
    double f0 = std::stod(g.substr(0, colon)), f1 = std::stod(g.substr(colon + 1));
    double phase = 0;
    size_t start = static_cast<size_t>(t0 * kSampleRate), count = static_cast<size_t>(len * kSampleRate);
    for (size_t i = 0; i < count && start + i < n; ++i) {
      double t = double(i) / kSampleRate, u = t / len;
      // Phase is summed sample by sample because the frequency changes; multiplying the current
      // frequency by t would give the wrong pitch.
      phase += f0 * std::pow(f1 / f0, u) / kSampleRate;
      double env = std::min(1.0, t / 0.005) * std::exp(-t / (dec * 2)) * std::min(1.0, (1 - u) / 0.2);
      buf[start + i] += static_cast<float>(0.6 * env * osc(type, phase, t, dec));
    }
  }
  // Band-passed noise.
  if (a.params.count("nf")) {
    double f0 = a.num("nf", 1000), f1 = a.num("nf1", f0), q = a.num("nq", 1), amp = a.num("namp", 0.5);
    double nd = a.num("ndec", 0.05);
    bool swell = a.param("nshape") == "swell";
    BandPass bp;
    size_t start = static_cast<size_t>(t0 * kSampleRate), count = static_cast<size_t>(len * kSampleRate);
    for (size_t i = 0; i < count && start + i < n; ++i) {
      double t = double(i) / kSampleRate, u = t / len;
      // Coefficients are refreshed every 32 samples, including the first, which spares the
      // trigonometry on each sample.
      if (i % 32 == 0) bp.set(f0 * std::pow(f1 / f0, u), q);
      double env = swell ? std::pow(std::sin(M_PI * u), 2) : std::exp(-t / nd);
      buf[start + i] += static_cast<float>(amp * env * bp.run(rng.range(-1, 1)) * 3);
    }
  }
  // Low knock with a falling pitch.
  if (a.params.count("thump")) {
    double f = a.num("thump", 100), td = a.num("tdec", 0.05), phase = 0;
    size_t start = static_cast<size_t>(t0 * kSampleRate), count = static_cast<size_t>(len * kSampleRate);
    for (size_t i = 0; i < count && start + i < n; ++i) {
      double t = double(i) / kSampleRate;
      // Starts at twice f and settles towards f with a 30 ms time constant.
      phase += f * (1 + std::exp(-t / 0.03)) / kSampleRate;
      buf[start + i] += static_cast<float>(0.9 * std::min(1.0, t / 0.001) * std::exp(-t / td) * std::sin(kTau * phase));
    }
  }
  auto burst = [&](double at, double dur, double amp) {
    size_t s0 = static_cast<size_t>(at * kSampleRate), count = static_cast<size_t>(dur * kSampleRate);
    for (size_t i = 0; i < count && s0 + i < n; ++i)
      buf[s0 + i] += static_cast<float>(amp * (1 - double(i) / count) * rng.range(-1, 1));
  };
  for (int i = 0, c = static_cast<int>(a.num("crackle", 0)); i < c; ++i)
    burst(t0 + rng.range(0, len * 0.8), rng.range(0.002, 0.008), rng.range(0.3, 0.9));
  for (int i = 0, c = static_cast<int>(a.num("clinks", 0)); i < c; ++i) {
    // The first clink lands exactly at t0, so the effect has an immediate onset.
    double at = t0 + (i == 0 ? 0 : rng.range(0, len * 0.7)), f = rng.range(2500, 4200), d = rng.range(0.03, 0.07);
    double rest = t0 + len - at;
    addNote(buf, at, f, rest, 0.001, d, 0.5, "sine", false);
    addNote(buf, at, f * 2.76, rest, 0.001, d * 0.6, 0.3, "sine", false);
  }
  for (int i = 0, c = static_cast<int>(a.num("ratchet", 0)); i < c; ++i) {
    // The exponent below 1 makes the gaps shrink: four clicks fall at 0, 0.44, 0.66 and 0.84 of
    // the span.
    double at = t0 + len * 0.9 * std::pow(double(i) / c, 0.6);
    burst(at, 0.004, 0.9);
    addNote(buf, at, 1800, 0.012, 0.0005, 0.004, 0.5, "sine", false);
  }
}

}  // namespace

std::vector<float> synthEffect(const Asset& a) {
  double len = a.num("len", 0.2);
  std::vector<float> buf(static_cast<size_t>(len * kSampleRate), 0.0f);
  Rng rng(a.name);
  int rep = static_cast<int>(a.num("rep", 1));
  double gap = a.num("gap", len / rep);
  for (int r = 0; r < rep; ++r) renderEvent(buf, a, r * gap, rep > 1 ? gap : len, rng);
  // Short fades so the ends never click.
  size_t fade = std::min<size_t>(buf.size() / 4, kSampleRate / 200);
  for (size_t i = 0; i < fade; ++i) {
    buf[buf.size() - 1 - i] *= static_cast<float>(double(i) / fade);
  }
  normalisePeak(buf, 0.891);  // -1 dBFS
  return buf;
}

namespace {

struct Chord {
  int root;  // semitones above the key
  bool minor;
};

// Letter case picks the quality: "vi" gives 9 semitones and minor, "IV" gives 5 and major.
Chord chordOf(const std::string& roman) {
  static const char* names[] = {"i", "ii", "iii", "iv", "v", "vi", "vii"};
  static const int degrees[] = {0, 2, 4, 5, 7, 9, 11};
  std::string lower;
  for (char c : roman) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int i = 0; i < 7; ++i)
    if (lower == names[i]) return {degrees[i], std::islower(static_cast<unsigned char>(roman[0])) != 0};
  throw std::runtime_error("unknown chord " + roman);
}

int barsOf(const Asset& a) {
  double bpm = a.num("bpm", 90);
  // A bar lasts 240 / bpm seconds, so this rounds to whole pairs of bars. At 90 bpm, 4.5 rounds to
  // 5 pairs, 10 bars or 26.7 s. The count must stay even because synthMusic plays a half-length
  // phrase twice.
  return std::max(2, 2 * static_cast<int>(std::lround(24.0 * bpm / 480.0)));
}

}  // namespace

double musicLength(const Asset& a) { return barsOf(a) * 4 * 60.0 / a.num("bpm", 90); }

std::vector<float> synthMusic(const Asset& a) {
  const double bpm = a.num("bpm", 90), stepLen = 60.0 / bpm / 4;
  const int bars = barsOf(a);
  const int key = midiOf(a.param("key", "C") + "4") - 12 * 5;  // semitone of the key, 0..11
  std::vector<std::string> names = list(a.param("chords", "I,V,vi,IV"));
  std::vector<Chord> chords;
  for (const auto& c : names) chords.push_back(chordOf(c));
  const std::string lead = a.param("lead", "pluck");
  const bool shaker = a.num("shaker", 0) != 0;
  std::vector<float> buf(static_cast<size_t>(musicLength(a) * kSampleRate), 0.0f);
  Rng rng(fnv1a(a.name) ^ static_cast<uint64_t>(a.num("seed", 1)));

  static const int penta[] = {0, 2, 4, 7, 9};
  const int half = bars / 2;
  // One phrase of melody, played twice.
  std::vector<int> melody(static_cast<size_t>(half * 16), -1);
  int degree = 2;
  for (size_t s = 0; s < melody.size(); ++s) {
    // Notes are likeliest on the beat, less so on the eighths between, and rare on the remaining
    // sixteenths.
    double p = s % 4 == 0 ? 0.55 : s % 2 == 0 ? 0.3 : 0.08;
    if (rng.uniform() < p) {
      // A random walk from the previous degree, held to 0..9, two octaves of the five-note scale.
      // Slots left at -1 add no new note.
      degree = std::clamp(degree + rng.pick(5) - 2, 0, 9);
      melody[s] = degree;
    }
  }
  for (int bar = 0; bar < bars; ++bar) {
    // The last bar resolves to the first chord so the loop closes.
    Chord ch = bar == bars - 1 ? chords[0] : chords[static_cast<size_t>(bar) % chords.size()];
    double t = bar * 16 * stepLen;
    int root = 48 + key + ch.root;
    int third = root + (ch.minor ? 3 : 4), fifth = root + 7;
    // The pad outlasts its bar by 0.3 s to blend into the next chord; in the last bar that tail
    // wraps onto the start of the loop.
    for (int note : {root, third, fifth, root + 12})
      addNote(buf, t, hz(note), 16 * stepLen + 0.3, 0.25, 1.6, 0.07, "tri", true);
    for (int s : {0, 8, 12}) addNote(buf, t + s * stepLen, hz(root - 12), 4 * stepLen, 0.005, 0.25, 0.22, "pluck", true);
    for (int s = 0; s < 16; ++s) {
      int d = melody[static_cast<size_t>((bar % half) * 16 + s)];
      if (d >= 0) {
        // Degree 7 is penta[2] = 4 one octave up, so the note is 76 + key.
        int note = 72 + key + penta[d % 5] + 12 * (d / 5) - 12;
        addNote(buf, t + s * stepLen, hz(note), 6 * stepLen, 0.004, lead == "bell" ? 0.35 : 0.18, 0.2, lead, true);
      }
      if (shaker && s % 2 == 0) {
        BandPass bp;
        bp.set(7000, 1.2);
        size_t s0 = static_cast<size_t>((t + s * stepLen) * kSampleRate);
        double amp = s % 4 == 0 ? 0.12 : 0.06;
        for (size_t i = 0; i < kSampleRate / 25; ++i)
          buf[(s0 + i) % buf.size()] += static_cast<float>(amp * std::exp(-double(i) / (kSampleRate * 0.012)) * bp.run(rng.range(-1, 1)));
      }
    }
  }
  // About -16 dBFS RMS, with a soft limit on peaks.
  double sum = 0;
  for (float v : buf) sum += double(v) * v;
  double rms = std::sqrt(sum / buf.size());
  double g = rms > 0 ? 0.158 / rms : 1;
  // tanh leaves quiet samples almost unchanged and keeps peaks within 1 / 1.1, about 0.91.
  for (float& v : buf) v = static_cast<float>(std::tanh(v * g * 1.1) / 1.1);
  return buf;
}

}  // namespace assetgen
