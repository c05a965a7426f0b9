/*
 * Runs the game with no display, for tests and scripted traces. The constructor points
 * process-wide services such as the current game, the renderer and the save directory at this
 * harness, so two harnesses alive at once would overwrite each other's settings. Input calls
 * gather in input_ until run() takes them as one InputFrame per frame, steps the game by 1/60 s
 * and copies the sound requests and pages that frame added into audio_ and web_. line() hands
 * those over with the frame's state and empties them, while trace() only reads.
 */
#include "runtime/harness.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "runtime/ads.h"
#include "runtime/analytics.h"
#include "runtime/log.h"
#include "runtime/web.h"
#include "runtime/paths.h"

namespace rt {

namespace {

class JsonFields : public FieldList {
 public:
  explicit JsonFields(nlohmann::json& out) : out_(out) {}
  // JSON has no NaN or infinity, so such a value becomes null and its key still shows in the
  // trace.
  void add(const char* name, double value) override { out_[name] = std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr); }

 private:
  nlohmann::json& out_;
};

std::string make_temp_dir() {
  std::string base = std::filesystem::temp_directory_path().string() + "/vumbly-save-XXXXXX";
  // mkdtemp writes the chosen name over the X's in place, so it needs a writable, NUL-terminated
  // copy.
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return std::filesystem::temp_directory_path().string();
  return std::string(buf.data());
}

}  // namespace

// Blank lines and lines whose first visible character is '#' are skipped but still counted, so the
// number in `error` matches the text. Events come back in text order; frame numbers are neither
// sorted nor checked against each other. "5 press 100 200" gives frame 5, x 100, y 200. The first
// bad line ends the parse and no events are returned.
std::optional<std::vector<ScriptEvent>> parse_input_script(const std::string& text, std::string& error) {
  std::vector<ScriptEvent> out;
  std::istringstream in(text);
  std::string line;
  int lineno = 0;
  while (std::getline(in, line)) {
    ++lineno;
    // getline removes only the '\n'. With CRLF text a blank line would otherwise hold a '\r', pass
    // the blank test below and fail as an event.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream ls(line);
    ScriptEvent e;
    std::string type, rest;
    // Sets `error` and yields nullopt, so `return fail(...)` does both. It captures by reference
    // and therefore reports the line being read.
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineno) + ": " + why + ": " + line;
      return std::nullopt;
    };
    if (!(ls >> e.frame) || e.frame < 1) return fail("expected a frame number from 1");
    if (!(ls >> type)) return fail("expected an event");
    if (type == "press" || type == "move" || type == "release" || type == "rpress") {
      e.type = type == "press"    ? ScriptEvent::press
               : type == "move"   ? ScriptEvent::move
               : type == "rpress" ? ScriptEvent::rpress
                                  : ScriptEvent::release;
      if (!(ls >> e.x >> e.y)) return fail("expected X Y");
    } else if (type == "key" || type == "keyup") {
      e.type = type == "key" ? ScriptEvent::key : ScriptEvent::keyup;
      std::string name;
      if (!(ls >> name)) return fail("expected a key name");
      auto code = key_from_name(name);
      if (!code) return fail("unknown key '" + name + "'");
      e.code = *code;
    } else if (type == "wheel") {
      e.type = ScriptEvent::wheel;
      std::string dir;
      if (!(ls >> dir) || (dir != "up" && dir != "down")) return fail("expected up or down");
      e.code = dir == "up" ? 1 : -1;
    } else {
      return fail("unknown event '" + type + "'");
    }
    // Anything left after the event's own arguments is refused: "5 wheel up 2" fails with
    // "unexpected '2'". A trailing '#' remark is refused too.
    if (ls >> rest) return fail("unexpected '" + rest + "'");
    out.push_back(e);
  }
  return out;
}

