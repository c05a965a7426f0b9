/*
 * Plays the game's sounds through SDL_mixer, with each playing copy tied to one mixer channel and
 * one handle. The constructor opens the device and starts the synthesis on workers; buffer()
 * collects their results and hands out the shared samples. play() takes a channel and records a
 * copy, while changes of pitch and position are only noted and carried out by update(), which must
 * therefore run each frame. copies_ and channel_handle_ describe the same pairing from both sides
 * and change together. While open_ is false, calls go to shadow_ instead.
 */
#include "runtime/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/assets.h"
#include "runtime/log.h"

namespace rt::sdl {
namespace {

// Clamping first keeps loud samples from wrapping round to the opposite sign: 1.7 gives 32767 and
// -1.0 gives -32767.
std::int16_t to16(float v) {
  v = std::clamp(v, -1.0f, 1.0f);
  return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

// The chunk only points at the samples, so pcm must outlive it and must not be resized while a
// channel plays it. allocated = 0 marks the memory as not the mixer's to free.
std::unique_ptr<Mix_Chunk> chunk_of(std::vector<std::int16_t>& pcm) {
  auto c = std::make_unique<Mix_Chunk>();
  c->allocated = 0;
  c->abuf = reinterpret_cast<Uint8*>(pcm.data());
  c->alen = static_cast<Uint32>(pcm.size() * sizeof(std::int16_t));
  c->volume = MIX_MAX_VOLUME;
  return c;
}

}  // namespace

SdlAudio::SdlAudio() : SdlAudio(Options{}) {}

SdlAudio::SdlAudio(Options o) : rate_(o.rate), channels_(o.channels) {
  if (!o.open_device) {
    debug_log("sound: no audio device; the game runs silently");
    return;
  }
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    debug_log(std::string("sound: no audio device (") + SDL_GetError() + "); the game runs silently");
    return;
  }
  // With no format changes allowed (the last argument), SDL converts for the device if it must, so
  // chunks can hold raw 16 bit stereo at rate_.
  if (Mix_OpenAudioDevice(rate_, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    debug_log(std::string("sound: no audio device (") + Mix_GetError() + "); the game runs silently");
    return;
  }
  open_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::strcmp(driver, "dummy") == 0) debug_log("sound: no audio device (dummy driver); the game runs silently");
  // The mixer reports how many channels it really has; the bounds checks and channel_handle_ rely
  // on that number, not on the one asked for.
  channels_ = Mix_AllocateChannels(channels_);
  channel_handle_.assign(static_cast<size_t>(std::max(0, channels_)), 0);
  // Synthesise the table's sounds on workers, one for each sound; they see only copies of
  // the recipes.
  int rate = rate_;
  for (int i = 0; i < sound_count(); ++i) {
    const SoundInfo* info = sound_get(i);
    if (!info || !info->synth) continue;
    auto synth = info->synth;
    prepared_.push_back({i, std::async(std::launch::async, [synth, rate] { return synth(rate); })});
  }
}

SdlAudio::~SdlAudio() {
  for (auto& p : prepared_) p.second.wait();
  if (!open_) return;
  // The members holding the samples are destroyed after this body, so the mixer has to stop
  // reading them first.
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
}

void SdlAudio::prepare_all() {
  if (!open_) return;
  for (int i = 0; i < sound_count(); ++i) buffer(i);
}

void SdlAudio::wait_ready() { take_prepared(); }

// Blocks until every worker is done, then stores the results as stereo. A future can be read only
// once, so the list is emptied afterwards and later calls return at once.
void SdlAudio::take_prepared() {
  if (prepared_.empty()) return;
  for (auto& [i, fut] : prepared_) {
    std::vector<float> mono = fut.get();
    const SoundInfo* info = sound_get(i);
    if (!info || buffers_.count(i)) continue;
    Buffer& b = buffers_[i];
    if (mono.empty()) mono.assign(static_cast<size_t>(std::max(1.0, info->seconds * rate_)), 0.0f);
    b.pcm.resize(mono.size() * 2);
    for (size_t k = 0; k < mono.size(); ++k) b.pcm[2 * k] = b.pcm[2 * k + 1] = to16(mono[k]);
    b.chunk = chunk_of(b.pcm);
  }
  prepared_.clear();
}

SdlAudio::Buffer* SdlAudio::buffer(int sound) {
  const SoundInfo* info = sound_get(sound);
  if (!info) return nullptr;
  // Collected before the lookup, so that a sound a worker has made is found rather than
  // synthesised a second time.
  take_prepared();
  auto it = buffers_.find(sound);
  if (it != buffers_.end()) return &it->second;
  // Map entries keep their address when others are added, so the returned pointer and the chunks
  // given to the mixer stay valid.
  Buffer& b = buffers_[sound];
  std::vector<float> mono;
  if (info->synth) mono = info->synth(rate_);
  if (mono.empty()) mono.assign(static_cast<size_t>(std::max(1.0, info->seconds * rate_)), 0.0f);  // a silent stand-in
  b.pcm.resize(mono.size() * 2);
  for (size_t i = 0; i < mono.size(); ++i) b.pcm[2 * i] = b.pcm[2 * i + 1] = to16(mono[i]);
  b.chunk = chunk_of(b.pcm);
  return &b;
}

const std::vector<std::int16_t>* SdlAudio::samples(int sound) {
  Buffer* b = open_ ? buffer(sound) : nullptr;
  return b ? &b->pcm : nullptr;
}

// The pointer leads into copies_ and is good only until a copy is added or erased.
SdlAudio::Copy* SdlAudio::find(int handle) {
  for (auto& c : copies_)
    if (c.handle == handle) return &c;
  return nullptr;
}

int SdlAudio::channel_of(int handle) const {
  for (const auto& c : copies_)
    if (c.handle == handle) return c.channel;
  return -1;
}

// Erasing the copy also frees its own resampled samples, so the channel must be halted or finished
// before this is called.
void SdlAudio::forget_channel(int channel) {
  if (channel < 0 || channel >= channels_) return;
  int h = channel_handle_[static_cast<size_t>(channel)];
  channel_handle_[static_cast<size_t>(channel)] = 0;
  if (h) std::erase_if(copies_, [h](const Copy& c) { return c.handle == h; });
}

int SdlAudio::take_channel(int priority) {
  for (int ch = 0; ch < channels_; ++ch)
    if (!Mix_Playing(ch)) {
      // A channel that ended by itself may still have its copy listed until the next update(); it
      // is dropped before the channel is reused.
      forget_channel(ch);
      return ch;
    }
  // Every channel busy: the copy of lowest priority (the oldest among equals) gives way, if
  // its priority is not above the new one's.
  Copy* victim = nullptr;
  for (auto& c : copies_)
    if (!victim || c.priority < victim->priority) victim = &c;
  // With priorities 5, 3 and 3 playing, a new sound of priority 3 replaces the earlier 3, while
  // one of priority 2 is refused with -1.
  if (!victim || victim->priority > priority) return -1;
  int ch = victim->channel;
  Mix_HaltChannel(ch);
  forget_channel(ch);
  return ch;
}

int SdlAudio::play(int sound, int priority, bool loop) {
  if (!open_) return shadow_.play(sound, priority, loop);
  Buffer* b = buffer(sound);
  if (!b) return -1;
  int ch = take_channel(priority);
  if (ch < 0) return -1;
  // Volume belongs to the channel and would otherwise carry over from the copy that played there
  // before.
  Mix_Volume(ch, MIX_MAX_VOLUME);
  if (Mix_PlayChannel(ch, b->chunk.get(), loop ? -1 : 0) < 0) return -1;
  Copy c;
  c.handle = next_handle_++;
  c.sound = sound;
  c.priority = priority;
  c.channel = ch;
  c.loop = loop;
  // Seconds at normal pitch: 88200 samples are 44100 stereo frames, which is 1 second at a rate of
  // 44100.
  c.length = double(b->pcm.size() / 2) / rate_;
  channel_handle_[static_cast<size_t>(ch)] = c.handle;
  copies_.push_back(std::move(c));
  return copies_.back().handle;
}

void SdlAudio::stop_handle(int handle) {
  if (!open_) return shadow_.stop_handle(handle);
  Copy* c = find(handle);
  if (!c) return;
  int ch = c->channel;
  Mix_HaltChannel(ch);
  forget_channel(ch);
}

void SdlAudio::stop_sound(int sound) {
  if (!open_) return shadow_.stop_sound(sound);
  // The channels are gathered first because forget_channel() erases from copies_, which would
  // upset a loop over it.
  std::vector<int> chans;
  for (const auto& c : copies_)
    if (c.sound == sound) chans.push_back(c.channel);
  for (int ch : chans) {
    Mix_HaltChannel(ch);
    forget_channel(ch);
  }
}

bool SdlAudio::handle_playing(int handle) {
  if (!open_) return shadow_.handle_playing(handle);
  Copy* c = find(handle);
  return c && Mix_Playing(c->channel);  // a paused channel still counts as playing
}

bool SdlAudio::sound_playing(int sound) {
  if (!open_) return shadow_.sound_playing(sound);
  return std::any_of(copies_.begin(), copies_.end(), [sound](const Copy& c) { return c.sound == sound && Mix_Playing(c.channel); });
}

void SdlAudio::set_gain(int handle, double gain) {
  if (!open_) return shadow_.set_gain(handle, gain);
  Copy* c = find(handle);
  if (!c) return;
  c->gain = std::max(0.0, gain);
  // A gain of 0.5 gives half of MIX_MAX_VOLUME; anything above 1 plays at full volume.
  Mix_Volume(c->channel, static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME)));
}

