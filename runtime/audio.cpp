/*
 * Sends sound calls to the installed backend, or to a silent one that records them when none is
 * installed. The recording backend logs each request and then applies it to copies_, its list of
 * playing copies. A handle is live for as long as its copy is in that list: play() adds it, and a
 * stop or update() removes it. Playing time advances only through update(), so without those calls
 * no copy ends by itself.
 */
#include "runtime/audio.h"

#include <algorithm>

#include "runtime/assets.h"

namespace rt {
namespace {
// Read afresh on every audio() call, so a backend can be swapped at run time. An installed backend
// must outlive its use here.
Audio*& current() { static Audio* a = nullptr; return a; }
}  // namespace

std::string sound_name(int sound) {
  const SoundInfo* info = sound_get(sound);
  if (info) return info->name;
  std::string name = "#";  // built in two steps: GCC 12 warns falsely on "#" + ... at -O3
  name += std::to_string(sound);
  return name;
}

const char* sound_request_op_name(SoundRequest::Op op) {
  switch (op) {
    case SoundRequest::play: return "play";
    case SoundRequest::stop: return "stop";
    case SoundRequest::pause: return "pause";
    case SoundRequest::resume: return "resume";
    case SoundRequest::gain: return "gain";
    case SoundRequest::pitch: return "pitch";
    case SoundRequest::position: return "position";
  }
  return "?";
}

RecordingAudio& recording_audio() { static RecordingAudio a; return a; }
Audio& audio() { return current() ? *current() : recording_audio(); }
void set_audio(Audio* a) { current() = a; }

// The result points into copies_, so it must not be kept past a play, stop or update.
RecordingAudio::Copy* RecordingAudio::find(int handle) {
  for (auto& c : copies_)
    if (c.handle == handle) return &c;
  return nullptr;
}

int RecordingAudio::sound_of(int handle) {
  const Copy* c = find(handle);
  return c ? c->sound : -1;
}

// The request is logged before the sound is checked, so plays_of() also counts plays that returned
// -1.
int RecordingAudio::play(int sound, int priority, bool loop) {
  requests_.push_back({.op = SoundRequest::play, .sound = sound, .priority = priority, .loop = loop});
  if (!sound_get(sound)) return -1;
  copies_.push_back(Copy{next_handle_, sound, priority, loop});
  return next_handle_++;
}
void RecordingAudio::stop_handle(int handle) {
  // The sound is looked up while the copy still exists, since the erase below would lose it. A
  // handle that is no longer live is logged with sound -1.
  requests_.push_back({.op = SoundRequest::stop, .sound = sound_of(handle), .one = true});
  std::erase_if(copies_, [handle](const Copy& c) { return c.handle == handle; });
}
void RecordingAudio::stop_sound(int sound) {
  requests_.push_back({.op = SoundRequest::stop, .sound = sound});
  std::erase_if(copies_, [sound](const Copy& c) { return c.sound == sound; });
}
bool RecordingAudio::handle_playing(int handle) { return find(handle) != nullptr; }
bool RecordingAudio::sound_playing(int sound) {
  return std::any_of(copies_.begin(), copies_.end(), [sound](const Copy& c) { return c.sound == sound; });
}
void RecordingAudio::set_gain(int handle, double gain) {
  requests_.push_back({.op = SoundRequest::gain, .sound = sound_of(handle), .value = gain});
  if (auto* c = find(handle)) c->gain = gain;
}
void RecordingAudio::set_pitch(int handle, double pitch) {
  requests_.push_back({.op = SoundRequest::pitch, .sound = sound_of(handle), .value = pitch});
  if (auto* c = find(handle)) c->pitch = pitch;
}
void RecordingAudio::set_position(int handle, double seconds) {
  requests_.push_back({.op = SoundRequest::position, .sound = sound_of(handle), .value = seconds});
  if (auto* c = find(handle)) c->pos = seconds;
}
double RecordingAudio::position(int handle) { auto* c = find(handle); return c ? c->pos : 0; }
void RecordingAudio::pause_all() {
  requests_.push_back({.op = SoundRequest::pause});
  for (auto& c : copies_) c.paused = true;
}
void RecordingAudio::resume_all() {
  requests_.push_back({.op = SoundRequest::resume});
  for (auto& c : copies_) c.paused = false;
}
void RecordingAudio::update(double seconds) {
  for (auto& c : copies_) {
    if (c.paused) continue;
    // Pitch scales the speed: 0.5 seconds at pitch 2 moves the position on by 1.0.
    c.pos += seconds * c.pitch;
  }
  // Paused copies are checked too, so one moved to its end by set_position() is dropped at the
  // next update.
  std::erase_if(copies_, [](const Copy& c) {
    const SoundInfo* info = sound_get(c.sound);
    double len = info ? info->seconds : 0;
    if (c.loop) return false;
    return c.pos >= len;
  });
  // looping copies wrap
  for (auto& c : copies_) {
    const SoundInfo* info = sound_get(c.sound);
    // Subtracting the length keeps the overshoot: with a length of 2, position 4.5 becomes 0.5. A
    // length of zero has to be excluded, or the loop would never end.
    if (c.loop && info && info->seconds > 0)
      while (c.pos >= info->seconds) c.pos -= info->seconds;
  }
}
// Counts log entries, so clear_log() restarts the count while the copies play on.
int RecordingAudio::plays_of(int sound) const {
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [sound](const SoundRequest& r) {
    return r.op == SoundRequest::play && r.sound == sound;
  }));
}
// Handles start from 1 again, so one kept from before the reset may match a new copy.
void RecordingAudio::reset() {
  copies_.clear();
  requests_.clear();
  next_handle_ = 1;
}

}  // namespace rt
