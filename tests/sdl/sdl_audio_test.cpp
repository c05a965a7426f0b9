// The desktop sound backend on SDL2_mixer with the dummy audio driver, and the game's sounds.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "art/art.h"
#include "runtime/assets.h"
#include "runtime/log.h"
#include "runtime/sdl/sdl_audio.h"

namespace {

using rt::sdl::SdlAudio;

// Registers a quiet sine and returns the index that rt::sound_add gives it. The lambda captures
// seconds by value because it is stored in the SoundInfo and outlives this call. At a rate of
// 44100 a 0.1 s tone is 4410 samples.
int tone(const char* name, double seconds) {
  rt::SoundInfo s;
  s.name = name;
  s.seconds = seconds;
  s.synth = [seconds](int rate) {
    std::vector<float> v(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < v.size(); ++i) v[i] = 0.2f * std::sin(float(i) * 0.05f);
    return v;
  };
  return rt::sound_add(s);
}

class AudioTest : public ::testing::Test {
 protected:
  // Runs before each test body, so the driver variable is in place before a test constructs its
  // SdlAudio. The last argument, 1, replaces a value already in the environment.
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    rt::debug_log_set_quiet(true);
    blip = tone("test_blip", 0.1);
    loop = tone("test_loop", 2.0);
  }
  int blip = -1, loop = -1;
};

TEST_F(AudioTest, PlayStopAndWhetherPlaying) {
  SdlAudio a;
  ASSERT_FALSE(rt::debug_log_lines().empty());
  // Two copies of one sound must get separate handles, so that stopping by handle ends one copy
  // while stopping by sound ends those left. The blip checks that neither touches another sound.
  int h1 = a.play(loop, 1, true), h2 = a.play(loop, 1, true), h3 = a.play(blip, 1, false);
  ASSERT_GT(h1, 0);
  EXPECT_NE(h1, h2);
  EXPECT_TRUE(a.handle_playing(h1));
  EXPECT_TRUE(a.sound_playing(loop));
  a.stop_handle(h1);
  EXPECT_FALSE(a.handle_playing(h1));
  EXPECT_TRUE(a.sound_playing(loop));  // the other copy
  a.stop_sound(loop);
  EXPECT_FALSE(a.handle_playing(h2));
  EXPECT_FALSE(a.sound_playing(loop));
  EXPECT_TRUE(a.handle_playing(h3));
  EXPECT_EQ(a.play(-5, 1, false), -1);
  a.stop_handle(12345);  // unknown handles are ignored
}

TEST_F(AudioTest, PausedCopiesCountAsPlayingAndResume) {
  SdlAudio a;
  int h = a.play(loop, 1, true);
  a.pause_all();
  a.update(1.0);
  EXPECT_TRUE(a.handle_playing(h));
  EXPECT_TRUE(a.sound_playing(loop));
  EXPECT_DOUBLE_EQ(a.position(h), 0);  // a paused copy stands still
  a.resume_all();
  // The position follows the time handed to update, not the wall clock: 0.5 s counts in full
  // though the test does not wait.
  a.update(0.5);
  EXPECT_NEAR(a.position(h), 0.5, 1e-9);
  EXPECT_TRUE(a.handle_playing(h));
}

TEST_F(AudioTest, ShortSoundEndsLoopKeepsGoing) {
  SdlAudio a;
  int once = a.play(blip, 1, false), looped = a.play(blip, 1, true);
  // With a device open the wait has to be real; 400 ms is four times the blip's length.
  SDL_Delay(400);  // the dummy device plays in real time
  a.update(0.4);
  EXPECT_FALSE(a.handle_playing(once));
  EXPECT_TRUE(a.handle_playing(looped));
}

TEST_F(AudioTest, PitchAndStartPosition) {
  SdlAudio a;
  int h = a.play(loop, 1, true);
  a.set_pitch(h, 0.4);
  a.set_position(h, 5.0);  // wraps round the 2-second loop
  EXPECT_NEAR(a.position(h), 1.0, 1e-9);
  EXPECT_TRUE(a.handle_playing(h));
  a.update(1.0 / 60);  // the frame's end: the slowed copy starts from there
  EXPECT_NEAR(a.position(h), 1.0, 1e-9);
  EXPECT_TRUE(a.handle_playing(h));
  a.update(1.0);
  // Progress is scaled by pitch: 1.0 + 1.0 * 0.4 = 1.4. The earlier 1/60 s update added nothing,
  // as it only started the copy.
  EXPECT_NEAR(a.position(h), 1.4, 1e-9);
  a.set_gain(h, 0.3);
  EXPECT_TRUE(a.handle_playing(h));
  int once = a.play(loop, 1, false);
  a.set_position(once, 9.0);  // past the end of a sound that plays once: it ends
  a.update(0.0);
  SDL_Delay(100);
  a.update(0.1);
  EXPECT_FALSE(a.handle_playing(once));
}

