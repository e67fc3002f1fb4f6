#pragma once

#include <filesystem>
#include <string>

namespace gunsim {

/// One game per data folder: an exclusive lock on `prefs.lock` in it, held
/// while this object lives. The system drops the lock however the process
/// ends, a kill included, so a game that died never keeps the next one out.
class DataDirLock {
 public:
  /// The lock file's name inside the data folder. The file itself stays.
  static constexpr const char* kFileName = "prefs.lock";

  enum class State {
    held,            ///< this game has the folder to itself
    takenByAnother,  ///< another running game holds the lock
    unavailable,     ///< no lock file could be made (a read-only folder, say)
  };

  /// Takes the lock in `dir` without waiting.
  explicit DataDirLock(const std::filesystem::path& dir);
  ~DataDirLock();
  // Owns the descriptor that holds the lock.
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  [[nodiscard]] State state() const { return state_; }
  /// The lock file's path.
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  /// Why the lock is not held, as the system put it; empty when it is.
  [[nodiscard]] const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  State state_ = State::unavailable;
  std::string reason_;
};

}  // namespace gunsim
