#include "runtime/audio.h"

#include <algorithm>

#include "runtime/assets.h"

namespace rt {
namespace {
Audio*& current() { static Audio* a = nullptr; return a; }
std::string name_of(int sound) {
  const SoundInfo* info = sound_get(sound);
  if (info) return info->name;
  std::string name = "#";
  name += std::to_string(sound);
  return name;
}
}  // namespace

RecordingAudio& recording_audio() { static RecordingAudio a; return a; }
Audio& audio() { return current() ? *current() : recording_audio(); }
void set_audio(Audio* a) { current() = a; }

RecordingAudio::Copy* RecordingAudio::find(int handle) {
  for (auto& c : copies_)
    if (c.handle == handle) return &c;
  return nullptr;
}

int RecordingAudio::play(int sound, int priority, bool loop) {
  log_.push_back("play " + name_of(sound) + " " + std::to_string(priority) + (loop ? " loop" : " once"));
  if (!sound_get(sound)) return -1;
  copies_.push_back(Copy{next_handle_, sound, priority, loop});
  return next_handle_++;
}
void RecordingAudio::stop_handle(int handle) {
  log_.push_back("stop_handle " + std::to_string(handle));
  std::erase_if(copies_, [handle](const Copy& c) { return c.handle == handle; });
}
void RecordingAudio::stop_sound(int sound) {
  log_.push_back("stop " + name_of(sound));
  std::erase_if(copies_, [sound](const Copy& c) { return c.sound == sound; });
}
bool RecordingAudio::handle_playing(int handle) { return find(handle) != nullptr; }
bool RecordingAudio::sound_playing(int sound) {
  return std::any_of(copies_.begin(), copies_.end(), [sound](const Copy& c) { return c.sound == sound; });
}
void RecordingAudio::set_gain(int handle, double gain) { if (auto* c = find(handle)) c->gain = gain; }
void RecordingAudio::set_pitch(int handle, double pitch) { if (auto* c = find(handle)) c->pitch = pitch; }
void RecordingAudio::set_position(int handle, double seconds) { if (auto* c = find(handle)) c->pos = seconds; }
double RecordingAudio::position(int handle) { auto* c = find(handle); return c ? c->pos : 0; }
void RecordingAudio::pause_all() {
  log_.push_back("pause_all");
  for (auto& c : copies_) c.paused = true;
}
void RecordingAudio::resume_all() {
  log_.push_back("resume_all");
  for (auto& c : copies_) c.paused = false;
}
void RecordingAudio::update(double seconds) {
  for (auto& c : copies_) {
    if (c.paused) continue;
    c.pos += seconds * c.pitch;
  }
  std::erase_if(copies_, [](const Copy& c) {
    const SoundInfo* info = sound_get(c.sound);
    double len = info ? info->seconds : 0;
    if (c.loop) return false;
    return c.pos >= len;
  });
  // looping copies wrap
  for (auto& c : copies_) {
    const SoundInfo* info = sound_get(c.sound);
    if (c.loop && info && info->seconds > 0)
      while (c.pos >= info->seconds) c.pos -= info->seconds;
  }
}
int RecordingAudio::plays_of(int sound) const {
  std::string prefix = "play " + name_of(sound) + " ";
  return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}
void RecordingAudio::reset() {
  copies_.clear();
  log_.clear();
  next_handle_ = 1;
}

}  // namespace rt
