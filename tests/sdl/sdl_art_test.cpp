// The game's pictures: every one the game names exists, keeps the grid's numbers, and paints
// a picture of its size that shows something.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "art/art.h"
#include "runtime/assets.h"
#include "runtime/log.h"

namespace {

int visible_pixels(const rt::Image& img) {
  int n = 0;
  for (auto p : img.pixels) n += (p >> 24) > 8;
  return n;
}

TEST(GameArt, TheNamedPicturesExist) {
  rt::debug_log_set_quiet(true);
  art::register_all();
  for (const char* name :
       {"vumble", "dirn", "player_test", "real_player", "player_glow", "eye", "eye_white", "smile", "shadow", "vumble_back_test",
        "vumble_back_test2", "vumble_back_effect", "vumble_back2", "wall_up", "wall_down", "wall_left", "wall_right",
        "border_corner", "move_block", "move_block_sprite", "rube", "reach", "end_point2", "glow_gradient", "glow2", "effect",
        "part_sprite", "shine", "portal", "portal_sprite", "portal_effect", "port", "laser",
        "laser_beam", "circle", "laser_gradient", "laser_dot", "laser_sprite", "laser_part", "line_sprite", "box", "dark", "gui_border",
        "gui_border_center", "gui_circle_sprite", "gui_next", "gui_reload", "gui_menu", "gui_box", "gui_back", "setting_sprite",
        "music", "sound", "resume_sprite", "home_sprite", "help", "help_button", "use", "close", "mistake", "arrow",
        "glow_line", "glow_line_dot", "help_glow_line", "star_sprite", "never_sprite", "cancel_sprite", "ok",
        "level_complete_font", "level_complete_text", "timer", "timer_cap", "light_effect", "swipe_hand", "lock", "slider",
        "slider_bar", "tile_select", "main_tile", "use_tile_sprite", "divide_sprite", "headphone", "tarvo_sprite", "tri_sprite",
        "glow_part_sprite", "complete_flare", "grass_sprite", "tile_leaf", "tree_line", "atmosphere_part"})
    EXPECT_GE(rt::sprite_find(name), 0) << name;
  for (const char* name : {"floor_tiles", "grass_tuft", "tree_large", "tree_small", "petals"})
    EXPECT_GE(rt::background_find(name), 0) << name;
}

TEST(GameArt, GridPiecesKeepTheirNumbers) {
  art::register_all();
  struct Want { const char* name; int w, h; double xo, yo; };
  for (const Want& w : {Want{"vumble", 54, 54, 27, 27}, Want{"vumble_back2", 48, 48, 24, 24}, Want{"wall_up", 54, 22, 0, 0},
                        Want{"wall_left", 22, 54, 0, 0}, Want{"move_block", 54, 54, 27, 27}, Want{"rube", 30, 30, 15, 15},
                        Want{"reach", 40, 40, 20, 20}, Want{"portal", 36, 36, 18, 18}, Want{"vumble_back_test", 54, 54, 27, 54}}) {
    const rt::SpriteInfo* s = rt::sprite_get(rt::sprite_find(w.name));
    ASSERT_NE(s, nullptr) << w.name;
    EXPECT_EQ(s->width, w.w) << w.name;
    EXPECT_EQ(s->height, w.h) << w.name;
    EXPECT_EQ(s->xorigin, w.xo) << w.name;
    EXPECT_EQ(s->yorigin, w.yo) << w.name;
  }
  // The laser beam is at most 24 px across; the light timer's bar is 13 px per unit.
  EXPECT_LE(rt::sprite_get(rt::sprite_find("laser_sprite"))->height * 2, 24);  // flickering up to twice
  EXPECT_EQ(rt::sprite_get(rt::sprite_find("timer"))->width, 13);
  // The nine-slice frame is three equal cells each way.
  const rt::SpriteInfo* b = rt::sprite_get(rt::sprite_find("gui_border"));
  EXPECT_EQ(b->width % 3, 0);
  EXPECT_EQ(b->width, b->height);
}

TEST(GameArt, EveryPicturePaintsAtItsSizeAndShowsSomething) {
  art::register_all();
  for (int i = 0; i < rt::sprite_count(); ++i) {
    const rt::SpriteInfo* s = rt::sprite_get(i);
    if (s->name.rfind("test_", 0) == 0 || s->name.rfind("bench", 0) == 0) continue;
    bool mask_only = s->name == "point" || s->name == "laser_dirn" || s->name == "check_player_stuck" ||
                     (s->name.size() > 4 && s->name.compare(s->name.size() - 4, 4, "_hit") == 0) ||
                     (s->name.size() > 5 && s->name.compare(s->name.size() - 5, 5, "_mask") == 0);
    ASSERT_TRUE(s->paint) << s->name;
    for (int f = 0; f < s->frames; ++f) {
      rt::Image img = s->paint(f);
      EXPECT_EQ(img.width, s->width) << s->name;
      EXPECT_EQ(img.height, s->height) << s->name;
      if (mask_only) {
        EXPECT_EQ(visible_pixels(img), 0) << s->name;
      } else {
        EXPECT_GT(visible_pixels(img), 0) << s->name << " frame " << f;
      }
    }
  }
  for (int i = 0; i < rt::background_count(); ++i) {
    const rt::BackgroundInfo* b = rt::background_get(i);
    if (b->name.rfind("test_", 0) == 0) continue;
    ASSERT_TRUE(b->paint) << b->name;
    rt::Image img = b->paint();
    EXPECT_EQ(img.width, b->width) << b->name;
    EXPECT_GT(visible_pixels(img), 0) << b->name;
  }
}

// Lights drawn additively and scaled far past their size (the goal's rings grow to ten times)
// must fade to nothing before their picture's edge, or the picture's box shows.
TEST(GameArt, GrowingLightsFadeOutBeforeTheirEdge) {
  art::register_all();
  for (const char* name : {"reach_active", "end_reach_effect", "portal", "light_effect", "effect", "complete_flare",
                           "glow2", "port_glow", "glow_part", "glow_part_sprite", "laser_beam"}) {
    const rt::SpriteInfo* s = rt::sprite_get(rt::sprite_find(name));
    ASSERT_NE(s, nullptr) << name;
    rt::Image img = s->paint(0);
    int worst = 0;
    for (int x = 0; x < img.width; ++x)
      for (int y : {0, img.height - 1}) worst = std::max<int>(worst, img.pixels[y * img.width + x] >> 24);
    for (int y = 0; y < img.height; ++y)
      for (int x : {0, img.width - 1}) worst = std::max<int>(worst, img.pixels[y * img.width + x] >> 24);
    EXPECT_LE(worst, 2) << name;
  }
}

// Words painted with a light about them stand over scenery (the title's tap label over the
// hills and grass) or a panel (the maker's name on the credits and in the ending): the light
// dies out inside the picture, so no faint box shows round them, while it still glows.
TEST(GameArt, LightedWordsShowNoBoxAroundThem) {
  art::register_all();
  struct Word {
    const char* name;
    int glow_y;  // a row a little above the letters
  };
  for (const Word& w : {Word{"tap_sprite", 30 - 16}, Word{"tarvo_sprite", 67 - 40}}) {
    const rt::SpriteInfo* s = rt::sprite_get(rt::sprite_find(w.name));
    ASSERT_NE(s, nullptr) << w.name;
    const rt::Image img = s->paint(0);
    auto alpha = [&](int x, int y) { return int(img.pixels[size_t(y) * img.width + x] >> 24); };
    int edge = 0;
    for (int x = 0; x < img.width; ++x) edge = std::max({edge, alpha(x, 0), alpha(x, img.height - 1)});
    for (int y = 0; y < img.height; ++y) edge = std::max({edge, alpha(0, y), alpha(img.width - 1, y)});
    EXPECT_LE(edge, 2) << w.name;
    int glow = 0;
    for (int x = img.width / 4; x < img.width * 3 / 4; ++x) glow = std::max(glow, alpha(x, w.glow_y));
    EXPECT_GE(glow, 12) << w.name;
    EXPECT_LE(glow, 128) << w.name;
  }
}

// Walls draw the corner cap turned a quarter as the cap mirrored, which is the same picture only
// while the cap is its own mirror image across the diagonal from its bottom-left corner.
TEST(GameArt, TheCornerCapIsItsOwnMirrorAcrossItsDiagonal) {
  art::register_all();
  const rt::SpriteInfo* s = rt::sprite_get(rt::sprite_find("border_corner"));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->width, s->height);
  const rt::Image img = s->paint(0);
  const int n = img.width;
  int worst = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const auto a = img.pixels[size_t(y) * n + x], b = img.pixels[size_t(n - 1 - x) * n + (n - 1 - y)];
      for (int ch = 0; ch < 32; ch += 8) worst = std::max(worst, std::abs(int((a >> ch) & 0xFF) - int((b >> ch) & 0xFF)));
    }
  EXPECT_LE(worst, 1);
}

