/*
 * Runs SqlitePrefs, a store of integers by key in a prefs.db file, against real files in a
 * temporary folder made anew for each test. A test first puts the folder into some state, such as
 * seeded, damaged, locked, unwritable or left by a killed process, then opens a store on it. It
 * judges the store by the values it reports, the lines it logs and what a separate connection
 * reads from a copy of the file. Work that has to die or change its user happens in a forked
 * child, and the parent learns the outcome from the exit status.
 */
#include "platform/prefs/sqlite_prefs.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <ostream>
#include <string>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "flow/names.h"
#include "platform/prefs/data_dir_lock.h"
#include "tests/platform/prefs/faulty_disk.h"

namespace gunsim {
namespace {

namespace fs = std::filesystem;
using testing::FaultyDisk;
using Values = std::map<std::string, std::int32_t>;

// Gives the raw bytes, so that two states of a file can be compared exactly. A file that cannot be
// opened reads as an empty string, not as an error.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that dies at the end of the statement, which flushes and closes the
// file before the caller goes on.
void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class SqlitePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string; afterwards
    // it holds the name of the new folder.
    std::string pattern = (fs::temp_directory_path() / "gunsim-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    log_.setEcho(false);
  }
  void TearDown() override { fs::remove_all(dir_); }

  [[nodiscard]] fs::path file() const { return dir_ / SqlitePrefs::kFileName; }

