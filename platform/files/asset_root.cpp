/*
 * Serves asset files by name from a root folder, going by an index file that lists them. The
 * constructor reads the index once into an ordered set; lookups and folder listings are answered
 * from that set, and a read checks it before opening the file. The whole-file reader reports
 * failure through its result and an error text, which the class turns into an AssetError.
 */
#include "platform/files/asset_root.h"

#include <algorithm>

#include <SDL.h>

namespace gunsim {

namespace {

// Where the build's own script is, for the messages that ask for a new index.
constexpr const char* kIndexTool = "tools/asset_index.cmake";

}  // namespace

bool readWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                   std::string& error) {
  out.clear();
  SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
  if (file == nullptr) {
    error = SDL_GetError();
    return false;
  }
  // A packed asset may not know its size before it is read: read to the end,
  // and where the size is known, a short read is an error.
  const Sint64 size = SDL_RWsize(file);
  std::uint8_t chunk[16384];
  std::size_t got = 0;
  while ((got = SDL_RWread(file, chunk, 1, sizeof chunk)) > 0) {
    out.insert(out.end(), chunk, chunk + got);
  }
  SDL_RWclose(file);
  // A negative size means SDL could not tell it, so the count goes unchecked.
  if (size >= 0 && out.size() != static_cast<std::size_t>(size)) {
    error = "read " + std::to_string(out.size()) + " of " + std::to_string(size) + " bytes";
    return false;
  }
  return true;
}

AssetRoot::AssetRoot(std::filesystem::path root) : root_(std::move(root)) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  const std::filesystem::path index = root_ / kIndexName;
  if (!readWholeFile(index, bytes, why)) {
    throw AssetError(index.string() + ": no asset index there (" + why +
                     "); the build writes it, or run 'cmake -DASSETS=DIR -P " + kIndexTool + "'");
  }
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // The clamp matters for a last line without a newline: with "a\nb" the second pass finds end =
    // 1 and removes 1, not 2.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    files_.emplace(line);
  }
}

bool AssetRoot::contains(std::string_view file) const {
  return files_.contains(file);
}

std::vector<std::string> AssetRoot::filesIn(std::string_view folder) const {
  const std::string prefix = std::string(folder) + "/";
  std::vector<std::string> out;
  // Names sharing a prefix are neighbours in the ordered set. For "ui" this takes "ui/a.png" and
  // "ui/x/b.png", while the slash keeps out "ui2/c.png".
  for (auto at = files_.lower_bound(prefix); at != files_.end() && at->starts_with(prefix); ++at) {
    out.push_back(*at);
  }
  return out;
}

std::vector<std::uint8_t> AssetRoot::read(std::string_view file) const {
  // A file present on disk but not listed is refused too.
  if (!contains(file)) {
    throw AssetError(
        std::string(file) + ": not in the asset index (" + (root_ / kIndexName).string() +
        "); a new file needs the index written again: build, or run 'cmake -DASSETS=DIR -P " +
        kIndexTool + "'");
  }
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!readWholeFile(root_ / file, bytes, why)) {
    throw AssetError(std::string(file) + ": cannot be read (" + why + ")");
  }
  return bytes;
}

// The constructor skips the heading because of its '#'.
std::string AssetRoot::indexText(const std::set<std::string>& files) {
  std::string text =
      "# Every file of the game's assets, one a line, written by the build from this folder.\n";
  for (const auto& f : files) text += f + "\n";
  return text;
}

}  // namespace gunsim