void SdlAudio::restart(Copy& c) {
  Buffer* base = buffer(c.sound);
  if (!base) return;
  const std::vector<std::int16_t>& src = base->pcm;
  const size_t frames = src.size() / 2;
  if (frames == 0) return;
  Mix_HaltChannel(c.channel);  // the mixer no longer reads the old copy
  // Kept on the last frame at most, so a position at the very end still leaves one frame to play.
  size_t start = std::min(frames - 1, static_cast<size_t>(std::max(0.0, c.pos) * rate_));
  Mix_Chunk* chunk = nullptr;
  if (std::abs(c.pitch - 1.0) < 1e-9 && start == 0) {
    c.own.chunk.reset();
    c.own.pcm.clear();
    chunk = base->chunk.get();
  } else {
    // A resampled copy from the start position; a looping one wraps round to its start, so
    // the loop plays on seamlessly from there.
    size_t span = c.loop ? frames : frames - start;
    // The lower bound keeps a zero or negative pitch from dividing by zero, and limits the copy to
    // 100 times the span.
    double step = std::max(0.01, c.pitch);
    // At pitch 2, 44100 frames become 22050; at pitch 0.5 they become 88200.
    size_t out = std::max<size_t>(1, static_cast<size_t>(double(span) / step));
    c.own.pcm.assign(out * 2, 0);
    for (size_t i = 0; i < out; ++i) {
      double p = double(start) + double(i) * step;
      size_t i0 = static_cast<size_t>(p);
      // Linear interpolation: at step 1.5 the second output frame lies at 1.5, an even mix of
      // frames 1 and 2.
      double f = p - double(i0);
      size_t a = c.loop ? i0 % frames : std::min(i0, frames - 1);
      size_t b = c.loop ? (i0 + 1) % frames : std::min(i0 + 1, frames - 1);
      for (int k = 0; k < 2; ++k) {
        double v = src[2 * a + k] * (1 - f) + src[2 * b + k] * f;
        c.own.pcm[2 * i + k] = static_cast<std::int16_t>(std::lround(v));
      }
    }
    c.own.chunk = chunk_of(c.own.pcm);
    chunk = c.own.chunk.get();
  }
  Mix_PlayChannel(c.channel, chunk, c.loop ? -1 : 0);
  Mix_Volume(c.channel, static_cast<int>(std::lround(std::clamp(c.gain, 0.0, 1.0) * MIX_MAX_VOLUME)));
  // Starting a channel leaves it running, so a copy restarted during a pause is paused again.
  if (c.paused) Mix_Pause(c.channel);
}

