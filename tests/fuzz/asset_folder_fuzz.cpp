// The asset folder loader on a small folder made from the input. The input
// holds the files one after another, each after a line "== FOLDER/NAME":
//
//   == templates/gun.json
//   {"name": "Gun", "components": [...]}
//   == sounds/shot.wav
//   RIFF....
//
// Only the four level-data folders and plain names are written, so the
// harness never writes outside its own folder.

#include <array>
#include <string_view>

#include "tests/fuzz/level_fuzz.h"

namespace {

constexpr std::string_view kHeader = "== ";
constexpr std::string_view kSeparator = "\n== ";
constexpr std::array<std::string_view, 4> kFolders = {"scenes/", "templates/", "clips/", "sounds/"};

bool plainName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool writable(std::string_view path) {
  for (std::string_view folder : kFolders) {
    if (path.starts_with(folder)) return plainName(path.substr(folder.size()));
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const gunsim::fuzz::ScratchFolder folder;
  folder.clear();

  // Each file runs from the line after its header to the newline before the
  // next header; whatever comes before the first header is not a file.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t header = input.starts_with(kHeader) ? 0 : input.find(kSeparator);
  while (header != std::string_view::npos) {
    const std::size_t pathStart = input.find(kHeader, header) + kHeader.size();
    const std::size_t lineEnd = input.find('\n', pathStart);
    if (lineEnd == std::string_view::npos) break;
    const std::size_t next = input.find(kSeparator, lineEnd);
    const std::size_t end = next == std::string_view::npos ? input.size() : next;
    const std::string_view path = input.substr(pathStart, lineEnd - pathStart);
    const std::string_view body = end > lineEnd ? input.substr(lineEnd + 1, end - lineEnd - 1) : "";
    if (writable(path)) folder.write(path, body.data(), body.size());
    header = next;
  }

  gunsim::fuzz::loadRefusalsAllowed(folder.path());
  return 0;
}
