/*
 * Turns level files into JSON records and back. read_level_file finds the path, loads the text up
 * to a size limit, cuts the first line at each "|" and hands every piece that decodes to the
 * caller's action, while the returned status and in_part tell how much was got. write_level_file
 * goes the other way, encoding one record at a time and ending each with the "|" that string_split
 * needs to find it again.
 */
#include "levels/level_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/textfile.h"

// "a|b|" gives "a" and "b", and so does "a|b|c", since a text counts only once its separator is
// found. Two separators in a row give an empty text.
std::vector<std::string> string_split(std::string_view text, char separator) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
    out.emplace_back(text.substr(from, at - from));
    from = at + 1;
  }
  return out;
}

namespace {

bool blank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

std::string LevelFileRead::what() const {
  switch (status) {
    case read: return "level file read";
    case missing: return "level file missing";
    case no_data_folder: return "level file missing with its data folder";
    case not_a_file: return "is " + why + ", not a level file";
    case unreadable: return "level file could not be read (" + why + ")";
  }
  return "";
}

bool check_data_folder() {
  static std::string said;  // the folder last said to be missing
  const std::string& dir = rt::data_dir();
  // With an error_code the check reports failure as false instead of throwing.
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  // Only the last folder is remembered, so a changed data folder that is missing too gets its own
  // line.
  if (said != dir) {
    said = dir;
    rt::debug_log("the data folder \"" + dir + "\" is missing: every level opens with an empty board");
  }
  return false;
}

LevelFileRead read_level_file(LevelPlace place, std::string_view name, const LevelAction& action) {
  LevelFileRead out;
  auto path = place == LevelPlace::data ? rt::data_path(name) : rt::save_path(name);
  // The status is still its default here, so no path reads as a missing file.
  if (!path) return out;
  std::string text;
  switch (rt::read_file_limited(*path, rt::TextReader::kMaxBytes, text)) {
    case rt::ReadStatus::ok:
      break;
    case rt::ReadStatus::too_large:
      out.in_part = true;  // its last piece is cut short, and dropped with the "|" it lacks
      break;
    case rt::ReadStatus::missing:
      if (place == LevelPlace::data && !check_data_folder()) out.status = LevelFileRead::no_data_folder;
      return out;
    case rt::ReadStatus::failed: {
      // Taken first, because the look at the file's kind may itself change errno before strerror
      // needs it.
      const int err = errno;
      out.why = rt::special_file_kind(*path);
      out.status = out.why.empty() ? LevelFileRead::unreadable : LevelFileRead::not_a_file;
      if (out.why.empty()) out.why = std::strerror(err);
      return out;
    }
  }
  out.status = LevelFileRead::read;
  // Only the first line holds records.
  std::string_view line(text);
  if (const auto end = line.find('\n'); end != std::string_view::npos) {
    // Blank later lines lose nothing, so a file that merely ends in a line break is not marked as
    // read in part.
    if (!blank(line.substr(end + 1))) out.in_part = true;
    line = line.substr(0, end);
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const auto last = line.rfind('|');
  // For {"x":1}|{"y":2} the first piece is read, and the second, lacking its "|", only sets
  // in_part. A line with no "|" at all is judged whole.
  if (!blank(last == std::string_view::npos ? line : line.substr(last + 1))) out.in_part = true;
  for (const std::string& piece : string_split(line, '|')) {
    std::optional<rt::json> record = rt::json_decode_object(piece);
    if (!record) {
      out.in_part = true;
      continue;
    }
    action(*record);
  }
  return out;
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
    // At size 1 there is just the opening brace, so the first key gets no comma before it.
    if (out.size() > 1) out += ',';
    out += '"';
    out += k;
    out += "\":";
    out += rt::json(v).dump();
  }
  out += '}';
  return out;
}

bool write_level_file(const std::vector<level_record>& pieces, bool keep_old) {
  auto path = rt::save_path(kEditorLevelFile);
  if (!path) return false;
  if (keep_old && !rt::keep_aside_before_replacing(*path)) return false;
  // The new file replaces the old one whole (TextWriter): until then the old one stays, so a
  // save cut short never leaves the editor without its level.
  rt::TextWriter out = rt::TextWriter::open(*path);
  if (!out.is_open()) return false;
  for (const level_record& r : pieces) {
    out.write(encode_level_record(r));
    // Needed after the last record too, or reading would drop it. With no pieces the file is
    // empty, which reads back as a level without records.
    out.write("|");
  }
  return out.close();
}
