#include "runtime/textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/log.h"

namespace rt {
namespace {

std::string dir_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only the file's own name goes to the log, never where the save area lies.
void log_failure(const char* what, const std::string& path, int err) {
  debug_log(std::string(what) + " \"" + base_of(path) + "\": " + std::strerror(err));
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Copies the regular file `from` to the new file `to` (which must not exist), flushed to disk.
bool copy_file_new(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return false;
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    errno = EINVAL;
    return false;
  }
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    const int err = errno;
    ::close(in);
    errno = err;
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!write_all(out, std::string_view(buf, static_cast<std::size_t>(n)))) {
      ok = false;
      break;
    }
  }
  ok = ok && ::fsync(out) == 0;
  int err = errno;
  if (::close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  ::close(in);
  if (!ok) ::unlink(to.c_str());
  errno = err;
  return ok;
}

}  // namespace

std::string file_name_of(const std::string& path) { return base_of(path); }

std::optional<std::string> keep_file_aside(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return std::string();
  constexpr int kMostKept = 1000;
  for (int n = 1; n <= kMostKept; ++n) {
    const std::string aside = path + ".unreadable-" + std::to_string(n);
    if (::link(path.c_str(), aside.c_str()) == 0) return base_of(aside);
    if (errno == EEXIST) continue;
    if (errno == ENOENT) return std::string();
    // A file system without hard links (or a file it will not link): a copy serves.
    if (copy_file_new(path, aside)) return base_of(aside);
    if (errno == EEXIST) continue;
    log_failure("cannot keep aside", path, errno);
    return std::nullopt;
  }
  log_failure("cannot keep aside", path, EEXIST);
  return std::nullopt;
}

bool keep_aside_before_replacing(const std::string& path) {
  const std::optional<std::string> kept = keep_file_aside(path);
  std::string line = "\"";
  line += base_of(path);
  if (!kept) {
    line += "\" not written: it could be read only in part and could not be kept aside";
    debug_log(line);
    return false;
  }
  if (!kept->empty()) {
    line += "\" could be read only in part; the old file is kept as \"";
    line += *kept;
    line += '"';
    debug_log(line);
  }
  return true;
}

std::string special_file_kind(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a device";
}

bool file_exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool file_delete(const std::string& path) {
  // unlink() never removes a directory.
  return !path.empty() && ::unlink(path.c_str()) == 0;
}

