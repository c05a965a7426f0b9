// The game's sounds, synthesised: soft bells and pads for the chimes and the two music loops,
// a muffled knock for wall contact. The music loops wrap every note's tail round to their
// start, so they loop without a click.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/art.h"
#include "runtime/assets.h"

namespace art {
namespace {

constexpr double kTau = 6.283185307179586;

// A sine by table, in cycles.
float sine(double cycles) {
  static const std::array<float, 4097> table = [] {
    std::array<float, 4097> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<float>(std::sin(kTau * double(i) / 4096.0));
    return t;
  }();
  double p = (cycles - std::floor(cycles)) * 4096.0;
  size_t i = static_cast<size_t>(p);
  float f = static_cast<float>(p - double(i));
  return table[i] + (table[i + 1] - table[i]) * f;
}

double note(int semis_from_a4) { return 440.0 * std::pow(2.0, semis_from_a4 / 12.0); }

struct Track {
  std::vector<float> s;
  int rate;
  bool wrap;  // notes past the end continue at the start
  Track(double seconds, int r, bool loop) : s(static_cast<size_t>(seconds * r), 0.0f), rate(r), wrap(loop) {}
  void add(long i, float v) {
    long n = static_cast<long>(s.size());
    if (i >= 0 && i < n) {
      s[static_cast<size_t>(i)] += v;
      return;
    }
    if (!wrap || n == 0) return;
    i = ((i % n) + n) % n;
    s[static_cast<size_t>(i)] += v;
  }
  // A soft bell: a sine with a bright partial, quick attack, long fall. Envelopes and phases
  // step by multiplication and addition, so a note costs a few table lookups a sample.
  void bell(double t0, double freq, double dur, double amp, double bright = 0.35) {
    long start = static_cast<long>(t0 * rate), len = static_cast<long>(dur * rate);
    double fall = std::exp(-4.5 / dur / rate), fall2 = std::exp(-9.0 / dur / rate), env = amp, env2 = amp * bright;
    double p1 = 0, p2 = 0, p3 = 0, d1 = freq / rate, d2 = freq * 2.76 / rate, d3 = freq * 2 / rate;
    long attack = std::max(1L, static_cast<long>(0.006 * rate));
    for (long k = 0; k < len; ++k) {
      double a = k < attack ? double(k) / attack : 1.0;
      double v = env * (sine(p1) + 0.2 * sine(p3)) + env2 * sine(p2);
      add(start + k, static_cast<float>(a * v));
      env *= fall;
      env2 *= fall2;
      p1 += d1; p2 += d2; p3 += d3;
    }
  }
  // A warm pad note: two detuned sines and an octave, slow in and out.
  void pad(double t0, double freq, double dur, double amp, double attack = 0.5, double release = 0.9) {
    long start = static_cast<long>(t0 * rate), len = static_cast<long>((dur + release) * rate);
    long hold = static_cast<long>(dur * rate), in = std::max(1L, static_cast<long>(attack * rate)), out = std::max(1L, static_cast<long>(release * rate));
    double p1 = 0, p2 = 0.3, p3 = 0, d1 = freq / rate, d2 = freq * 1.004 / rate, d3 = freq * 2 / rate;
    for (long k = 0; k < len; ++k) {
      double env = std::min(1.0, double(k) / in);
      if (k > hold) env *= std::max(0.0, 1 - double(k - hold) / out);
      double v = sine(p1) + sine(p2) + 0.3 * sine(p3);
      add(start + k, static_cast<float>(amp * env * v / 2.3));
      p1 += d1; p2 += d2; p3 += d3;
    }
  }
  // A round low note.
  void bass(double t0, double freq, double dur, double amp) {
    long start = static_cast<long>(t0 * rate), len = static_cast<long>(dur * rate);
    double fall = std::exp(-3.0 / dur / rate), env = amp, p1 = 0, p2 = 0, d1 = freq / rate, d2 = 2 * freq / rate;
    long in = std::max(1L, static_cast<long>(0.015 * rate)), out = std::max(1L, static_cast<long>(0.05 * rate));
    for (long k = 0; k < len; ++k) {
      double a = std::min({1.0, double(k) / in, double(len - k) / out});
      add(start + k, static_cast<float>(a * env * (sine(p1) + 0.25 * sine(p2))));
      env *= fall;
      p1 += d1; p2 += d2;
    }
  }
  // Soft saturation, so stacked notes never clip.
  std::vector<float> done(double gain) {
    for (float& v : s) {
      float x = std::clamp(static_cast<float>(v * gain), -3.0f, 3.0f);
      v = x * (27.0f + x * x) / (27.0f + 9.0f * x * x);  // close to tanh
    }
    return std::move(s);
  }
};

struct Noise {
  std::uint32_t x = 2463534242u;
  float next() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return static_cast<float>((x & 0xFFFF) / 32768.0 - 1.0);
  }
};

// Semitones from A4 of some notes.
constexpr int A3 = -12, B3 = -10, C4 = -9, D4 = -7, E4 = -5, F4 = -4, G4 = -2, A4 = 0, B4 = 2, C5 = 3, D5 = 5, E5 = 7,
              F5 = 8, G5 = 10, Gs5 = 11, A5 = 12, B5 = 14, C6 = 15, E6 = 19, G6 = 22;

std::vector<float> knock(int rate) {
  Track t(0.22, rate, false);
  Noise n;
  float lp = 0;
  for (size_t k = 0; k < t.s.size(); ++k) {
    double s = double(k) / rate;
    double f = 95 + 120 * std::exp(-s * 40);
    double body = sine(f * s) * std::exp(-s * 28) * std::min(1.0, s / 0.002);
    lp += 0.25f * (n.next() - lp);
    double click = lp * std::exp(-s * 120);
    t.s[k] = static_cast<float>(0.8 * body + 0.5 * click);
  }
  return t.done(1.0);
}

std::vector<float> gate_open(int rate) {
  Track t(1.6, rate, false);
  int seq[] = {E5, Gs5, B5, E6};
  for (int i = 0; i < 4; ++i) t.bell(0.09 * i, note(seq[i]), 1.3, 0.22);
  t.pad(0, note(E4), 0.6, 0.12, 0.2, 0.8);
  return t.done(1.1);
}

std::vector<float> gate_entry(int rate) {
  Track t(1.2, rate, false);
  t.bell(0, note(C6), 1.0, 0.3, 0.5);
  t.bell(0.11, note(G6), 1.0, 0.25, 0.5);
  return t.done(1.1);
}

std::vector<float> completion_swell(int rate) {
  Track t(2.6, rate, false);
  for (int n : {C4, E4, G4, C5, E5}) t.pad(0, note(n), 1.3, 0.16, 1.0, 1.2);
  t.bell(1.0, note(C6), 1.5, 0.14);
  return t.done(1.2);
}

std::vector<float> level_complete(int rate) {
  Track t(2.2, rate, false);
  int seq[] = {C5, E5, G5, C6};
  for (int i = 0; i < 4; ++i) t.bell(0.12 * i, note(seq[i]), 1.4, 0.22);
  for (int n : {C4, G4, E5}) t.pad(0.36, note(n), 0.8, 0.1, 0.15, 1.0);
  return t.done(1.1);
}

std::vector<float> start_chime(int rate) {
  Track t(1.4, rate, false);
  Noise n;
  float lp = 0;
  for (size_t k = 0; k < static_cast<size_t>(0.6 * rate) && k < t.s.size(); ++k) {
    double s = double(k) / rate;
    float a = static_cast<float>(0.05 + 0.4 * s / 0.6);
    lp += a * (n.next() - lp);
    t.s[k] += static_cast<float>(lp * 0.35 * std::sin(kTau * s / 1.2));
  }
  t.bell(0.45, note(A5), 0.9, 0.22);
  t.bell(0.52, note(E6), 0.9, 0.16);
  return t.done(1.1);
}

std::vector<float> jingle(int rate) {
  Track t(2.4, rate, false);
  int seq[] = {G4, C5, E5, G5, C6};
  double at[] = {0, 0.14, 0.28, 0.42, 0.62};
  for (int i = 0; i < 5; ++i) t.bell(at[i], note(seq[i]), 1.5, 0.2);
  t.pad(0.62, note(C4), 0.9, 0.14, 0.1, 0.9);
  t.pad(0.62, note(G4), 0.9, 0.1, 0.1, 0.9);
  return t.done(1.1);
}

// A chord: root and the notes above it, in semitones from A4.
struct Chord { int root, third, fifth; };

// The game music: eight 2-second bars of a soft arpeggio over pads and a low line.
std::vector<float> play_music(int rate) {
  const Chord bars[8] = {{A3, C4, E4}, {F4 - 12, A3, C4}, {C4, E4, G4}, {G4 - 12, B3, D4},
                         {A3, C4, E4}, {F4 - 12, A3, C4}, {C4, E4, G4}, {E4 - 12, Gs5 - 24, B3}};
  Track t(16.0, rate, true);
  for (int b = 0; b < 8; ++b) {
    double t0 = b * 2.0;
    const Chord& c = bars[b];
    for (int n : {c.root, c.third, c.fifth}) t.pad(t0, note(n), 2.0, 0.07, 0.6, 0.8);
    t.bass(t0, note(c.root - 12), 0.9, 0.18);
    t.bass(t0 + 1.0, note(c.root - 12), 0.9, 0.12);
    const int arp[8] = {c.root + 12, c.third + 12, c.fifth + 12, c.third + 24, c.fifth + 12, c.third + 12, c.root + 24, c.fifth + 12};
    for (int i = 0; i < 8; ++i) t.bell(t0 + 0.25 * i, note(arp[i]), 0.9, i % 2 == 0 ? 0.07 : 0.05);
  }
  return t.done(1.4);
}

// The menu music: six 2-second bars, brighter, with a slow bell tune on top.
std::vector<float> menu_music(int rate) {
  const Chord bars[6] = {{C4, E4, G4}, {A3, C4, E4}, {F4 - 12, A3, C4}, {G4 - 12, B3, D4}, {C4, E4, G4}, {G4 - 12, B3, D4}};
  const int tune[12] = {E5, G5, C5, E5, A4, C5, F5, E5, D5, B4, G5, D5};
  Track t(12.0, rate, true);
  for (int b = 0; b < 6; ++b) {
    double t0 = b * 2.0;
    const Chord& c = bars[b];
    for (int n : {c.root, c.third, c.fifth}) t.pad(t0, note(n), 2.0, 0.08, 0.7, 0.9);
    t.bass(t0, note(c.root - 12), 1.6, 0.16);
    for (int i = 0; i < 4; ++i) t.bell(t0 + 0.5 * i, note((i % 2 ? c.fifth : c.third) + 12), 1.0, 0.045);
    t.bell(t0, note(tune[2 * b]), 1.6, 0.11, 0.25);
    t.bell(t0 + 1.0, note(tune[2 * b + 1]), 1.6, 0.09, 0.25);
  }
  return t.done(1.4);
}

// The music is made at half the rate and doubled back up (its notes lie well below the
// lower rate's limit), which halves the time it takes; the loop's seam is kept.
std::vector<float> upsampled(std::vector<float> half, size_t out_len) {
  std::vector<float> out(out_len);
  if (half.empty()) return out;
  for (size_t i = 0; i < out_len; ++i) {
    double p = double(i) * double(half.size()) / double(out_len);
    size_t a = static_cast<size_t>(p) % half.size(), b = (a + 1) % half.size();
    float f = static_cast<float>(p - std::floor(p));
    out[i] = half[a] + (half[b] - half[a]) * f;
  }
  return out;
}
std::vector<float> play_music_full(int rate) { return upsampled(play_music(rate / 2), static_cast<size_t>(16.0 * rate)); }
std::vector<float> menu_music_full(int rate) { return upsampled(menu_music(rate / 2), static_cast<size_t>(12.0 * rate)); }

rt::SoundInfo sound(const char* name, double seconds, bool music, std::vector<float> (*synth)(int)) {
  rt::SoundInfo s;
  s.name = name;
  s.seconds = seconds;
  s.music = music;
  s.synth = synth;
  return s;
}

}  // namespace

void register_sounds() {
  rt::sound_add(sound("wall_collision_sound", 0.22, false, knock));
  rt::sound_add(sound("active_sound", 1.6, false, gate_open));
  rt::sound_add(sound("yes", 1.2, false, gate_entry));
  rt::sound_add(sound("reach_sound", 2.6, false, completion_swell));
  rt::sound_add(sound("level_complete_sound", 2.2, false, level_complete));
  rt::sound_add(sound("start_sound", 1.4, false, start_chime));
  rt::sound_add(sound("tarvo_sound", 2.4, false, jingle));
  rt::sound_add(sound("main_intro", 12.0, true, menu_music_full));
  rt::sound_add(sound("bg", 16.0, true, play_music_full));
}

}  // namespace art
