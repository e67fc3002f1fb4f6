#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gunsim {

/// A game file that is not there, not in the index, or cannot be read.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The game's own files below one root, read through SDL's file streams: on a
/// phone from the assets packed into the app (an empty root), elsewhere from a
/// folder. Packed assets cannot be listed, so the build writes an index beside
/// them, `index.txt`, naming every file by its path from the root, one a line;
/// the game knows its files from that alone.
class AssetRoot {
 public:
  /// The index's name in the root.
  static constexpr const char* kIndexName = "index.txt";

  /// Reads the index of `root`. Throws AssetError when it cannot be read.
  explicit AssetRoot(std::filesystem::path root);

  [[nodiscard]] const std::filesystem::path& root() const { return root_; }
  /// Whether the index names `file` ("sounds/pistol_fire.json").
  [[nodiscard]] bool contains(std::string_view file) const;
  /// The indexed files directly or further below `folder` ("sounds"), sorted,
  /// as paths from the root.
  [[nodiscard]] std::vector<std::string> filesIn(std::string_view folder) const;
  /// The bytes of an indexed file. Throws AssetError, naming the file, for one
  /// the index leaves out or that cannot be read.
  [[nodiscard]] std::vector<std::uint8_t> read(std::string_view file) const;

  /// The text of an index naming `files`, as the build writes it.
  [[nodiscard]] static std::string indexText(const std::set<std::string>& files);

 private:
  std::filesystem::path root_;
  std::set<std::string, std::less<>> files_;
};

/// Every byte of the file at `path` through an SDL file stream, or nothing
/// with SDL's reason in `error`.
[[nodiscard]] bool readWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                                 std::string& error);

}  // namespace gunsim
