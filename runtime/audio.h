// Sound. Sounds are indices of the sound table (assets.h); each play returns a handle of the
// playing copy. Sounds keep playing across room changes.
#pragma once

#include <string>
#include <vector>

namespace rt {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual int play(int sound, int priority, bool loop) = 0;   // a handle > 0, or -1
  virtual void stop_handle(int handle) = 0;
  virtual void stop_sound(int sound) = 0;                      // every copy
  virtual bool handle_playing(int handle) = 0;                 // a paused copy counts as playing
  virtual bool sound_playing(int sound) = 0;                   // any copy, paused ones included
  virtual void set_gain(int handle, double gain) = 0;
  virtual void set_pitch(int handle, double pitch) = 0;
  virtual void set_position(int handle, double seconds) = 0;
  virtual double position(int handle) = 0;
  virtual void pause_all() = 0;
  virtual void resume_all() = 0;
  virtual void update(double /*seconds*/) {}                   // once a frame
  virtual bool silent() const { return true; }
};

// One request the game made of the sound backend, as the headless backend records it.
struct SoundRequest {
  enum Op { play, stop, pause, resume, gain, pitch, position } op = play;
  int sound = -1;     // the sound asked for, or the one the addressed copy plays; -1 for none
  bool one = false;   // stop: only the copy a play returned, not every copy of the sound
  int priority = 0;   // play
  bool loop = false;  // play
  double value = 0;   // gain, pitch, position (seconds)
};
const char* sound_request_op_name(SoundRequest::Op op);
// The table's name of a sound ("#N" for an index that is not in the table).
std::string sound_name(int sound);

// The headless backend: plays nothing, but keeps track of what would be playing and records
// every request, so tests can check what the game asked for.
class RecordingAudio : public Audio {
 public:
  struct Copy {
    int handle, sound, priority;
    bool loop, paused = false;
    double gain = 1, pitch = 1, pos = 0;
  };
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

  // Every request since the last reset or clear_log, oldest first.
  const std::vector<SoundRequest>& requests() const { return requests_; }
  const std::vector<Copy>& copies() const { return copies_; }
  int plays_of(int sound) const;
  void clear_log() { requests_.clear(); }
  void reset();

 private:
  Copy* find(int handle);
  int sound_of(int handle);
  std::vector<Copy> copies_;
  std::vector<SoundRequest> requests_;
  int next_handle_ = 1;
};

Audio& audio();
void set_audio(Audio* a);  // not owned; nullptr selects the built-in recording backend
RecordingAudio& recording_audio();  // the built-in headless backend

// Short forms for kinds.
inline int audio_play(int sound, int priority, bool loop) { return audio().play(sound, priority, loop); }

}  // namespace rt
