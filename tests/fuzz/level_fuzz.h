#pragma once

// What the level-data harnesses share: the game's component kinds, a reader
// or a load that lets only refusals pass, and folders of level data written
// per input.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/game_kinds.h"
#include "platform/files/asset_root.h"
#include "platform/level/assets.h"
#include "platform/level/kinds.h"
#include "platform/level/level_json.h"

namespace gunsim::fuzz {

namespace fs = std::filesystem;

/// Every component kind of the game, made once for the whole run.
inline Kinds& gameKinds() {
  static Kinds kinds = [] {
    Kinds k;
    addGameKinds(k);
    return k;
  }();
  return kinds;
}

/// A folder of its own under the temporary directory, removed when the
/// harness ends, with an index naming every file put in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name = (fs::temp_directory_path() / "gunsim-fuzz-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) std::abort();
    path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  [[nodiscard]] const fs::path& path() const { return path_; }

  /// Writes `relative` (its folder made if missing) with exactly these bytes.
  void write(const fs::path& relative, const char* data, std::size_t size) const {
    fs::create_directories((path_ / relative).parent_path());
    std::ofstream out(path_ / relative, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) std::abort();
    indexed(relative, true);
  }

  /// Puts a link to `target` at `relative`.
  void link(const fs::path& relative, const fs::path& target) const {
    fs::create_directories((path_ / relative).parent_path());
    fs::create_symlink(target, path_ / relative);
    indexed(relative, true);
  }

  void remove(const fs::path& relative) const {
    fs::remove(path_ / relative);
    indexed(relative, false);
  }

  /// Removes everything inside, keeping the folder.
  void clear() const {
    for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
    files_.clear();
  }

 private:
  void indexed(const fs::path& relative, bool in) const {
    if (in) {
      files_.insert(relative.generic_string());
    } else {
      files_.erase(relative.generic_string());
    }
    std::ofstream(path_ / AssetRoot::kIndexName, std::ios::binary | std::ios::trunc)
        << AssetRoot::indexText(files_);
  }

  fs::path path_;
  mutable std::set<std::string> files_;
};

/// Loads the folder as the game does at start-up. A refusal is the loader
/// doing its job; anything else (another exception, a crash, a sanitizer
/// report) is a fault and stops the run.
inline void loadRefusalsAllowed(const fs::path& dir) {
  try {
    Assets assets = Assets::load(dir, gameKinds());
  } catch (const LevelError&) {
  }
}

/// Parses the input as the loader parses a level file and hands the JSON to
/// `read`, one of the loader's readers; whether it was accepted. Refusals are
/// the loader doing its job: a LevelError, or a JSON type error, which the
/// loader turns into a refusal naming the file.
template <class Read>
bool readsAsJson(const std::uint8_t* data, std::size_t size, Read read) {
  try {
    (void)read(parseLevelJson(std::vector<std::uint8_t>(data, data + size)));
    return true;
  } catch (const LevelError&) {
  } catch (const Json::exception&) {
  }
  return false;
}

/// A WAV file of a few silent 16-bit mono samples at 44.1 kHz.
inline std::string silentWav() {
  constexpr std::uint32_t kDataBytes = 8;
  std::string out;
  const auto field = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  out += "RIFF";
  field(36 + kDataBytes, 4);
  out += "WAVEfmt ";
  field(16, 4);          // format chunk size
  field(1, 2);           // PCM
  field(1, 2);           // one channel
  field(44'100, 4);      // samples a second
  field(44'100 * 2, 4);  // bytes a second
  field(2, 2);           // bytes a frame
  field(16, 2);          // bits a sample
  out += "data";
  field(kDataBytes, 4);
  out.append(kDataBytes, '\0');
  return out;
}

/// The shipped templates and clips (linked, not copied) with every shipped
/// sound replaced by a silent WAV of its name, so that a load costs
/// milliseconds rather than the whole sound bank. One file from the input is
/// added for each load.
class ShippedFolder {
 public:
  ShippedFolder() {
    const fs::path shipped = GUNSIM_ASSET_DIR;
    for (const char* linked : {"templates", "clips"}) {
      for (const auto& entry : fs::directory_iterator(shipped / linked)) {
        if (entry.path().extension() != ".json") continue;
        scratch_.link(fs::path(linked) / entry.path().filename(), entry.path());
      }
    }
    const std::string wav = silentWav();
    for (const auto& entry : fs::directory_iterator(shipped / "sounds")) {
      if (entry.path().extension() == ".md") continue;
      const fs::path stub = fs::path("sounds") / entry.path().stem() += ".wav";
      scratch_.write(stub, wav.data(), wav.size());
    }
  }

  /// Loads the shipped files with `relative` holding these bytes, then takes
  /// that file away again. A load reads every shipped template first, so a
  /// file that `read` (the loader's own reader for its kind, given the file
  /// name and the JSON) refuses is refused here without the load: the load
  /// would stop at the same place.
  template <class Read>
  void loadWith(const fs::path& relative, const std::uint8_t* data, std::size_t size,
                Read read) const {
    if (!readsAsJson(data, size, [&](const Json& json) { return read(relative.string(), json); }))
      return;
    scratch_.write(relative, reinterpret_cast<const char*>(data), size);
    loadRefusalsAllowed(scratch_.path());
    scratch_.remove(relative);
  }

 private:
  ScratchFolder scratch_;
};

}  // namespace gunsim::fuzz
