#include "runtime/kvfile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "runtime/log.h"
#include "runtime/textfile.h"

// Reading rules:
// - a UTF-8 byte-order mark at the start of the file is skipped;
// - lines end in "\n" or "\r\n"; spaces and tabs around section names, keys and values are trimmed;
// - "[name]" starts a section; a section that appears twice is one section (its keys merge);
// - "key=value" (split at the first '=') adds a key; when a key appears twice in a section the
//   first one wins and the later ones are dropped;
// - comment lines (starting with ';' or '#') and blank lines are skipped;
// - lines before the first section or after a damaged section line ("[name" or "[name] x"),
//   lines without '=' and lines with an empty key are ignored;
// - a line longer than kMaxLineBytes is ignored, and of a file larger than kMaxFileBytes only the
//   whole lines within its first kMaxFileBytes are read; past kMaxKeptBytes of sections and keys
//   no more are kept; so a damaged or hostile file cannot use up memory, while any number of
//   comments within the limit costs nothing. Any bytes, NULs included, are taken as they are.
// A file of which anything but comments and blank lines was ignored is read only in part: it is
// kept aside before it is first written over, so what the game could not read is not lost.

namespace rt {
namespace {

std::string_view trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool has_line_break_or_nul(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A name is accepted for writing only when reading the written line gives it back unchanged.
bool writable_section(std::string_view s) {
  return !has_line_break_or_nul(s) && s.find(']') == std::string_view::npos && trim(s) == s;
}

bool writable_key(std::string_view k) {
  return !k.empty() && !has_line_break_or_nul(k) && k.find('=') == std::string_view::npos &&
         trim(k) == k && k.front() != '[' && k.front() != ';' && k.front() != '#';
}

}  // namespace

KeyValueFile KeyValueFile::open(const std::string& path) {
  KeyValueFile f;
  f.path_ = path;
  const std::string name = file_name_of(path);
  std::string text;
  switch (read_file_limited(path, kMaxFileBytes, text)) {
    case ReadStatus::ok:
      f.parse(text);
      break;
    case ReadStatus::missing:
      break;
    case ReadStatus::too_large: {
      // Its sections as far as the limit allows: a save stays what it was, however much junk
      // follows it. The line that the limit cuts is dropped.
      debug_log("\"" + name + "\" is larger than the limit, only its first part is read");
      const auto last_line_end = text.rfind('\n');
      text.resize(last_line_end == std::string::npos ? 0 : last_line_end + 1);
      f.parse(text);
      f.read_in_part_ = true;
      break;
    }
    case ReadStatus::failed:
      debug_log("key-value file \"" + name + "\" could not be read (" + std::strerror(errno) +
                "), read as empty and left as it is");
      f.unreadable_ = true;
      break;
  }
  return f;
}

KeyValueFile::KeyValueFile(KeyValueFile&& other) noexcept
    : path_(std::move(other.path_)),
      sections_(std::move(other.sections_)),
      section_index_(std::move(other.section_index_)),
      dirty_(other.dirty_),
      unreadable_(other.unreadable_),
      read_in_part_(other.read_in_part_),
      kept_bytes_(other.kept_bytes_) {
  other.dirty_ = false;
}

KeyValueFile& KeyValueFile::operator=(KeyValueFile&& other) noexcept {
  if (this != &other) {
    if (dirty_) close();
    path_ = std::move(other.path_);
    sections_ = std::move(other.sections_);
    section_index_ = std::move(other.section_index_);
    dirty_ = other.dirty_;
    unreadable_ = other.unreadable_;
    read_in_part_ = other.read_in_part_;
    kept_bytes_ = other.kept_bytes_;
    other.dirty_ = false;
  }
  return *this;
}

KeyValueFile::~KeyValueFile() {
  if (dirty_) close();
}

void KeyValueFile::parse(std::string_view text) {
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  Section* cur = nullptr;
  std::size_t pos = 0;
  // A line of content that is not taken: the file is read only in part.
  auto ignored = [this] { read_in_part_ = true; };
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    const bool too_long = line.size() > kMaxLineBytes;
    line = trim(too_long ? line.substr(0, kMaxLineBytes) : line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (too_long || kept_bytes_ + line.size() > kMaxKeptBytes) {
      ignored();
      continue;
    }
    if (line.front() == '[') {
      const auto close = line.rfind(']');
      // A damaged section line: its keys are ignored rather than taken into the section before.
      if (close == std::string_view::npos || close + 1 != line.size()) {
        cur = nullptr;
        ignored();
        continue;
      }
      kept_bytes_ += line.size();
      cur = &section_for_write(trim(line.substr(1, close - 1)));
      continue;
    }
    const auto eq = line.find('=');
    if (!cur || eq == std::string_view::npos) {
      ignored();
      continue;
    }
    const std::string key(trim(line.substr(0, eq)));
    // The first of duplicate keys wins.
    if (key.empty() || cur->index.count(key)) {
      ignored();
      continue;
    }
    kept_bytes_ += line.size();
    cur->index.emplace(key, cur->keys.size());
    cur->keys.emplace_back(key, std::string(trim(line.substr(eq + 1))));
  }
}

KeyValueFile::Section& KeyValueFile::section_for_write(std::string_view section) {
  const std::string name(section);
  auto it = section_index_.find(name);
  if (it != section_index_.end()) return sections_[it->second];
  section_index_.emplace(name, sections_.size());
  sections_.push_back(Section{name, {}, {}});
  return sections_.back();
}

const std::string* KeyValueFile::find(std::string_view section, std::string_view key) const {
  auto s = section_index_.find(std::string(section));
  if (s == section_index_.end()) return nullptr;
  const Section& sec = sections_[s->second];
  auto k = sec.index.find(std::string(key));
  if (k == sec.index.end()) return nullptr;
  return &sec.keys[k->second].second;
}

bool KeyValueFile::section_exists(std::string_view section) const {
  return section_index_.count(std::string(section)) != 0;
}

bool KeyValueFile::key_exists(std::string_view section, std::string_view key) const {
  return find(section, key) != nullptr;
}

double KeyValueFile::read_real(std::string_view section, std::string_view key, double def) const {
  const std::string* v = find(section, key);
  if (!v || v->empty()) return def;
  std::string_view s(*v);
  if (s.front() == '+') s.remove_prefix(1);
  if (s.empty() || (s.front() == '-' && v->front() == '+')) return def;
  double out = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole value must be the number: "12abc" is not 12. Infinities and NaN are not numbers
  // of the game either.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(out)) return def;
  return out;
}

std::string KeyValueFile::read_string(std::string_view section, std::string_view key, std::string def) const {
  const std::string* v = find(section, key);
  return v ? *v : std::move(def);
}

std::string KeyValueFile::format_number(double value) {
  char buf[64];
  // Whole numbers that a double holds exactly are written as plain integers ("1000000", not
  // "1e+06"); everything else in the shortest form that reads back to the same double.
  const bool whole = std::trunc(value) == value && std::fabs(value) < 9007199254740992.0;
  const auto res = whole ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0)
                         : std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

void KeyValueFile::set(std::string_view section, std::string_view key, std::string value) {
  if (!writable_section(section) || !writable_key(key)) {
    debug_log("key-value file: refused to write a section or key name that cannot be read back");
    return;
  }
  Section& sec = section_for_write(section);
  const std::string k(key);
  auto it = sec.index.find(k);
  if (it != sec.index.end()) {
    if (sec.keys[it->second].second == value) return;
    sec.keys[it->second].second = std::move(value);
  } else {
    sec.index.emplace(k, sec.keys.size());
    sec.keys.emplace_back(k, std::move(value));
  }
  dirty_ = true;
}

void KeyValueFile::write_real(std::string_view section, std::string_view key, double value) {
  if (!std::isfinite(value)) {
    debug_log("key-value file: refused to write a number that is not finite");
    return;
  }
  set(section, key, format_number(value));
}

void KeyValueFile::write_string(std::string_view section, std::string_view key, std::string value) {
  for (char& c : value)
    if (c == '\n' || c == '\r') c = ' ';
  // Reading trims spaces, so the stored text is the trimmed one.
  value = std::string(trim(value));
  set(section, key, std::move(value));
}

std::string KeyValueFile::serialise() const {
  std::string out;
  for (const Section& s : sections_) {
    out += '[';
    out += s.name;
    out += "]\n";
    for (const auto& [k, v] : s.keys) {
      out += k;
      out += '=';
      out += v;
      out += '\n';
    }
  }
  return out;
}

bool KeyValueFile::close() {
  if (!dirty_) return true;
  dirty_ = false;
  const std::string name = file_name_of(path_);
  if (unreadable_) {
    debug_log("\"" + name + "\" not written: the old file could not be read");
    return false;
  }
  if (path_.empty()) {
    debug_log("key-value file not written: it has no name");
    return false;
  }
  // What could not be read stays beside the new file; without that copy, nothing is replaced.
  if (read_in_part_) {
    if (!keep_aside_before_replacing(path_)) return false;
    read_in_part_ = false;
  }
  return write_file_atomic(path_, serialise());
}

}  // namespace rt