ReadStatus read_file_limited(const std::string& path, std::size_t limit, std::string& out) {
  out.clear();
  // Non-blocking, so that opening a FIFO or a device under the file's name cannot hang the
  // game; only a regular file is read (O_NONBLOCK changes nothing for one).
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::missing : ReadStatus::failed;
  // Closes the file and keeps errno as the failure left it.
  auto finish = [&](ReadStatus status, int err) {
    ::close(fd);
    if (status == ReadStatus::failed) out.clear();
    errno = err;
    return status;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return finish(ReadStatus::failed, errno);
  if (S_ISDIR(st.st_mode)) return finish(ReadStatus::failed, EISDIR);
  if (!S_ISREG(st.st_mode)) return finish(ReadStatus::failed, EINVAL);
  // Read in chunks and stop at the limit: the file may be larger, or grow while we read.
  char buf[65536];
  for (;;) {
    const std::size_t want = std::min(sizeof buf, limit + 1 - out.size());
    const ssize_t n = ::read(fd, buf, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return finish(ReadStatus::failed, errno);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    if (out.size() > limit) {
      out.resize(limit);
      return finish(ReadStatus::too_large, EFBIG);
    }
  }
  return finish(ReadStatus::ok, 0);
}

namespace {

// The name write_file_atomic gives its temporary file: "." + name + ".tmp" + pid + "-" + n;
// the writer's process id, or 0 when `file` is no such name.
pid_t temp_file_writer(std::string_view file) {
  const auto tmp = file.rfind(".tmp");
  if (file.size() < 2 || file.front() != '.' || tmp == std::string_view::npos || tmp < 2) return 0;
  const std::string_view tail = file.substr(tmp + 4);
  const auto dash = tail.find('-');
  auto digits = [](std::string_view d) {
    return !d.empty() && d.size() <= 18 && d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (dash == std::string_view::npos || !digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1))) return 0;
  const long long pid = std::stoll(std::string(tail.substr(0, dash)));
  return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

int remove_stale_temp_files(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    const pid_t writer = temp_file_writer(e->d_name);
    if (writer == 0) continue;
    // A writer that is still running may be about to rename its file; this process has no
    // write under way while it cleans up.
    if (writer != ::getpid() && !(::kill(writer, 0) != 0 && errno == ESRCH)) continue;
    const std::string path = dir + "/" + e->d_name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(d);
  if (removed > 0) debug_log("removed " + std::to_string(removed) + " temporary files left by interrupted writes");
  return removed;
}

bool write_file_atomic(const std::string& path, std::string_view content) {
  if (path.empty() || path.back() == '/') {
    debug_log("cannot write a file without a name");
    return false;
  }
  const std::string dir = dir_of(path);
  // A name of our own beside the target: same directory, so the rename stays on one file system.
  static unsigned counter = 0;
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = dir + "/." + base_of(path) + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    log_failure("cannot write", path, errno);
    return false;
  }
  bool ok = write_all(fd, content) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    log_failure("cannot write", path, err);
    return false;
  }
  // The directory is not synced: after a crash the rename may be lost, but whichever file is
  // there is whole, and the save files are written often enough for that not to matter.
  return true;
}

// ---- TextReader ----

TextReader TextReader::open(const std::string& path) {
  TextReader r;
  switch (read_file_limited(path, kMaxBytes, r.text_)) {
    case ReadStatus::ok:
      r.open_ = true;
      break;
    case ReadStatus::missing:
      break;
    case ReadStatus::too_large:
      // As far as the limit allows: its last line may be cut short.
      debug_log("text file larger than the limit, only its first part is read: \"" + base_of(path) + "\"");
      r.open_ = true;
      break;
    case ReadStatus::failed:
      log_failure("cannot read", path, errno);
      break;
  }
  return r;
}

std::string TextReader::read_line() {
  if (pos_ >= text_.size()) return {};
  std::size_t end = text_.find('\n', pos_);
  std::size_t next = end == std::string::npos ? text_.size() : end + 1;
  if (end == std::string::npos) end = text_.size();
  std::size_t stop = end;
  if (stop > pos_ && text_[stop - 1] == '\r') --stop;
  std::string line = text_.substr(pos_, stop - pos_);
  pos_ = next;
  return line;
}

// ---- TextWriter ----

TextWriter TextWriter::open(const std::string& path) {
  TextWriter w;
  if (path.empty() || path.back() == '/') {
    debug_log("cannot write a file without a name");
    return w;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    log_failure("cannot write", path, EISDIR);
    return w;
  }
  const std::string dir = dir_of(path);
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    log_failure("cannot write", path, errno);
    return w;
  }
  w.open_ = true;
  w.path_ = path;
  return w;
}

TextWriter::TextWriter(TextWriter&& other) noexcept
    : open_(other.open_), path_(std::move(other.path_)), text_(std::move(other.text_)) {
  other.open_ = false;
}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
  if (this != &other) {
    if (open_) close();
    open_ = other.open_;
    path_ = std::move(other.path_);
    text_ = std::move(other.text_);
    other.open_ = false;
  }
  return *this;
}

TextWriter::~TextWriter() {
  if (open_) close();
}

void TextWriter::write(std::string_view text) {
  if (open_) text_.append(text);
}

void TextWriter::writeln() {
  if (open_) text_.push_back('\n');
}

bool TextWriter::close() {
  if (!open_) return false;
  open_ = false;
  const bool ok = write_file_atomic(path_, text_);
  text_.clear();
  text_.shrink_to_fit();
  return ok;
}

}  // namespace rt
