#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gunsim {

/// The preference store on disk: one SQLite file, `prefs.db`, in a data
/// folder. Every value is loaded at open and every read is served from memory;
/// a write goes to the file before it returns.
class SqlitePrefs final : public Prefs {
 public:
  /// The file's name inside the data folder.
  static constexpr const char* kFileName = "prefs.db";

  /// Opens the store in `dir`, creating the folder and the file if missing.
  /// A damaged file is moved aside to `prefs.db.damaged-N` (with its -wal and
  /// -shm), reported in one line on `log`, and the store starts empty. A store
  /// that cannot be opened at all is reported in one line and kept in memory
  /// only. Never throws.
  SqlitePrefs(std::filesystem::path dir, Log& log);
  ~SqlitePrefs() override;
  // Owns an open database and its prepared statement.
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  [[nodiscard]] std::int32_t getInt(std::string_view key) const override;
  /// Stores in memory and in the file; a failed file write is logged and the
  /// value is kept for this run.
  void setInt(std::string_view key, std::int32_t value) override;
  [[nodiscard]] std::map<std::string, std::int32_t> all() const override;

  /// Whether writes reach the file (false once the store fell back to memory).
  [[nodiscard]] bool onDisk() const { return db_ != nullptr; }

 private:
  /// Opens the file and loads every value; on failure the reason, and the
  /// store is left closed and empty.
  [[nodiscard]] std::string open(const std::filesystem::path& file);
  void close();
  [[nodiscard]] std::filesystem::path moveAside(const std::filesystem::path& file,
                                                std::string& reason);

  Log& log_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace gunsim
