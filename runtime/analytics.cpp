#include "runtime/analytics.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/json.h"
#include "runtime/log.h"
#include "runtime/paths.h"

namespace rt {

Analytics& analytics() {
  static Analytics a;
  return a;
}

void Analytics::start(std::string property_id, std::string app_name, std::string version, std::string package_id) {
  property_id_ = std::move(property_id);
  app_name_ = std::move(app_name);
  version_ = std::move(version);
  package_id_ = std::move(package_id);
  started_ = true;
}

void Analytics::event(std::string_view a, std::string_view b) {
  if (!started_) {
    debug_log("analytics event dropped: the client is not started");
    return;
  }
  events_.emplace_back(std::string(a), std::string(b));
  json line = {{"event", json::array({std::string(a), std::string(b)})}, {"app", app_name_}, {"version", version_}};
  const std::string text = json_encode(line) + "\n";
  const auto path = save_path(file_name);
  if (!path) return;
  // One write() of one line to a file opened for appending: lines never interleave or tear.
  // Non-blocking, and only into a regular file: a FIFO under the log's name cannot hang the game.
  const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
  bool ok = fd >= 0;
  struct stat st {};
  if (ok && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    errno = EINVAL;
    ok = false;
  }
  if (ok) {
    ssize_t n;
    do n = ::write(fd, text.data(), text.size());
    while (n < 0 && errno == EINTR);
    ok = n == static_cast<ssize_t>(text.size());
    if (::close(fd) != 0) ok = false;
  }
  if (!ok) debug_log(std::string("analytics event not stored: ") + std::strerror(errno));
}

void Analytics::reset() { *this = Analytics(); }

}  // namespace rt