// The title's layers 1 to 5 stand over the tinted backdrop: each must leave most of it showing,
// while the backdrop itself and the splash's notice page are opaque.
TEST(GameArt, ScreenLayersCoverWhatTheyShould) {
  art::register_all();
  auto opaque_share = [](const rt::Image& img) {
    size_t n = 0;
    for (auto p : img.pixels) n += (p >> 24) == 255;
    return double(n) / img.pixels.size();
  };
  for (const char* name : {"title_back0", "intro_back", "ending_back"}) {
    const rt::BackgroundInfo* b = rt::background_get(rt::background_find(name));
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(opaque_share(b->paint()), 1.0) << name;
  }
  for (const char* name : {"title_back1", "title_back2", "title_back3", "title_back4", "title_back5", "ending_front"}) {
    const rt::BackgroundInfo* b = rt::background_get(rt::background_find(name));
    ASSERT_NE(b, nullptr) << name;
    rt::Image img = b->paint();
    EXPECT_EQ(img.width, b->width) << name;
    EXPECT_LT(opaque_share(img), 0.5) << name;
    EXPECT_GT(visible_pixels(img), 0) << name;
  }
}

// The title's layers where they meet the screen's edges and the settings column: the hills
// repeat sideways without a break (their layer sways with the orbit and is tiled), and the
// game's name ends clear of the column that opens at the right (x 610 on, the name's layer
// swaying up to 9 px).
TEST(GameArt, TitleLayersMeetTheEdgesAndLeaveTheSettingsColumnClear) {
  art::register_all();
  auto alpha = [](const rt::Image& img, int x, int y) { return int(img.pixels[size_t(y) * img.width + x] >> 24); };
  const rt::Image hills = rt::background_get(rt::background_find("title_back5"))->paint();
  int opaque_rows = 0;
  for (int y = 0; y < hills.height; ++y) {
    EXPECT_NEAR(alpha(hills, 0, y), alpha(hills, hills.width - 1, y), 128) << "row " << y;
    opaque_rows += alpha(hills, 0, y) == 255;
  }
  EXPECT_GT(opaque_rows, 150) << "the hills reach the picture's edges";
  const rt::Image name = rt::background_get(rt::background_find("title_back4"))->paint();
  int bright = 0;
  for (int y = 0; y < name.height; ++y)
    for (int x = 600; x < name.width; ++x) bright += alpha(name, x, y) > 128;
  EXPECT_EQ(bright, 0);
}

