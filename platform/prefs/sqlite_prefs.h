#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/data_dir_lock.h"
#include "platform/prefs/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gunsim {

/// The preference store on disk: one SQLite file, `prefs.db`, in a data
/// folder that one game uses at a time. Every value is loaded at open and
/// every read is served from memory; a write goes to the file before it
/// returns, unless the file cannot take it just then. From its first write
/// until it closes, the store keeps the file locked to itself.
///
/// Only a damaged file is ever moved aside: one SQLite answers as corrupt or
/// not a database, that fails its quick check, or whose `prefs` table the
/// game did not make. A store that is locked by another connection,
/// read-only or on a full disk keeps its file as it is: what can be read is
/// read, writes are held in memory (said once in the log) and saved with the
/// next write that finds the file writable, or at close. Until then a held
/// write does not survive the process being killed.
class SqlitePrefs final : public Prefs {
 public:
  /// The file's name inside the data folder.
  static constexpr const char* kFileName = "prefs.db";
  /// How long opening and closing wait for a file another connection holds, in ms.
  static constexpr int kOpenWaitMs = 1000;
  /// How long a write waits for it, in ms; once writes are held, later
  /// writes try again without waiting, so no frame stalls.
  static constexpr int kWriteWaitMs = 100;

  /// Opens the store in `dir`, creating the folder and the file if missing.
  /// A damaged file is moved aside to `prefs.db.damaged-N` (with its -wal and
  /// -shm), reported in one line on `log`, and the store starts empty. A
  /// folder another game holds is read from a copy of its file, never
  /// written: this store then keeps its changes in memory only, and says so
  /// in one line. Never throws.
  SqlitePrefs(std::filesystem::path dir, Log& log);
  /// Saves what is still held in memory if the file allows it now, else
  /// names in one line what is lost.
  ~SqlitePrefs() override;
  // Owns an open database and its prepared statements.
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  [[nodiscard]] std::int32_t getInt(std::string_view key) const override;
  /// Stores in memory and in the file (with every write still held).
  void setInt(std::string_view key, std::int32_t value) override;
  /// As `setInt`, all in one transaction.
  void setInts(const PrefsValues& values) override;
  [[nodiscard]] std::map<std::string, std::int32_t> all() const override;
  /// Saves what is held in memory, if the file takes it now, and writes the
  /// -wal into the file, leaving it empty. SQLite's own checkpoints are off,
  /// since one would land on the frame of some shot; only a -wal grown past
  /// kMostWalPages is checkpointed by a write.
  void checkpoint() override;
  /// -wal pages (1 KB each in a store made now, 4 KB in an older one; a page
  /// or two a write) past which a write
  /// checkpoints after all, so that a long session never fills the disk.
  static constexpr int kMostWalPages = 8192;

  /// Whether writes reach the file now: false while they are held in memory,
  /// and for a store kept in memory only.
  [[nodiscard]] bool onDisk() const { return !memoryOnly_ && held_.empty(); }

 private:
  /// What went wrong with the file: SQLite's result code and its words.
  struct Trouble {
    int code = 0;
    std::string reason;
    [[nodiscard]] bool none() const { return code == 0; }
    /// Whether the file itself is broken, not just out of reach for now.
    [[nodiscard]] bool damaged() const;
  };
  [[nodiscard]] static Trouble answer(sqlite3* db, int code);

  /// Makes the file usable: connected, checked, loaded and writable, moving
  /// it aside if it is damaged. What it could not do, and why.
  [[nodiscard]] Trouble reach(int waitMs);
  [[nodiscard]] Trouble connect(int waitMs);
  /// Opens `name` (the file, or a URI for it) with SQLite's `flags`; on
  /// success the connection is the store's.
  [[nodiscard]] Trouble open(const std::string& name, int flags, int waitMs);
  /// Reads every row into `values_`, leaving the keys written since alone.
  [[nodiscard]] Trouble load(sqlite3* db);
  /// Takes a write into memory, and into what is to be saved.
  void remember(std::string_view key, std::int32_t value);
  [[nodiscard]] bool isPending(std::string_view key) const;
  /// Writes every held change in one transaction.
  [[nodiscard]] Trouble flush(int waitMs);
  void save(int waitMs);
  /// Logs, once until it is writable again, that writes are held and why.
  void hold(const std::string& why);
  void close();
  [[nodiscard]] std::filesystem::path moveAside(std::string& reason);
  [[nodiscard]] bool writable() const { return db_ != nullptr && !readOnly_; }

  Log& log_;
  std::filesystem::path file_;
  std::optional<DataDirLock> lock_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  bool readOnly_ = false;
  bool checked_ = false;
  bool loaded_ = false;
  /// Another game has the folder, or it cannot be made: never touch the file.
  bool memoryOnly_ = false;
  /// Why writes are held in memory; empty while they reach the file.
  std::string held_;
  std::map<std::string, std::int32_t, std::less<>> values_;
  /// Changes not in the file yet, a key at most once. A list rather than a
  /// map: it is short, and it keeps its room between writes.
  std::vector<std::pair<std::string, std::int32_t>> pending_;
};

}  // namespace gunsim