TEST_F(AudioTest, BusyChannelsGiveWayByPriority) {
  SdlAudio::Options o;
  // Two channels are filled by priorities 1 and 5, so each further play must either displace a
  // copy or be refused.
  o.channels = 2;
  SdlAudio a(o);
  int low = a.play(loop, 1, true), mid = a.play(loop, 5, true);
  ASSERT_GT(low, 0);
  ASSERT_GT(mid, 0);
  EXPECT_EQ(a.play(loop, 0, true), -1);  // lower than everything playing: refused
  int high = a.play(loop, 9, true);
  EXPECT_GT(high, 0);
  EXPECT_FALSE(a.handle_playing(low));  // the lowest gave way
  EXPECT_TRUE(a.handle_playing(mid));
}

TEST_F(AudioTest, WithoutADeviceTheGameRunsSilentlyWithTheSameBookkeeping) {
  // Emptied first, so the single line counted below comes from this constructor.
  rt::debug_log_clear();
  SdlAudio::Options o;
  o.open_device = false;
  SdlAudio a(o);
  EXPECT_TRUE(a.silent());
  ASSERT_EQ(rt::debug_log_lines().size(), 1u);
  EXPECT_NE(rt::debug_log_lines()[0].find("silently"), std::string::npos);
  int h = a.play(loop, 1, true);
  EXPECT_GT(h, 0);
  EXPECT_TRUE(a.sound_playing(loop));
  a.pause_all();
  EXPECT_TRUE(a.handle_playing(h));
  a.stop_sound(loop);
  EXPECT_FALSE(a.sound_playing(loop));
  int b = a.play(blip, 1, false);
  // No delay is needed here: without a device, update's 0.2 s alone outlasts the 0.1 s blip.
  a.update(0.2);
  EXPECT_FALSE(a.handle_playing(b));
}

TEST(GameSounds, EverySoundIsMadeAndTheMusicLoopsCleanly) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  rt::debug_log_set_quiet(true);
  art::register_all();
  for (const char* name : {"wall_collision_sound", "active_sound", "yes", "reach_sound", "level_complete_sound", "start_sound",
                           "tarvo_sound", "main_intro", "bg"})
    EXPECT_GE(rt::sound_find(name), 0) << name;
  const int rate = 44100;
  for (int i = 0; i < rt::sound_count(); ++i) {
    const rt::SoundInfo* s = rt::sound_get(i);
    // Tones registered by the fixture may still be in the table, and they are not shaped to end
    // quietly: test_blip's last sample is about 0.10, over the 0.02 limit below.
    if (s->name.rfind("test_", 0) == 0) continue;
    ASSERT_TRUE(s->synth) << s->name;
    std::vector<float> v = s->synth(rate);
    // The tolerance of 0.01 s is 441 samples at this rate, room for rounding a length to whole
    // samples.
    EXPECT_NEAR(double(v.size()) / rate, s->seconds, 0.01) << s->name;
    float peak = 0;
    for (float x : v) peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 0.05f) << s->name << " is silent";
    EXPECT_LE(peak, 1.0f) << s->name;
    if (s->music) {
      // The loop's seam is no jump larger than the steps inside it.
      float max_step = 0;
      for (size_t k = 1; k < v.size(); ++k) max_step = std::max(max_step, std::abs(v[k] - v[k - 1]));
      // Looping plays the first sample right after the last, so that jump is held to the largest
      // step between neighbours; the small extras absorb float rounding.
      EXPECT_LE(std::abs(v.front() - v.back()), max_step * 1.01f + 1e-6f) << s->name;
    } else {
      // A sound played once drops to silence after its last sample, so that sample must already be
      // near zero.
      EXPECT_LT(std::abs(v.back()), 0.02f) << s->name << " ends with a click";
    }
  }
  EXPECT_GE(rt::sound_get(rt::sound_find("bg"))->seconds, 5.0);  // the pause overlay starts it 5 s in
}

}  // namespace