// The sound switches show a loudspeaker whose cone opens toward its sound: the sign is wider
// at its right than at its left.
TEST(GameArt, TheSoundSwitchShowsALoudspeaker) {
  art::register_all();
  for (const char* name : {"sound", "sound_toggle", "sound_sprite"}) {
    const rt::SpriteInfo* s = rt::sprite_get(rt::sprite_find(name));
    const rt::Image img = s->paint(0);
    auto white_rows = [&](int x) {
      int n = 0;
      for (int y = 0; y < img.height; ++y) {
        const auto p = img.pixels[size_t(y) * img.width + x];
        n += (p & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) > 200;
      }
      return n;
    };
    // The button's radius, as the round buttons are painted.
    const double cx = img.width / 2.0, r = std::min(img.width, img.height) / 2.0 - 4;
    const int box = white_rows(int(cx - 0.42 * r)), cone = white_rows(int(cx - 0.06 * r));
    EXPECT_GT(box, 0) << name;
    EXPECT_GT(cone, 2 * box) << name << ": the cone is taller than the box";
  }
}

TEST(GameArt, FramesDifferWhereTheyMeanSomething) {
  art::register_all();
  for (const char* name : {"music", "sound", "music_sprite", "sound_sprite", "swipe_hand", "portal_sprite", "end_effect", "tile_select"}) {
    const rt::SpriteInfo* s = rt::sprite_get(rt::sprite_find(name));
    ASSERT_GE(s->frames, 2) << name;
    EXPECT_NE(s->paint(0).pixels, s->paint(1).pixels) << name;
  }
}

// A name listed twice in a table would lose one of its entries without a word: the ending's
// large eye and smile and the panels' frame once kept smaller entries registered before them.
TEST(GameArt, EveryNameHasOneEntryAndItIsTheOneInUse) {
  EXPECT_TRUE(art::names_listed_twice().empty()) << art::names_listed_twice().front();
  art::register_all();
  for (const rt::SpriteInfo& s : art::sprite_table()) {
    const rt::SpriteInfo* in_use = rt::sprite_get(rt::sprite_find(s.name));
    ASSERT_NE(in_use, nullptr) << s.name;
    EXPECT_EQ(in_use->width, s.width) << s.name;
    EXPECT_EQ(in_use->height, s.height) << s.name;
    EXPECT_EQ(in_use->frames, s.frames) << s.name;
  }
  for (const rt::BackgroundInfo& b : art::background_table()) {
    const rt::BackgroundInfo* in_use = rt::background_get(rt::background_find(b.name));
    ASSERT_NE(in_use, nullptr) << b.name;
    EXPECT_EQ(in_use->width, b.width) << b.name;
  }
  EXPECT_EQ(rt::sprite_get(rt::spr("smile"))->width, 120);
  EXPECT_EQ(rt::sprite_get(rt::spr("eye_white"))->width, 54);
  EXPECT_EQ(rt::sprite_get(rt::spr("gui_border"))->width, 96);
}

TEST(GameArt, RegisteringTwiceKeepsOneTable) {
  art::register_all();
  int sprites = rt::sprite_count(), sounds = rt::sound_count(), bgs = rt::background_count();
  art::register_all();
  EXPECT_EQ(rt::sprite_count(), sprites);
  EXPECT_EQ(rt::sound_count(), sounds);
  EXPECT_EQ(rt::background_count(), bgs);
}

}  // namespace
