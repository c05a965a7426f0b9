/*
 * Turns level records into one line of text and back. The writer puts "|" after each record, the
 * last one included, and the reader depends on that, because string_split drops whatever follows
 * the last separator.
 */
#include "levels/level_file.h"

#include "runtime/paths.h"
#include "runtime/textfile.h"

// "a|b|" gives "a" and "b", "a|b" gives only "a", and two separators in a row give an empty text.
std::vector<std::string> string_split(std::string_view text, char separator) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
    out.emplace_back(text.substr(from, at - from));
    from = at + 1;
  }
  return out;
}

bool read_level_file(LevelPlace place, std::string_view name, const LevelAction& action) {
  auto path = place == LevelPlace::data ? rt::data_path(name) : rt::save_path(name);
  if (!path || !rt::file_exists(*path)) return false;
  rt::TextReader in = rt::TextReader::open(*path);
  // An existing but empty file still counts as found, so the result is true without a call to the
  // action.
  if (!in.is_open() || in.eof()) return true;
  const std::string line = in.read_line();
  for (const std::string& piece : string_split(line, '|')) {
    std::optional<rt::json> record = rt::json_decode_object(piece);
    if (!record) continue;
    action(*record);
  }
  return true;
}

std::optional<double> record_number(const rt::json& record, std::string_view key) {
  return rt::json_number(record, key);
}

std::string encode_level_record(const level_record& r) {
  const std::pair<const char*, double> keys[] = {
      {"x", r.x},       {"y", r.y},       {"image_index", r.image_index}, {"image_yscale", r.image_yscale},
      {"image_xscale", r.image_xscale}, {"vert", r.vert}, {"hor", r.hor}, {"port_number", r.port_number},
      {"timer", r.timer},
  };
  std::string out = "{";
  for (const auto& [k, v] : keys) {
    // The opening brace alone has size 1, so the first key gets no comma before it.
    if (out.size() > 1) out += ',';
    out += '"';
    out += k;
    out += "\":";
    out += rt::json(v).dump();
  }
  out += '}';
  return out;
}

bool write_level_file(const std::vector<level_record>& pieces) {
  auto path = rt::save_path(kEditorLevelFile);
  if (!path) return false;
  // The new file replaces the old one whole (TextWriter): until then the old one stays, so a
  // save cut short never leaves the editor without its level.
  rt::TextWriter out = rt::TextWriter::open(*path);
  if (!out.is_open()) return false;
  for (const level_record& r : pieces) {
    out.write(encode_level_record(r));
    out.write("|");
  }
  // Success is known only after closing, so its result is the function's.
  return out.close();
}