void SdlAudio::set_pitch(int handle, double pitch) {
  if (!open_) return shadow_.set_pitch(handle, pitch);
  Copy* c = find(handle);
  if (!c || !Mix_Playing(c->channel) || std::abs(c->pitch - pitch) < 1e-12) return;
  c->pitch = pitch;
  c->restart_due = true;
}

void SdlAudio::set_position(int handle, double seconds) {
  if (!open_) return shadow_.set_position(handle, seconds);
  Copy* c = find(handle);
  if (!c || !Mix_Playing(c->channel)) return;
  double len = c->length;
  seconds = std::max(0.0, seconds);
  // For a sound of 2 seconds, 5 becomes 1 when looping and 2 when not.
  if (len > 0) seconds = c->loop ? std::fmod(seconds, len) : std::min(seconds, len);
  c->pos = seconds;
  c->restart_due = true;
}

// The position is kept by update() from elapsed time, not read from the mixer; an unknown handle
// gives 0.
double SdlAudio::position(int handle) {
  if (!open_) return shadow_.position(handle);
  Copy* c = find(handle);
  return c ? c->pos : 0;
}

void SdlAudio::pause_all() {
  if (!open_) return shadow_.pause_all();
  Mix_Pause(-1);
  for (auto& c : copies_) c.paused = true;
}

void SdlAudio::resume_all() {
  if (!open_) return shadow_.resume_all();
  Mix_Resume(-1);
  for (auto& c : copies_) c.paused = false;
}

void SdlAudio::update(double seconds) {
  if (!open_) return shadow_.update(seconds);
  for (auto& c : copies_) {
    // Changes of pitch and position made this frame take effect together, in one resampling.
    if (c.restart_due) {
      c.restart_due = false;
      restart(c);
      // The restart has just begun at pos, so this frame's time is not added to it.
      continue;
    }
    if (c.paused) continue;
    // Counted in the sound's own time: 0.02 seconds at pitch 2 move it by 0.04.
    c.pos += seconds * c.pitch;
    if (c.loop && c.length > 0) c.pos = std::fmod(c.pos, c.length);
  }
  std::vector<int> done;
  for (const auto& c : copies_)
    if (!Mix_Playing(c.channel)) done.push_back(c.channel);
  for (int ch : done) forget_channel(ch);
}

}  // namespace rt::sdl