// `setup` runs last, so it already finds the current game, the seeded generator and both
// directories in place. The shared records are reset first, so nothing from an earlier harness
// reaches this one's trace.
Harness::Harness(Setup setup, HarnessOptions options) {
  set_game(&game_);
  game_.attach(ads());  // the ad network, as on the phone
  rt::set_renderer(&null_renderer_);
  set_audio(nullptr);
  recording_audio().reset();
  ads().reset();
  analytics().reset();
  set_web_opener(nullptr);  // pages are only recorded
  // The aspect is height over width: a 400 x 800 window gives 2. The max keeps a zero width from
  // dividing by zero.
  null_renderer_.set_aspect(static_cast<double>(options.window_h) / std::max(1, options.window_w));
  game_.random().seed(options.seed);
  game_.random().set_repeatable(true);
  if (options.save_dir.empty()) {
    save_dir_ = make_temp_dir();
    own_save_dir_ = true;
  } else {
    save_dir_ = options.save_dir;
  }
  set_save_dir(save_dir_);
  if (!options.data_dir.empty()) set_data_dir(options.data_dir);
  else set_data_dir(VUMBLY_SOURCE_DATA_DIR);
  if (setup) setup(game_);
}

// game_ and null_renderer_ are destroyed after this body, so the global pointers to them are
// dropped here first.
Harness::~Harness() {
  rt::set_renderer(nullptr);
  set_game(nullptr);
  if (own_save_dir_) {
    // With an error_code, a file system failure is reported in ec instead of thrown; an exception
    // leaving a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(save_dir_, ec);
  }
}

bool Harness::enter(std::string_view room) {
  int i = game_.rooms().find(room);
  if (i < 0) return false;
  return enter(i);
}

bool Harness::enter(int index) {
  if (index < 0 || index >= game_.rooms().count()) return false;
  const Marks marks = mark();
  game_.start(index);  // a room's start can ask for sounds (its music) before its first frame
  collect(marks);
  return true;
}

// An unknown room returns before start_up has touched anything. start_up gets its own marks and
// enter() takes fresh ones afterwards, so the requests of both are collected, each once.
bool Harness::start(std::string_view room, const std::function<void(int room)>& start_up) {
  const int i = game_.rooms().find(room);
  if (i < 0) return false;
  if (i != 0 && start_up) {
    const Marks marks = mark();
    start_up(i);
    collect(marks);
  }
  return enter(i);
}

// The collector works in fractions of the screen, so half of kScreenWidth becomes 0.5. Nothing is
// clamped: a point off the screen gives a value below 0 or above 1.
static double fx(double x) { return x / kScreenWidth; }
static double fy(double y) { return y / kScreenHeight; }

void Harness::press(double x, double y) { input_.pointer_down(fx(x), fy(y)); }
void Harness::move(double x, double y) { input_.pointer_move(fx(x), fy(y)); }
void Harness::release(double x, double y) { input_.pointer_up(fx(x), fy(y)); }
void Harness::right_press(double x, double y) { input_.right_press(fx(x), fy(y)); }
void Harness::key(int code) {
  input_.key_down(code);
  taps_.push_back(code);
}
void Harness::key_down(int code) { input_.key_down(code); }
void Harness::keyup(int code) { input_.key_up(code); }
void Harness::wheel(int dir) { input_.wheel(dir); }

// e.frame is not looked at here; the caller must apply the event just before running the frame it
// belongs to. A script's "key" goes to key_down and stays held until "keyup", unlike key(), which
// taps.
void Harness::apply(const ScriptEvent& e) {
  switch (e.type) {
    case ScriptEvent::press: press(e.x, e.y); break;
    case ScriptEvent::move: move(e.x, e.y); break;
    case ScriptEvent::release: release(e.x, e.y); break;
    case ScriptEvent::rpress: right_press(e.x, e.y); break;
    case ScriptEvent::key: key_down(e.code); break;
    case ScriptEvent::keyup: keyup(e.code); break;
    case ScriptEvent::wheel: wheel(e.code); break;
  }
}

void Harness::run(int frames) {
  for (int f = 0; f < frames; ++f) {
    InputFrame in = input_.take();
    const Marks marks = mark();
    game_.frame(1.0 / 60.0, in);
    collect(marks);
    // Tapped keys go up only after take() has delivered them, so the first frame sees pressed and
    // held and the following one sees released. In run(3) a tap is therefore down in the first
    // frame only.
    for (int k : taps_) input_.key_up(k);
    taps_.clear();
  }
}

// Tests may clear the records between frames, never inside one: what a frame (or a room's
// entry) added lies past the marks taken before it.
Harness::Marks Harness::mark() const { return Marks{recording_audio().requests().size(), opened_urls().size()}; }

