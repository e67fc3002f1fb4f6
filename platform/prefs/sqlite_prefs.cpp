#include "platform/prefs/sqlite_prefs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <sqlite3.h>

namespace gunsim {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSidecars[] = {"-wal", "-shm"};

// Runs `sql` to its end; the first column of its first row goes to `text`.
int run(sqlite3* db, const char* sql, std::string* text = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  bool first = true;
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* chars = sqlite3_column_text(stmt, 0);
    if (first && text != nullptr && chars != nullptr) *text = reinterpret_cast<const char*>(chars);
    first = false;
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs a prepared statement once, ready to run again.
int once(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
}

// `file` as a URI that SQLite opens as a file nobody changes.
std::string unchangingUri(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) != 0 || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return uri + "?immutable=1";
}

// In place of SQLite's automatic checkpoint after every 1000 -wal pages.
int checkpointWhenLong(void*, sqlite3* db, const char* name, int pages) {
  if (pages >= SqlitePrefs::kMostWalPages) {
    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  return SQLITE_OK;
}

// Copies `file` and its -wal into a new folder in the system's temporary
// one, for reading past the game that holds the file locked. The -wal goes
// first: the file only changes when the -wal is folded into it, and every
// page folded in after that copy is in the copy too. The folder made, or
// empty with the reason.
fs::path copyToRead(const fs::path& file, std::string& reason) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "gunsim-prefs-XXXXXX").string();
  if (ec || mkdtemp(pattern.data()) == nullptr) {
    reason = "no temporary folder for a copy: " +
             (ec ? ec.message() : std::system_category().message(errno));
    return {};
  }
  const fs::path dir = pattern;
  for (const char* side : {"-wal", ""}) {
    const fs::path from = file.string() + side;
    if (fs::exists(from, ec)) fs::copy_file(from, dir / (file.filename().string() + side), ec);
    if (ec) {
      reason = "cannot copy " + from.string() + ": " + ec.message();
      fs::remove_all(dir, ec);
      return {};
    }
  }
  return dir;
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

bool SqlitePrefs::Trouble::damaged() const {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SqlitePrefs::Trouble SqlitePrefs::answer(sqlite3* db, int code) {
  return {code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

SqlitePrefs::SqlitePrefs(fs::path dir, Log& log) : log_(log), file_(dir / kFileName) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    memoryOnly_ = true;
    log_.line("prefs: cannot create the folder " + dir.string() + " (" + ec.message() +
              "); preferences are kept in memory only");
    return;
  }

  lock_.emplace(dir);
  if (lock_->state() == DataDirLock::State::takenByAnother) {
    // Reading beside a running game is safe; writing would undo its saves.
    // That game keeps the file locked, so its saved values are read from a copy.
    memoryOnly_ = true;
    std::string copyError;
    const fs::path copy = copyToRead(file_, copyError);
    const Trouble read = copy.empty()
                             ? Trouble{SQLITE_CANTOPEN, copyError}
                             : open((copy / kFileName).string(), SQLITE_OPEN_READONLY, kOpenWaitMs);
    close();
    if (!copy.empty()) fs::remove_all(copy, ec);
    log_.line("prefs: another game is using " + dir.string() + " (" + lock_->file().string() +
              " is locked); this one " +
              (loaded_ ? "runs on a copy of the saved values"
                       : "cannot read the saved values (" + read.reason + ") and starts empty") +
              ", keeps its changes in memory and saves none of them");
    return;
  }

  const Trouble trouble = reach(kOpenWaitMs);
  if (!memoryOnly_ && !trouble.none()) hold(trouble.reason);
  if (writable() && lock_->state() == DataDirLock::State::unavailable) {
    log_.line("prefs: cannot lock " + lock_->file().string() + " (" + lock_->reason() +
              "); a second game started on " + dir.string() + " would not be kept out");
  }
}

SqlitePrefs::~SqlitePrefs() {
  if (!pending_.empty()) {
    save(kOpenWaitMs);
    if (!memoryOnly_ && !pending_.empty()) {
      std::string lost;
      for (const auto& [key, value] : pending_) {
        lost += (lost.empty() ? "" : ", ") + key + " = " + std::to_string(value);
      }
      log_.line("prefs: cannot save to " + file_.string() + " (" + held_ +
                "); these changes are lost: " + lost);
    }
  }
  close();
}

SqlitePrefs::Trouble SqlitePrefs::reach(int waitMs) {
  Trouble trouble = connect(waitMs);
  if (!trouble.damaged()) return trouble;

  close();
  std::string moveError;
  const fs::path aside = moveAside(moveError);
  if (aside.empty()) {
    memoryOnly_ = true;
    log_.line("prefs: " + file_.string() + " is damaged (" + trouble.reason +
              ") and cannot be moved aside (" + moveError +
              "); preferences are kept in memory only");
    return trouble;
  }
  log_.line("prefs: " + file_.string() + " is damaged (" + trouble.reason + "); moved it to " +
            aside.string() + " and started an empty store");
  // The new store holds what this run wrote, and nothing of the damaged one.
  checked_ = false;
  loaded_ = false;
  values_.clear();
  for (const auto& [key, value] : pending_) values_.insert_or_assign(key, value);
  return connect(waitMs);
}

SqlitePrefs::Trouble SqlitePrefs::connect(int waitMs) {
  if (writable()) return {};
  const Trouble trouble = open(file_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, waitMs);
  // A file the game may not write, or a folder, can still be read. A busy
  // file would only make the second try wait as long again.
  if (db_ != nullptr || trouble.damaged() || (trouble.code & 0xff) == SQLITE_BUSY) return trouble;
  Trouble read = open(file_.string(), SQLITE_OPEN_READONLY, waitMs);
  // A folder that cannot even take the -shm index: with no -wal beside it the
  // file holds every commit, and nothing can change it while the folder
  // stays read-only, so it is read as a file that never changes.
  std::error_code ec;
  const fs::path wal = file_.string() + "-wal";
  if (db_ == nullptr && (read.code & 0xff) == SQLITE_READONLY &&
      (!fs::exists(wal, ec) || fs::file_size(wal, ec) == 0)) {
    read = open(unchangingUri(file_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, waitMs);
  }
  return read.damaged() ? read : trouble;
}

SqlitePrefs::Trouble SqlitePrefs::open(const std::string& name, int flags, int waitMs) {
  sqlite3* db = nullptr;
  Trouble trouble;
  if (const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr); rc != SQLITE_OK) {
    trouble = answer(db, rc);
  }
  const bool readOnly = trouble.none() && sqlite3_db_readonly(db, "main") == 1;
  if (trouble.none()) sqlite3_busy_timeout(db, waitMs);

  // Everything that can find the file damaged runs before anything writes to
  // it, so that a damaged file is moved aside as it was found.
  if (trouble.none() && !checked_) {
    std::string check;
    if (const int rc = run(db, "PRAGMA quick_check", &check); rc != SQLITE_OK) {
      trouble = answer(db, rc);
    } else if (check != "ok") {
      trouble = {SQLITE_CORRUPT, "quick_check: " + check};
    }
  }
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* commit = nullptr;
  if (trouble.none() && !readOnly) {
    // A new store takes small pages: a save rewrites one page of a table of
    // a few hundred values, and appends that page to the -wal. A store that
    // already exists keeps the size it has. A new one holds nothing yet, so
    // it is made and turned to WAL without syncs (some eight on a fresh
    // start); synchronous=NORMAL below guards every value saved in it.
    std::string pages;
    int rc = run(db, "PRAGMA page_count", &pages);
    if (rc == SQLITE_OK && pages == "0") rc = run(db, "PRAGMA synchronous=OFF");
    if (rc == SQLITE_OK) rc = run(db, "PRAGMA page_size=1024");
    if (rc == SQLITE_OK) {
      rc = run(db,
               "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY,"
               " value INTEGER NOT NULL) WITHOUT ROWID");
    }
    if (rc != SQLITE_OK) trouble = answer(db, rc);
  }
  if (trouble.none() && !readOnly) {
    int rc = prepare(db, "BEGIN IMMEDIATE", &begin);
    if (rc == SQLITE_OK) {
      rc = prepare(db,
                   "INSERT INTO prefs(key, value) VALUES(?1, ?2)"
                   " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   &upsert);
      // A table of that name the game did not make is as good as damage.
      if (rc == SQLITE_ERROR) rc = SQLITE_CORRUPT;
    }
    if (rc == SQLITE_OK) rc = prepare(db, "COMMIT", &commit);
    if (rc != SQLITE_OK) trouble = {rc, sqlite3_errmsg(db)};
  }
  if (trouble.none() && !loaded_) trouble = load(db);

  // WAL with synchronous=NORMAL: a commit is appended to the -wal file with a
  // plain write, so once sqlite3_step returns it is in the OS and survives the
  // process being killed. Only a power cut can lose the last commits, and
  // even then the file stays whole. FULL would add an fsync to every write.
  // The folder is this game's alone (the data folder lock), so the file is
  // locked once, by the first save, and stays locked until the store closes,
  // instead of being locked and unlocked around every shot's save. A read
  // first puts the -wal's index in its -shm file, as a store opened on the
  // file finds it, not in this process's memory: a kill then leaves it
  // beside the -wal, where a game that may not write the folder can read it.
  if (trouble.none() && !readOnly) {
    int rc = run(db, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = run(db, "PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) rc = run(db, "PRAGMA schema_version");
    if (rc == SQLITE_OK) rc = run(db, "PRAGMA locking_mode=EXCLUSIVE");
    if (rc != SQLITE_OK) trouble = answer(db, rc);
    if (trouble.none()) sqlite3_wal_hook(db, checkpointWhenLong, nullptr);
  }

  if (!trouble.none()) {
    sqlite3_finalize(begin);
    sqlite3_finalize(upsert);
    sqlite3_finalize(commit);
    // A checkpoint at close would write the -wal into the file, or drop a
    // -wal it cannot read; a file in trouble is left as it was found.
    if (db != nullptr) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    return trouble;
  }
  close();
  db_ = db;
  begin_ = begin;
  upsert_ = upsert;
  commit_ = commit;
  readOnly_ = readOnly;
  checked_ = true;
  if (readOnly) return {SQLITE_READONLY, sqlite3_errstr(SQLITE_READONLY)};
  return {};
}

SqlitePrefs::Trouble SqlitePrefs::load(sqlite3* db) {
  // A read-only file may never have been given the table: it holds nothing.
  std::string tables;
  int rc = run(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
               &tables);
  if (rc != SQLITE_OK) return answer(db, rc);
  std::map<std::string, std::int32_t, std::less<>> found;
  if (tables != "0") {
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr);
    if (rc == SQLITE_ERROR) return {SQLITE_CORRUPT, sqlite3_errmsg(db)};
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      found.insert_or_assign(std::string(key != nullptr ? key : ""), sqlite3_column_int(select, 1));
      rc = SQLITE_OK;
    }
    const Trouble trouble = rc == SQLITE_DONE ? Trouble{} : answer(db, rc);
    sqlite3_finalize(select);
    if (!trouble.none()) return trouble;
  }
  for (auto& [key, value] : found) {
    if (!isPending(key)) values_.insert_or_assign(key, value);
  }
  loaded_ = true;
  return {};
}

SqlitePrefs::Trouble SqlitePrefs::flush(int waitMs) {
  sqlite3_busy_timeout(db_, waitMs);
  // A single change, as a shot makes, is a transaction by itself.
  const bool together = pending_.size() > 1;
  int rc = together ? once(begin_) : SQLITE_OK;
  for (auto at = pending_.begin(); rc == SQLITE_OK && at != pending_.end(); ++at) {
    const std::string& key = at->first;
    sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, at->second);
    rc = once(upsert_);
  }
  if (rc == SQLITE_OK && together) rc = once(commit_);
  if (rc == SQLITE_OK) {
    pending_.clear();
    return {};
  }
  const Trouble trouble = answer(db_, rc);
  // SQLite ends some failed transactions itself (a full disk, say); the rest
  // are ended here, so the next try starts clean.
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return trouble;
}

void SqlitePrefs::save(int waitMs) {
  if (memoryOnly_ || pending_.empty()) return;
  Trouble trouble = reach(waitMs);
  if (memoryOnly_) return;
  if (trouble.none()) trouble = flush(waitMs);
  if (!trouble.none()) {
    hold(trouble.reason);
    return;
  }
  if (!held_.empty()) {
    held_.clear();
    log_.line("prefs: " + file_.string() +
              " can be written again; the changes kept in memory are saved");
  }
}

void SqlitePrefs::checkpoint() {
  save(kWriteWaitMs);
  if (!writable() || !held_.empty()) return;
  sqlite3_busy_timeout(db_, kWriteWaitMs);
  // A checkpoint another connection holds up only leaves the -wal longer:
  // every commit in it is already safe.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void SqlitePrefs::hold(const std::string& why) {
  const bool first = held_.empty();
  held_ = why;
  if (!first) return;
  if (loaded_) {
    log_.line("prefs: cannot write " + file_.string() + " (" + why +
              "); changes are kept in memory and saved once it can be written");
  } else {
    log_.line("prefs: cannot read " + file_.string() + " (" + why +
              "); the file is left as it is, and this run starts empty and saves its changes "
              "once it can");
  }
}

void SqlitePrefs::close() {
  sqlite3_finalize(begin_);
  sqlite3_finalize(upsert_);
  sqlite3_finalize(commit_);
  begin_ = upsert_ = commit_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
  readOnly_ = false;
}

fs::path SqlitePrefs::moveAside(std::string& reason) {
  const std::string base = file_.string();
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
  fs::rename(file_, target, ec);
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

bool SqlitePrefs::isPending(std::string_view key) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [key](const auto& change) { return change.first == key; });
}

void SqlitePrefs::remember(std::string_view key, std::int32_t value) {
  // A value the file already holds needs no write (this game alone writes it).
  auto now = values_.find(key);
  if (loaded_ && now != values_.end() && now->second == value && !isPending(key)) return;
  if (!memoryOnly_) {
    auto same = std::find_if(pending_.begin(), pending_.end(),
                             [key](const auto& change) { return change.first == key; });
    if (same != pending_.end()) {
      same->second = value;
    } else {
      pending_.emplace_back(key, value);
    }
  }
  if (now != values_.end()) {
    now->second = value;
  } else {
    values_.emplace(key, value);
  }
}

void SqlitePrefs::setInt(std::string_view key, std::int32_t value) {
  remember(key, value);
  save(held_.empty() ? kWriteWaitMs : 0);
}

void SqlitePrefs::setInts(const PrefsValues& values) {
  for (const auto& [key, value] : values) remember(key, value);
  save(held_.empty() ? kWriteWaitMs : 0);
}

std::map<std::string, std::int32_t> SqlitePrefs::all() const {
  return {values_.begin(), values_.end()};
}

}  // namespace gunsim
