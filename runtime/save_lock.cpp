/*
 * Holds an exclusive flock through an open descriptor, which is stored only once the lock is won;
 * closing it gives the lock up.
 */
#include "runtime/save_lock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace rt {

SaveAreaLock::~SaveAreaLock() { release(); }

void SaveAreaLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

SaveAreaLock::Status SaveAreaLock::take(const std::string& path, std::string& error) {
  // flock treats separate opens as rivals, so a lock still held here would make the new descriptor
  // report in_use.
  release();
  // Non-blocking: whatever stands under the name, opening it must not hang the game.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return Status::unavailable;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Kept before close, which may change errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Status::in_use;
    error = std::strerror(err);
    return Status::unavailable;
  }
  fd_ = fd;
  return Status::held;
}

}  // namespace rt
