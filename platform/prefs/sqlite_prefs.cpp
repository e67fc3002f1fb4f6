#include "platform/prefs/sqlite_prefs.h"

#include <system_error>
#include <utility>

#include <sqlite3.h>

namespace gunsim {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSidecars[] = {"-wal", "-shm"};

// The first text of the first row of `sql`, or the error in `error`.
std::string firstText(sqlite3* db, const char* sql, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  std::string text;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return text;
  }
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* chars = sqlite3_column_text(stmt, 0);
    if (chars != nullptr) text = reinterpret_cast<const char*>(chars);
  } else if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  return text;
}

bool taken(const std::string& name) {
  std::error_code ec;
  if (fs::exists(name, ec)) return true;
  for (const char* side : kSidecars) {
    if (fs::exists(name + side, ec)) return true;
  }
  return false;
}

}  // namespace

SqlitePrefs::SqlitePrefs(fs::path dir, Log& log) : log_(log) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    log_.line("prefs: cannot create the folder " + dir.string() + " (" + ec.message() +
              "); preferences are kept in memory only");
    return;
  }
  const fs::path file = dir / kFileName;
  std::string reason = open(file);
  if (reason.empty()) return;
  if (!fs::exists(file, ec)) {
    log_.line("prefs: cannot create " + file.string() + " (" + reason +
              "); preferences are kept in memory only");
    return;
  }

  std::string moveError;
  const fs::path aside = moveAside(file, moveError);
  if (aside.empty()) {
    log_.line("prefs: " + file.string() + " is damaged (" + reason +
              ") and cannot be moved aside (" + moveError +
              "); preferences are kept in memory only");
    return;
  }
  log_.line("prefs: " + file.string() + " is damaged (" + reason + "); moved it to " +
            aside.string() + " and started an empty store");
  reason = open(file);
  if (!reason.empty()) {
    log_.line("prefs: cannot create " + file.string() + " (" + reason +
              "); preferences are kept in memory only");
  }
}

SqlitePrefs::~SqlitePrefs() {
  close();
}

std::string SqlitePrefs::open(const fs::path& file) {
  std::string error;
  const int rc =
      sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) error = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);

  // Everything that can find the file damaged runs before anything writes to
  // it, so that a damaged file is moved aside as it was found.
  if (error.empty()) {
    const std::string check = firstText(db_, "PRAGMA quick_check", error);
    if (error.empty() && check != "ok") error = "quick_check: " + check;
  }
  if (error.empty()) {
    firstText(db_,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"
              " WITHOUT ROWID",
              error);
  }
  if (error.empty() &&
      sqlite3_prepare_v3(db_,
                         "INSERT INTO prefs(key, value) VALUES(?1, ?2)"
                         " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
  }
  if (error.empty()) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr) !=
        SQLITE_OK) {
      error = sqlite3_errmsg(db_);
    }
    int step = SQLITE_DONE;
    while (error.empty() && (step = sqlite3_step(select)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      values_.insert_or_assign(std::string(key != nullptr ? key : ""),
                               sqlite3_column_int(select, 1));
    }
    if (error.empty() && step != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_finalize(select);
  }

  // WAL with synchronous=NORMAL: a commit is appended to the -wal file with a
  // plain write, so once sqlite3_step returns it is in the OS and survives the
  // process being killed. Only a power cut can lose the last commits, and
  // even then the file stays whole. FULL would add an fsync to every write.
  if (error.empty()) firstText(db_, "PRAGMA journal_mode=WAL", error);
  if (error.empty()) firstText(db_, "PRAGMA synchronous=NORMAL", error);

  if (!error.empty()) {
    // A checkpoint at close would write the -wal into the file, or drop a
    // -wal it cannot read; a damaged store is kept as it was found.
    if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
    values_.clear();
  }
  return error;
}

void SqlitePrefs::close() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

fs::path SqlitePrefs::moveAside(const fs::path& file, std::string& reason) {
  const std::string base = file.string();
  int n = 1;
  while (taken(base + ".damaged-" + std::to_string(n))) ++n;
  const std::string target = base + ".damaged-" + std::to_string(n);

  // The sidecars go first: a -wal left beside a fresh file would be replayed
  // into it.
  std::error_code ec;
  for (const char* side : kSidecars) {
    if (!fs::exists(base + side, ec)) continue;
    fs::rename(base + side, target + side, ec);
    if (ec) {
      reason = ec.message();
      return {};
    }
  }
  fs::rename(file, target, ec);
  if (ec) {
    reason = ec.message();
    return {};
  }
  return target;
}

std::int32_t SqlitePrefs::getInt(std::string_view key) const {
  auto found = values_.find(key);
  return found == values_.end() ? 0 : found->second;
}

void SqlitePrefs::setInt(std::string_view key, std::int32_t value) {
  std::string owned(key);
  if (db_ != nullptr) {
    sqlite3_bind_text(upsert_, 1, owned.c_str(), static_cast<int>(owned.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
      log_.line("prefs: cannot save " + owned + " (" + sqlite3_errmsg(db_) +
                "); the value is kept for this run only");
    }
    sqlite3_reset(upsert_);
  }
  values_.insert_or_assign(std::move(owned), value);
}

std::map<std::string, std::int32_t> SqlitePrefs::all() const {
  return {values_.begin(), values_.end()};
}

}  // namespace gunsim
