#include "platform/prefs/data_dir_lock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace gunsim {

DataDirLock::DataDirLock(const std::filesystem::path& dir) : file_(dir / kFileName) {
  // flock, not fcntl: its lock belongs to this open file, so a second store
  // opened in the same process is kept out as well, and a child made by fork
  // never takes it over on exec.
  fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    reason_ = std::strerror(errno);
    return;
  }
  int rc = 0;
  do {
    rc = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    state_ = State::held;
    return;
  }
  state_ = errno == EWOULDBLOCK ? State::takenByAnother : State::unavailable;
  reason_ = std::strerror(errno);
  ::close(fd_);
  fd_ = -1;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace gunsim
