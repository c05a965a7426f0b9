// Sectioned key-value files ("ini"): the save file, the move record and the hint files.
//
//   [section]
//   key=value
//
// Reading is tolerant (see kvfile.cpp for the exact rules); writing keeps every section and key
// that was read, in its order, and appends new ones. Numbers are written in the shortest form
// that reads back exactly, whole numbers without a decimal point.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {

class KeyValueFile {
 public:
  static constexpr std::size_t kMaxFileBytes = 16u << 20;  // of a larger file only this much is read
  static constexpr std::size_t kMaxKeptBytes = 4u << 20;   // sections and keys kept, at most
  static constexpr std::size_t kMaxLineBytes = 64u << 10;  // a longer line is ignored

  // Opens (reads) the file if present; a missing or unreadable file (a directory, a FIFO) is an
  // empty one, and an unreadable one is never written over. A file that could be read only in
  // part (see kvfile.cpp) is kept aside (keep_file_aside) before it is first written over.
  static KeyValueFile open(const std::string& path);

  KeyValueFile() = default;
  KeyValueFile(KeyValueFile&& other) noexcept;
  KeyValueFile& operator=(KeyValueFile&& other) noexcept;
  KeyValueFile(const KeyValueFile&) = delete;
  KeyValueFile& operator=(const KeyValueFile&) = delete;
  ~KeyValueFile();  // closes if not closed

  bool section_exists(std::string_view section) const;
  bool key_exists(std::string_view section, std::string_view key) const;
  // The number under the key; `def` when the key is missing or its value is not wholly a number.
  double read_real(std::string_view section, std::string_view key, double def) const;
  std::string read_string(std::string_view section, std::string_view key, std::string def) const;
  // Writes one key (creating its section at the end when new); other keys are untouched.
  // A section or key name that could not be read back as written (empty key, line breaks,
  // '=' in a key, ']' in a section) is refused with a debug-log line, as is a value that is
  // not finite. Line breaks in a text value are written as spaces, and the spaces around it are
  // dropped (reading trims them).
  void write_real(std::string_view section, std::string_view key, double value);
  void write_string(std::string_view section, std::string_view key, std::string value);
  // Writes the file if anything was written (atomically); false on failure, when the old file
  // is left whole. True when there was nothing to write.
  bool close();

  // Whether the file had lines that were not read: more than the limits allow, or lines that
  // are neither a section, a key, a comment nor blank (a damaged file).
  bool read_in_part() const { return read_in_part_; }

  // The text the file would hold (for tests and tools).
  std::string serialise() const;
  // The number in the form the file holds it.
  static std::string format_number(double value);

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
    std::unordered_map<std::string, std::size_t> index;
  };
  const std::string* find(std::string_view section, std::string_view key) const;
  Section& section_for_write(std::string_view section);
  void set(std::string_view section, std::string_view key, std::string value);
  void parse(std::string_view text);

  std::string path_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> section_index_;
  bool dirty_ = false;
  bool unreadable_ = false;  // the file is there but could not be read: never overwrite it
  bool read_in_part_ = false;  // keep the old file aside before writing over it
  std::size_t kept_bytes_ = 0;
};

}  // namespace rt