// Copies the entries from the marked sizes onward: with 3 requests before and 5 after, entries 3
// and 4 are added.
void Harness::collect(const Marks& before) {
  const auto& sounds = recording_audio().requests();
  for (std::size_t k = before.sounds; k < sounds.size(); ++k) audio_.push_back(trace_sound_request(sounds[k]));
  const auto& pages = opened_urls();
  for (std::size_t k = before.pages; k < pages.size(); ++k) web_.push_back(pages[k]);
}



// The frames between the steps matter: the collector keeps one pointer position, so a press and a
// move in the same frame would show only the end point.
void Harness::swipe(double x0, double y0, double x1, double y1) {
  press(x0, y0);
  run();
  move(x1, y1);
  run();
  release(x1, y1);
  run();
}

// Null goes back to the harness's own null renderer, so drawing code still has one to call.
void Harness::set_renderer(Renderer* r) { rt::set_renderer(r ? r : &null_renderer_); }

nlohmann::json trace_instance(const Instance& inst) {
  nlohmann::json o;
  o["kind"] = inst.kind_name();
  o["id"] = inst.id;
  o["x"] = inst.x;
  o["y"] = inst.y;
  o["depth"] = inst.depth;
  // Starts as an object so that a kind without fields is traced as {} and not as null.
  nlohmann::json f = nlohmann::json::object();
  JsonFields jf(f);
  inst.fields(jf);
  o["fields"] = f;
  o["builtin"] = {{"image_angle", inst.image_angle}, {"image_xscale", inst.image_xscale},
                  {"image_yscale", inst.image_yscale}, {"image_alpha", inst.image_alpha},
                  {"image_blend", inst.image_blend}, {"image_index", inst.image_index},
                  {"visible", inst.visible ? 1 : 0}, {"hspeed", inst.hspeed}, {"vspeed", inst.vspeed},
                  {"active", inst.active() ? 1 : 0}};
  return o;
}

nlohmann::json trace_sound_request(const SoundRequest& r) {
  nlohmann::json o;
  o["op"] = sound_request_op_name(r.op);
  // A negative sound means the request names no sound, and the key is left out.
  if (r.sound >= 0) o["sound"] = sound_name(r.sound);
  switch (r.op) {
    case SoundRequest::play:
      o["priority"] = r.priority;
      o["loop"] = r.loop;
      break;
    case SoundRequest::stop:
      if (r.one) o["one"] = true;
      break;
    case SoundRequest::gain: o["gain"] = r.value; break;
    case SoundRequest::pitch: o["pitch"] = r.value; break;
    case SoundRequest::position: o["seconds"] = r.value; break;
    case SoundRequest::pause:
    case SoundRequest::resume: break;
  }
  return o;
}

// A name in `kinds` also matches the kinds derived from it. An unknown name becomes id -1 and
// matches nothing, so a list of only unknown names gives no instances, whereas an empty list gives
// them all.
nlohmann::json Harness::trace(const std::vector<std::string>& kinds) const {
  nlohmann::json t;
  t["frame"] = game_.frame_count();
  t["room"] = game_.rooms().name();
  const View& v = game_.rooms().current().view;
  t["view"] = {{"x", v.x}, {"y", v.y}, {"w", v.w}, {"h", v.h}};
  nlohmann::json gs = nlohmann::json::object();
  if (game_.global_fields) {
    JsonFields jf(gs);
    game_.global_fields(jf);
  }
  t["game_state"] = gs;
  std::vector<int> ids;
  for (const auto& k : kinds) ids.push_back(kind_find(k));
  nlohmann::json list = nlohmann::json::array();
  for (Instance* i : game_.world().instances()) {
    bool want = kinds.empty();
    for (int id : ids)
      if (id >= 0 && i->is_a(id)) want = true;
    if (want) list.push_back(trace_instance(*i));
  }
  t["instances"] = list;
  return t;
}

nlohmann::json Harness::line(const std::vector<std::string>& kinds) {
  nlohmann::json t = trace(kinds);
  if (!audio_.empty()) t["audio"] = std::move(audio_);
  if (!web_.empty()) t["web"] = std::move(web_);
  // The moves above may have taken the arrays away, so both are made empty again for the next
  // line. A second call in the same frame repeats the state but not the sounds or pages.
  audio_ = nlohmann::json::array();
  web_ = nlohmann::json::array();
  return t;
}

}  // namespace rt
