// Line text files, and the two low-level helpers every file writer here shares: a bounded
// whole-file read and an atomic whole-file replace.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

bool file_exists(const std::string& path);  // a regular file (or a link to one) is there
bool file_delete(const std::string& path);  // removes a file, never a directory; true when removed

// How a bounded read ended.
enum class ReadStatus { ok, missing, too_large, failed };
// Reads the whole file into `out` when it holds at most `limit` bytes; of a larger file `out`
// gets the first `limit` bytes (too_large). Only a regular file is read: anything else (a
// directory, a FIFO, a device) fails at once, without waiting.
ReadStatus read_file_limited(const std::string& path, std::size_t limit, std::string& out);

// Replaces the file with `content`: writes a temporary file in the same directory, flushes it to
// disk and renames it over the old one, so the old file stays whole if anything fails.
// Returns false (and writes one debug-log line) on failure; never throws.
bool write_file_atomic(const std::string& path, std::string_view content);

// The file's own name, without its directory (what the debug log names: never where the save
// area lies).
std::string file_name_of(const std::string& path);

// Keeps the file as it stands under a name of its own beside it, "<name>.unreadable-<n>" with
// the first n from 1 that is free, before something that could not read it in full replaces
// it: a second link to it where the file system allows one, else a copy. Returns the name given
// (without the directory), "" when there is no file to keep, nullopt (with a debug-log line)
// when it could not be kept.
std::optional<std::string> keep_file_aside(const std::string& path);

// For a writer about to replace a file that was read only in part: keeps the old one aside and
// says so in the debug log. False (also said) when it could not be kept: then nothing may
// replace it.
bool keep_aside_before_replacing(const std::string& path);

// What stands under the name when it is not a regular file: "a directory", "a FIFO", "a device"
// or "a socket"; "" for a regular file or nothing at all.
std::string special_file_kind(const std::string& path);

// Removes the temporary files that write_file_atomic left in `dir` when its process was killed
// before the rename (files of writers that still run are kept). Returns how many it removed.
int remove_stale_temp_files(const std::string& dir);

// Reads a text file line by line. The whole file is read at open (of a text file larger than
// kMaxBytes only the first kMaxBytes, whose last line may be cut short).
class TextReader {
 public:
  static constexpr std::size_t kMaxBytes = 16u << 20;
  static TextReader open(const std::string& path);
  bool is_open() const { return open_; }
  // The next line without its line ending ("\n" or "\r\n"); "" at the end.
  std::string read_line();
  // True when no line is left to read (at once for an empty or unopened file).
  bool eof() const { return pos_ >= text_.size(); }

 private:
  bool open_ = false;
  std::string text_;
  std::size_t pos_ = 0;
};

// Writes a text file as a whole: the text is collected in memory and replaces the file on close
// (atomically), so a crash never leaves a half-written file. Opening checks that the directory
// is there and writable.
class TextWriter {
 public:
  static TextWriter open(const std::string& path);
  TextWriter() = default;
  TextWriter(TextWriter&& other) noexcept;
  TextWriter& operator=(TextWriter&& other) noexcept;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();

  bool is_open() const { return open_; }
  void write(std::string_view text);
  void writeln();
  // Writes the file; false when it could not be written (the old file is then left as it was).
  // Closing twice, or closing a writer that did not open, returns false.
  bool close();

 private:
  bool open_ = false;
  std::string path_;
  std::string text_;
};

}  // namespace rt
