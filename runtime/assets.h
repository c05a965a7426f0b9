// The tables of pictures, sounds and fonts. The game's art module registers every entry at
// start-up; game logic reads sizes, origins and masks from here, and the backends paint and
// synthesise the entries they are asked to show or play.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// A picture in memory: RGBA8, row-major, straight (not premultiplied) alpha.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAABBGGRR in memory order R, G, B, A
  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0u) {}
};

// Mask box in the picture's own pixels: left/top inclusive, right/bottom exclusive.
struct MaskBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct SpriteInfo {
  std::string name;
  int width = 1, height = 1;
  double xorigin = 0, yorigin = 0;
  int frames = 1;
  MaskBox mask;  // an empty box (right <= left) means: the whole picture
  std::function<Image(int frame)> paint;  // paints one frame; may be empty (draws a blank)
};

struct BackgroundInfo {
  std::string name;
  int width = 1, height = 1;
  std::function<Image()> paint;
};

struct SoundInfo {
  std::string name;
  double seconds = 1.0;                           // length, for backends that only pretend to play
  bool music = false;                             // a long streamed track rather than an effect
  std::function<std::vector<float>(int rate)> synth;  // mono samples in [-1, 1] at the given rate
};

int sprite_add(SpriteInfo info);           // returns the sprite's index; a name added twice replaces
int sprite_find(std::string_view name);    // -1 (and one debug-log line) when unknown
const SpriteInfo* sprite_get(int index);   // nullptr for a bad index
int sprite_count();
int background_add(BackgroundInfo info);
int background_find(std::string_view name);
const BackgroundInfo* background_get(int index);
int background_count();
int sound_add(SoundInfo info);
int sound_find(std::string_view name);
bool sound_known(std::string_view name);
const SoundInfo* sound_get(int index);
int sound_count();

// Fonts: 0 is `main`, 1 is `main2`. The pixel size is what a scale of 1 draws at.
struct FontInfo {
  std::string name;
  int pixel_size = 32;
  bool bold = false;
};
const FontInfo& font_get(int font);
void font_set(int font, FontInfo info);

// Looks an asset up once per call site: `static const int s = rt::sprite_find("vumble");` is
// what most kinds do; these helpers read a little better.
inline int spr(std::string_view name) { return sprite_find(name); }
inline int snd(std::string_view name) { return sound_find(name); }
inline int bkg(std::string_view name) { return background_find(name); }

}  // namespace rt
