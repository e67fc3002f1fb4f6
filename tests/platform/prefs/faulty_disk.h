#pragma once

#include <csignal>

#include <sqlite3.h>
#include <unistd.h>

namespace gunsim::testing {

/// Stands between SQLite and the real files while it lives, as the file
/// system of every connection opened meanwhile, and fails as a disk does
/// when asked: a write-protected file, a full disk, a kill at a chosen
/// write. Root can write any file, so this is how such a store is made in a
/// test that may run as root. One at a time; connections opened through it
/// are closed before it goes.
class FaultyDisk {
 public:
  FaultyDisk() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "faulty-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pNext = nullptr;
    vfs_.xOpen = &FaultyDisk::open;
    current() = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyDisk() {
    sqlite3_vfs_register(real_, 1);
    sqlite3_vfs_unregister(&vfs_);
    current() = nullptr;
  }
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  /// A database file opened from now on opens read-only, as a
  /// write-protected file does, and one that is missing cannot be made.
  bool readOnly = false;
  /// Every write fails as it does on a full disk.
  bool full = false;
  /// The process is killed just before this write (counted in `writes`);
  /// 0 never.
  int killAtWrite = 0;
  /// Writes asked of the disk so far.
  int writes = 0;

 private:
  // Our handle, with the real file's handle right behind it.
  struct File {
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static FaultyDisk*& current() {
    static FaultyDisk* disk = nullptr;
    return disk;
  }
  static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real(); }

  static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FaultyDisk& disk = *current();
    auto* ours = reinterpret_cast<File*>(file);
    ours->base.pMethods = nullptr;
    if (disk.readOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = disk.real_->xOpen(disk.real_, name, ours->real(), flags, outFlags);
    if (ours->real()->pMethods != nullptr) {
      disk.methods_ = *ours->real()->pMethods;
      disk.methods_.xClose = &FaultyDisk::close;
      disk.methods_.xWrite = &FaultyDisk::write;
      forward(disk.methods_);
      ours->base.pMethods = &disk.methods_;
    }
    return rc;
  }

  static int close(sqlite3_file* file) { return real(file)->pMethods->xClose(real(file)); }

  static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (FaultyDisk* disk = current()) {
      ++disk->writes;
      if (disk->writes == disk->killAtWrite) kill(getpid(), SIGKILL);
      if (disk->full) return SQLITE_FULL;
    }
    return real(file)->pMethods->xWrite(real(file), data, amount, offset);
  }

  // Every other method passes the real handle to the real method.
  static void forward(sqlite3_io_methods& m) {
    m.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
      return real(f)->pMethods->xRead(real(f), data, amount, offset);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      return real(f)->pMethods->xTruncate(real(f), size);
    };
    m.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return real(f)->pMethods->xFileSize(real(f), size);
    };
    m.xLock = [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); };
    m.xUnlock = [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) {
      return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    };
    m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    };
    m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    m.xShmUnmap = [](sqlite3_file* f, int remove) {
      return real(f)->pMethods->xShmUnmap(real(f), remove);
    };
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
      return real(f)->pMethods->xFetch(real(f), offset, amount, out);
    };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
      return real(f)->pMethods->xUnfetch(real(f), offset, page);
    };
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
};

}  // namespace gunsim::testing