  /// What the file holds now, as a kill would leave it: the file and its
  /// -wal are copied (an open store keeps the file locked) and the copy is
  /// read by a connection of its own.
  [[nodiscard]] Values saved() const {
    // The copy lies beside the store's folder, not in it, so looking at the store adds nothing to
    // what is being tested.
    const fs::path copy = dir_.string() + "-saved";
    fs::remove_all(copy);
    fs::create_directory(copy);
    // The -wal holds commits not yet folded into the file, so a copy without it could miss the
    // newest values. The -shm can stay behind, as SQLite rebuilds it.
    for (const char* side : {"", "-wal"}) {
      if (fs::exists(file().string() + side)) {
        // SQLite looks for the -wal under the database's own name plus "-wal", so the copied pair
        // must keep matching names.
        fs::copy_file(file().string() + side, copy.string() + "/prefs.db" + side);
      }
    }
    sqlite3* db = nullptr;
    Values values;
    EXPECT_EQ(sqlite3_open_v2((copy / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    while (sqlite3_step(select) == SQLITE_ROW) {
      // The text belongs to SQLite and is valid only until the next step; making a std::string key
      // of it copies it in time.
      values[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] =
          sqlite3_column_int(select, 1);
    }
    // The statement goes first: sqlite3_close refuses with SQLITE_BUSY while a statement of the
    // connection is open.
    sqlite3_finalize(select);
    sqlite3_close(db);
    fs::remove_all(copy);
    return values;
  }

  /// A store that made these writes and was killed as soon as they returned.
  void killedAfter(const std::function<void(SqlitePrefs&)>& writes) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      Log log;
      log.setEcho(false);
      SqlitePrefs prefs(dir_, log);
      writes(prefs);
      // SIGKILL cannot be caught, so no destructor or exit handler gets to tidy the store. The
      // _Exit is reached only if kill fails, and the parent then sees an exit where it expects a
      // signal.
      kill(getpid(), SIGKILL);
      std::_Exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  }

  /// A store that saved these values and was closed.
  void seed(const Values& values) {
    // A log of its own keeps seeding out of log_, so tests can count their lines from zero.
    Log log;
    log.setEcho(false);
    SqlitePrefs prefs(dir_, log);
    for (const auto& [key, value] : values) prefs.setInt(key, value);
    ASSERT_TRUE(log.lines().empty());
  }

  fs::path dir_;
  // Shared by the stores a test opens in this process, so line counts add up from one store to the
  // next.
  Log log_;
};

TEST_F(SqlitePrefsTest, KeysNeverWrittenReadZero) {
  // Neither "new" nor "folder" exists yet, so onDisk() also shows that the store makes missing
  // parent folders.
  SqlitePrefs prefs(dir_ / "new" / "folder", log_);
  EXPECT_TRUE(prefs.onDisk());
  EXPECT_EQ(prefs.getInt(kFirstTimeKey), 0);
  EXPECT_EQ(prefs.getInt(kCurrentGunKey), 0);
  EXPECT_TRUE(prefs.all().empty());
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SqlitePrefsTest, EveryValueSurvivesReopeningExactly) {
  // The values sit where a narrower or inexact type would show: 2'000'000'123 passed through a
  // float would come back as 2'000'000'128. The quoted key would break any statement that pasted
  // keys into its SQL text.
  const std::map<std::string, std::int32_t> written = {
      {std::string(kFirstTimeKey), 1},
      {gunBulletsKey(0), 30},
      {gunBulletsKey(7), -1},
      {"lowest", std::numeric_limits<std::int32_t>::min()},
      {"highest", std::numeric_limits<std::int32_t>::max()},
      {"large", 2'000'000'123},
      {"zero", 0},
      {"it's \"quoted\"; DROP TABLE prefs", 5},
  };
  {
    // The block closes this store before the next one opens; while it is open, a second store on
    // the folder would run on a copy.
    SqlitePrefs prefs(dir_, log_);
    // Replaced by 30 in the loop below, so the comparison also shows that a second write to a key
    // overwrites the first.
    prefs.setInt(gunBulletsKey(0), 12);
    for (const auto& [key, value] : written) prefs.setInt(key, value);
    EXPECT_EQ(prefs.all(), written);
  }
  SqlitePrefs reopened(dir_, log_);
  EXPECT_EQ(reopened.all(), written);
  for (const auto& [key, value] : written) EXPECT_EQ(reopened.getInt(key), value) << key;
  EXPECT_EQ(reopened.getInt(gunBulletsKey(1)), 0);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SqlitePrefsTest, AWriteSurvivesTheProcessBeingKilledRightAfterItReturns) {
  killedAfter([](SqlitePrefs& prefs) {
    // Rounds climb from 0 to 100, so reading 99 afterwards would mean that a write which had
    // already returned was lost.
    for (std::int32_t rounds = 0; rounds <= 100; ++rounds) prefs.setInt(gunBulletsKey(3), rounds);
    prefs.setInt(kFirstTimeKey, 1);
  });

  SqlitePrefs reopened(dir_, log_);
  EXPECT_EQ(reopened.getInt(gunBulletsKey(3)), 100);
  EXPECT_EQ(reopened.getInt(kFirstTimeKey), 1);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SqlitePrefsTest, ACheckpointFoldsTheWalIntoTheFileWhileTheStoreStaysOpen) {
  // A store made new, then one opened on the file it left.
  const fs::path wal = file().string() + "-wal";
  for (const std::int32_t rounds : {11, 7}) {
    SCOPED_TRACE("rounds " + std::to_string(rounds));
    SqlitePrefs prefs(dir_, log_);
    // The first pass writes 12 and then 11, the second 8 and then 7, so the -wal also holds a
    // value that the checkpoint must not bring back.
    prefs.setInt(gunBulletsKey(0), rounds + 1);
    prefs.setInt(gunBulletsKey(0), rounds);
    ASSERT_GT(fs::file_size(wal), 0u);
    prefs.checkpoint();
    // An ordinary checkpoint leaves the -wal at its old length; zero bytes means it was truncated
    // too. What saved() reads next can then only come from the database file.
    EXPECT_EQ(fs::file_size(wal), 0u);
    EXPECT_EQ(saved(), (Values{{gunBulletsKey(0), rounds}}));
    prefs.setInt(gunBulletsKey(0), rounds);
    EXPECT_EQ(fs::file_size(wal), 0u) << "a value the file holds is not written again";
  }
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SqlitePrefsTest, AStoreThatCannotBeCreatedIsKeptInMemoryWithOneLogLine) {
  // A plain file where a folder is needed fails for root as well, whom permission bits would not
  // stop. The two paths try the file itself and a folder below it.
  writeBytes(dir_ / "a-file", "not a folder");
  for (const fs::path& where : {dir_ / "a-file", dir_ / "a-file" / "below"}) {
    SCOPED_TRACE(where.string());
    log_ = Log();
    log_.setEcho(false);
    SqlitePrefs prefs(where, log_);
    EXPECT_FALSE(prefs.onDisk());
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_NE(log_.lines()[0].find(where.string()), std::string::npos) << log_.lines()[0];
    // The store must go on answering from memory, and this later write must not add a second line.
    prefs.setInt(kCurrentGunKey, 4);
    EXPECT_EQ(prefs.getInt(kCurrentGunKey), 4);
    EXPECT_EQ(prefs.all(), (std::map<std::string, std::int32_t>{{std::string(kCurrentGunKey), 4}}));
    EXPECT_EQ(log_.lines().size(), 1u);
  }
}

// Ways a store is found damaged at open, each applied to `prefs.db`.
struct Damage {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::function<void(const fs::path& file)> apply;
  // GoogleTest finds this by argument lookup when it prints the parameter; without it a failure
  // would show the struct's raw bytes.
  friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

void garbage(const fs::path& file) {
  std::string bytes;
  // A fixed pattern, the same on each run: 11, 48, 85 and so on. It does not start with the text
  // that opens an SQLite file, so the header alone gives it away.
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
  writeBytes(file, bytes);
}

void fillStore(const fs::path& file) {
  Log log;
  log.setEcho(false);
  SqlitePrefs prefs(file.parent_path(), log);
  // Enough rows to spread over several pages, which the two damages below rely on. Each value
  // equals its n, so a condition on value picks a known range.
  for (int n = 0; n < 400; ++n) prefs.setInt(gunBulletsKey(n), n);
}

// The page size a store's header gives (bytes 16 and 17, big-endian).
std::size_t pageSize(const std::string& bytes) {
  // The bytes are made unsigned before they are widened, as a plain char may be negative. 0x10 and
  // 0x00 give 16 * 256 = 4096.
  return (static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[16])) << 8) |
         static_cast<std::uint8_t>(bytes[17]);
}

void brokenPage(const fs::path& file) {
  fillStore(file);
  // Page 2 is the root of the table; the header on page 1 stays whole.
  std::string bytes = readBytes(file);
  const std::size_t page = pageSize(bytes);
  ASSERT_GT(bytes.size(), 3 * page);
  // Pages count from 1, so page 2 starts one page into the file: bytes 4096 to 8191 when a page is
  // 4096 bytes.
  for (std::size_t i = page; i < 2 * page; ++i) bytes[i] = static_cast<char>(0xA5);
  writeBytes(file, bytes);
}

// Reading every value still works; only the full check finds this.
void brokenFreeList(const fs::path& file) {
  fillStore(file);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Removes the values 10 to 399. Pages that become empty go to SQLite's free list and stay in the
  // file, which gives the damage something to hit.
  EXPECT_EQ(sqlite3_exec(db, "DELETE FROM prefs WHERE value >= 10", nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closing the last connection folds the -wal into the file, so the bytes read next are the whole
  // store.
  sqlite3_close(db);
  std::string bytes = readBytes(file);
  const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
  // Header bytes 32 to 35 are the big-endian number of the first page of the free list, or 0 when
  // no page is free. Bytes 0, 0, 0, 5 mean page 5.
  const std::size_t trunk =
      (std::size_t{byte(32)} << 24) | (byte(33) << 16) | (byte(34) << 8) | byte(35);
  ASSERT_GT(trunk, 1u) << "no free pages to damage";
  const std::size_t page = pageSize(bytes);
  // With 4096-byte pages, page 5 starts at 4 * 4096 = 16384. A free-list page begins with the
  // number of the next one and a count of entries, so both now point far outside the file.
  for (std::size_t i = 0; i < 64; ++i) bytes[(trunk - 1) * page + i] = static_cast<char>(0x7F);
  writeBytes(file, bytes);
}

// A sound database with a prefs table of other columns: nothing in its pages is broken, so it can
// be told from a store only by the table's shape.
void foreignTable(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(
      sqlite3_exec(db, "CREATE TABLE prefs(name, amount); INSERT INTO prefs VALUES('stranger', 1)",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
}

class DamagedStoreTest : public SqlitePrefsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideUnderANewNameNamedInOneLineAndTheStoreStartsEmpty) {
  const fs::path first = dir_ / "prefs.db.damaged-1";
  const fs::path second = dir_ / "prefs.db.damaged-2";

  GetParam().apply(file());
  // Taken before a store opens the file, as the reference for the copy moved aside.
  const std::string firstBytes = readBytes(file());
  {
    SqlitePrefs prefs(dir_, log_);
    EXPECT_TRUE(prefs.onDisk());
    EXPECT_TRUE(prefs.all().empty());
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_NE(log_.lines()[0].find(first.string()), std::string::npos) << log_.lines()[0];
    prefs.setInt(kFirstTimeKey, 1);
  }
  // Compared inside EXPECT_TRUE, so that a failure does not print two whole binary files.
  EXPECT_TRUE(readBytes(first) == firstBytes) << "the first damaged copy changed";
  {
    SqlitePrefs fresh(dir_, log_);
    // This open finds the healthy file made by the one before it, so the value is there and the
    // log stays at one line.
    EXPECT_EQ(fresh.all(), (std::map<std::string, std::int32_t>{{std::string(kFirstTimeKey), 1}}));
    EXPECT_EQ(log_.lines().size(), 1u);
  }

  // The new healthy store has to go first: foreignTable could not create a prefs table beside the
  // existing one, and fillStore would only add to it.
  fs::remove(file());
  GetParam().apply(file());
  const std::string secondBytes = readBytes(file());
  {
    SqlitePrefs prefs(dir_, log_);
    EXPECT_TRUE(prefs.all().empty());
    ASSERT_EQ(log_.lines().size(), 2u);
    EXPECT_NE(log_.lines()[1].find(second.string()), std::string::npos) << log_.lines()[1];
  }
  EXPECT_TRUE(readBytes(first) == firstBytes) << "the first damaged copy changed";
  EXPECT_TRUE(readBytes(second) == secondBytes) << "the second damaged copy changed";
}

// The function at the end names each case after its damage, so a failure reads BrokenPage instead
// of an index.
INSTANTIATE_TEST_SUITE_P(EachKind, DamagedStoreTest,
                         ::testing::Values(Damage{"NotADatabase", garbage},
                                           Damage{"BrokenPage", brokenPage},
                                           Damage{"BrokenFreeList", brokenFreeList},
                                           Damage{"ForeignTable", foreignTable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsTest, ADamagedStoreKeepsItsWalAndShmBesideIt) {
  garbage(file());
  // Text that SQLite would never write, so finding it again shows that the file was moved and not
  // made anew.
  writeBytes(dir_ / "prefs.db-wal", "wal bytes");
  writeBytes(dir_ / "prefs.db-shm", "shm bytes");
  SqlitePrefs prefs(dir_, log_);
  // The suffix comes after the new name, damaged-1-wal, because that is where SQLite looks for the
  // -wal when someone opens the moved database.
  EXPECT_EQ(readBytes(dir_ / "prefs.db.damaged-1-wal"), "wal bytes");
  // The -shm is only an index of the -wal, rebuilt by whoever opens it.
  EXPECT_TRUE(fs::exists(dir_ / "prefs.db.damaged-1-shm"));
  EXPECT_NE(readBytes(dir_ / "prefs.db-wal"), "wal bytes") << "the new store's -wal is its own";
  EXPECT_TRUE(prefs.all().empty());
}

// What keeps a healthy store from being written for a while, and what it
// reads through.
struct Obstacles {
  fs::path file;
  FaultyDisk disk;
  // Set only while another connection holds the lock. Closing null does nothing, so the destructor
  // also fits the other blockers and a lock already released.
  sqlite3* other = nullptr;
  ~Obstacles() { sqlite3_close(other); }
};

// One way a store cannot be written, put up before the store opens.
struct Blocker {
  const char* name;
  // Plain function pointers take only lambdas without captures, so whatever a blocker changes has
  // to be reached through Obstacles.
  void (*apply)(Obstacles&);
  void (*lift)(Obstacles&);
  friend void PrintTo(const Blocker& blocker, std::ostream* out) { *out << blocker.name; }
};

void lockByAnotherConnection(Obstacles& o) {
  ASSERT_EQ(sqlite3_open(o.file.c_str(), &o.other), SQLITE_OK);
  // Takes the write lock at once, before any write. In WAL mode others may still read, so the
  // store can load its values but not save.
  ASSERT_EQ(sqlite3_exec(o.other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
}

// Closing rolls back the open transaction and so frees the lock. The pointer is cleared to keep
// the destructor from closing it twice.
void release(Obstacles& o) {
  sqlite3_close(o.other);
  o.other = nullptr;
}

class BlockedStoreTest : public SqlitePrefsTest, public ::testing::WithParamInterface<Blocker> {
 protected:
  void block() {
    obstacles_.file = file();
    GetParam().apply(obstacles_);
  }
  void unblock() { GetParam().lift(obstacles_); }

  // A member of the fixture, so it outlives the stores that a test body opens and reads through
  // it.
  Obstacles obstacles_;
};

// Each of the three blocked stores adds two log lines, one for being blocked and one for how it
// ended, so the totals are 2, 4 and 6.
TEST_P(BlockedStoreTest, KeepsItsValuesHoldsWritesInMemoryAndSavesThemOnceItCan) {
  const std::string rounds = gunBulletsKey(0);
  const std::string first(kFirstTimeKey);
  seed({{first, 1}, {rounds, 3}});

  // Saved by the first write that finds the file writable again.
  {
    block();
    SqlitePrefs prefs(dir_, log_);
    EXPECT_EQ(prefs.getInt(rounds), 3);
    prefs.setInt(rounds, 2);
    // A second write to the held key: only the latest value, 1, may reach the file later.
    prefs.setInt(rounds, 1);
    EXPECT_FALSE(prefs.onDisk());
    EXPECT_EQ(prefs.getInt(rounds), 1);
    ASSERT_EQ(log_.lines().size(), 1u) << "one line for the store, not one a write";
    EXPECT_NE(log_.lines()[0].find(file().string()), std::string::npos) << log_.lines()[0];
    EXPECT_EQ(saved(), (Values{{first, 1}, {rounds, 3}}));
    unblock();
    // Writing another key is what makes the store try again, and the held rounds = 1 must be saved
    // along with it.
    prefs.setInt(std::string(kCurrentGunKey), 2);
    EXPECT_TRUE(prefs.onDisk());
    EXPECT_EQ(saved(), (Values{{first, 1}, {rounds, 1}, {std::string(kCurrentGunKey), 2}}));
    EXPECT_EQ(log_.lines().size(), 2u);
  }

  // Saved at close.
  {
    block();
    SqlitePrefs prefs(dir_, log_);
    prefs.setInt(rounds, 0);
    // Lifted before the store goes out of scope, so its destructor can write the 0 without a
    // further setInt.
    unblock();
  }
  EXPECT_EQ(saved().at(rounds), 0);
  EXPECT_EQ(log_.lines().size(), 4u);

  // Still blocked at close: what is lost is named, and the file keeps what it had.
  {
    block();
    SqlitePrefs prefs(dir_, log_);
    prefs.setInt(rounds, 9);
  }
  unblock();
  ASSERT_EQ(log_.lines().size(), 6u);
  EXPECT_NE(log_.lines()[5].find("these changes are lost: " + rounds + " = 9"), std::string::npos)
      << log_.lines()[5];
  EXPECT_EQ(saved().at(rounds), 0);
  // A store that is only blocked is not damaged, so it must never be moved aside.
  EXPECT_FALSE(fs::exists(dir_ / "prefs.db.damaged-1"));
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, BlockedStoreTest,
    ::testing::Values(Blocker{"LockedByAnotherConnection", lockByAnotherConnection, release},
                      Blocker{"ReadOnly", [](Obstacles& o) { o.disk.readOnly = true; },
                              [](Obstacles& o) { o.disk.readOnly = false; }},
                      Blocker{"DiskFull", [](Obstacles& o) { o.disk.full = true; },
                              [](Obstacles& o) { o.disk.full = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsTest, AStoreThatCannotEvenBeReadIsLeftAsItIsAndReadOnceItCanBe) {
  seed({{gunBulletsKey(0), 3}, {gunBulletsKey(1), 5}});
  const std::string bytes = readBytes(file());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // In WAL mode BEGIN EXCLUSIVE alone would still let others read. The exclusive locking mode, set
  // before it, keeps readers out too.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);

  SqlitePrefs prefs(dir_, log_);
  EXPECT_TRUE(prefs.all().empty());
  prefs.setInt(gunBulletsKey(0), 2);
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].find("cannot read " + file().string()), std::string::npos)
      << log_.lines()[0];
  EXPECT_TRUE(readBytes(file()) == bytes) << "the file was changed";

  sqlite3_close(other);
  prefs.setInt(std::string(kCurrentGunKey), 1);
  // The merge of both sides: the held 2 wins over the file's 3, the 5 known only to the file is
  // taken in, and the new key is added.
  const Values now = {
      {gunBulletsKey(0), 2}, {gunBulletsKey(1), 5}, {std::string(kCurrentGunKey), 1}};
  EXPECT_EQ(prefs.all(), now);
  EXPECT_EQ(saved(), now);
  EXPECT_EQ(log_.lines().size(), 2u);
}

TEST_F(SqlitePrefsTest, AStoreInAFolderThatCannotBeWrittenIsReadAndSavedOnceItCanBe) {
  const std::string rounds = gunBulletsKey(0);
  // The last game closed its store, or was killed and left its -wal behind.
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "closed");
    // Starts over, so the second pass meets no file, owner or permission left by the first.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    if (killed) {
      killedAfter([&rounds](SqlitePrefs& prefs) { prefs.setInt(rounds, 3); });
      // Without commits waiting in the -wal, the killed case would be no different from the closed
      // one.
      ASSERT_GT(fs::file_size(file().string() + "-wal"), 0u);
    } else {
      seed({{rounds, 3}});
    }
    // Root writes anywhere: the folder is handed to an ordinary user, who runs the store.
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown(dir_.c_str(), kNobody, kNobody), 0);
      // chown on the folder does not reach what is in it, so each file is handed over by itself.
      for (const auto& entry : fs::directory_iterator(dir_)) {
        ASSERT_EQ(chown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
      }
    }
    // Giving up root cannot be undone, so it happens in a child; the parent keeps the rights it
    // needs to clean up.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      // The group changes first, because after setuid the process may no longer change it.
      if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) std::_Exit(2);
      Log log;
      log.setEcho(false);
      // The folder and the store's files in it, the lock file aside.
      const auto writable = [this](bool can) {
        // 0555 still lets the folder be listed and entered, but no file can be made in it, not
        // even a -wal or -shm.
        EXPECT_EQ(chmod(dir_.c_str(), can ? 0755 : 0555), 0);
        for (const char* side : {"", "-wal", "-shm"}) {
          const std::string name = file().string() + side;
          if (fs::exists(name)) {
            EXPECT_EQ(chmod(name.c_str(), can ? 0644 : 0444), 0) << name;
          }
        }
      };
      {
        // The store lives in a block of its own because _Exit runs no destructors; the block's end
        // is what closes it.
        writable(false);
        SqlitePrefs prefs(dir_, log);
        EXPECT_EQ(prefs.getInt(rounds), 3);
        prefs.setInt(rounds, 2);
        EXPECT_FALSE(prefs.onDisk());
        EXPECT_EQ(log.lines().size(), 1u);
        writable(true);
        prefs.setInt(std::string(kCurrentGunKey), 1);
        EXPECT_TRUE(prefs.onDisk());
      }
      // Failed checks are recorded only in the child's memory, so they travel as the exit status:
      // 1 for a failed check, 2 for a failed change of user.
      std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(saved(), (Values{{rounds, 2}, {std::string(kCurrentGunKey), 1}}));
  }
}

TEST_F(SqlitePrefsTest, ASecondGameOnTheSameFolderRunsOnACopyAndSavesNothing) {
  const std::string rounds = gunBulletsKey(0);
  SqlitePrefs first(dir_, log_);
  first.setInt(rounds, 3);
  {
    Log log;
    log.setEcho(false);
    SqlitePrefs second(dir_, log);
    EXPECT_EQ(second.getInt(rounds), 3);
    EXPECT_FALSE(second.onDisk());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("another game is using " + dir_.string()), std::string::npos)
        << log.lines()[0];
    second.setInt(rounds, 30);
    second.setInt(std::string(kCurrentGunKey), 4);
    EXPECT_EQ(second.getInt(rounds), 30);
    EXPECT_EQ(log.lines().size(), 1u);
  }
  EXPECT_EQ(first.getInt(rounds), 3);
  // The second store has closed by now; that must not have cost the first its hold on the file.
  first.setInt(gunBulletsKey(1), 8);
  EXPECT_EQ(saved(), (Values{{rounds, 3}, {gunBulletsKey(1), 8}}));
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SqlitePrefsTest, WritesMadeTogetherSurviveAKillAtAnyWriteAllOrNone) {
  const PrefsValues fill = {{std::string(kFirstTimeKey), 1},
                            {gunBulletsKey(0), 12},
                            {gunBulletsKey(1), 30},
                            {gunBulletsKey(2), 25}};
  const Values before = {{std::string(kCurrentGunKey), 2}};
  Values after = before;
  for (const auto& [key, value] : fill) after[key] = value;

  bool killed = false;
  bool finished = false;
  // Moves the kill one write further on each pass until setInts ends before it is due, so the
  // number of writes need not be known.
  for (int at = 1; !finished; ++at) {
    SCOPED_TRACE("killed at write " + std::to_string(at));
    ASSERT_LT(at, 100) << "the writes never ended";
    fs::remove_all(dir_);
    seed(before);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      Log log;
      log.setEcho(false);
      FaultyDisk disk;
      SqlitePrefs prefs(dir_, log);
      // Counts from the writes already made in opening the store: after 7 of them, at = 2 kills at
      // write 9, which falls within setInts.
      disk.killAtWrite = disk.writes + at;
      prefs.setInts(fill);
      // Leaves without closing the store, so the kill cannot strike in a write made by closing.
      std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ASSERT_TRUE(finished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        << "child status " << status;
    killed = killed || !finished;

    SqlitePrefs reopened(dir_, log_);
    // The first-time key is missing from before and is 1 in after, so it tells which complete set
    // to expect; a mixture of the two matches neither.
    EXPECT_EQ(reopened.all(), reopened.getInt(kFirstTimeKey) == 1 ? after : before);
    EXPECT_TRUE(log_.lines().empty());
  }
  // If no pass had been cut short, the loop would have tested only writes that finished.
  EXPECT_TRUE(killed);
}

}  // namespace
}  // namespace gunsim
