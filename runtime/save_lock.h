// One copy of the game to a save area: a lock on a file in it, held for as long as the copy
// runs. Two copies writing the same save would each write their own progress over the other's.
#pragma once

#include <string>

namespace rt {

class SaveAreaLock {
 public:
  enum class Status { held, in_use, unavailable };

  SaveAreaLock() = default;
  ~SaveAreaLock();
  SaveAreaLock(const SaveAreaLock&) = delete;
  SaveAreaLock& operator=(const SaveAreaLock&) = delete;

  // Takes the lock on the file at `path` (made when missing), without waiting. in_use: another
  // process (or another lock in this one) holds it; unavailable: the file cannot be made or
  // locked at all, with the reason in `error`. The system lets the lock go when the process
  // ends, however it ends; programs the process starts do not inherit it.
  Status take(const std::string& path, std::string& error);
  bool held() const { return fd_ >= 0; }
  void release();

 private:
  int fd_ = -1;
};

}  // namespace rt
