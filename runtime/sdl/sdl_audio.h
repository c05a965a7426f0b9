// The desktop sound backend on SDL2_mixer. Every sound of the table is synthesised into a
// buffer in the device's format when the backend opens; each play takes a mixer channel and
// returns a handle for that copy. Without an audio device the backend runs silently (saying so
// once in the debug log) and keeps the same bookkeeping as the headless backend, so the game
// behaves the same.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio.h"

namespace rt::sdl {

class SdlAudio : public Audio {
 public:
  struct Options {
    int rate = 44100;
    int channels = 32;
    bool open_device = true;  // false: silent from the start
  };
  SdlAudio();
  explicit SdlAudio(Options options);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  int play(int sound, int priority, bool loop) override;
  void stop_handle(int handle) override;
  void stop_sound(int sound) override;
  bool handle_playing(int handle) override;
  bool sound_playing(int sound) override;
  void set_gain(int handle, double gain) override;
  void set_pitch(int handle, double pitch) override;
  void set_position(int handle, double seconds) override;
  double position(int handle) override;
  void pause_all() override;
  void resume_all() override;
  void update(double seconds) override;
  bool silent() const override { return !open_; }

  // Synthesises every sound of the table not made yet. The backend starts this on a worker
  // thread when it opens, so start-up does not wait; the first play waits for it if needed.
  void prepare_all();
  // Waits until the sounds started at opening are made.
  void wait_ready();
  int rate() const { return rate_; }
  // The mixer channel a handle plays on, or -1.
  int channel_of(int handle) const;
  // The samples (interleaved stereo, 16 bit) made for a sound, or nullptr.
  const std::vector<std::int16_t>* samples(int sound);

 private:
  struct Buffer {
    std::vector<std::int16_t> pcm;  // interleaved stereo
    std::unique_ptr<Mix_Chunk> chunk;
  };
  struct Copy {
    int handle = 0, sound = -1, priority = 0, channel = -1;
    bool loop = false, paused = false;
    bool restart_due = false;  // pitch or position changed: restarted once, at the frame's end
    double gain = 1, pitch = 1, pos = 0, length = 0;
    Buffer own;  // a resampled or shifted copy, when pitch or start position differ
  };
  Buffer* buffer(int sound);
  void take_prepared();
  Copy* find(int handle);
  int take_channel(int priority);
  void restart(Copy& c);  // (re)starts a copy's channel from its position at its pitch
  void forget_channel(int channel);

  bool open_ = false;
  int rate_ = 44100;
  int channels_ = 32;
  std::map<int, Buffer> buffers_;
  std::vector<Copy> copies_;
  std::vector<int> channel_handle_;  // which handle each channel plays, 0 none
  int next_handle_ = 1;
  bool all_paused_ = false;
  RecordingAudio shadow_;  // the bookkeeping used while silent
  std::vector<std::pair<int, std::future<std::vector<float>>>> prepared_;
};

}  // namespace rt::sdl
