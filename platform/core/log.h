#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gunsim {

/// The diagnostic log: plain lines, kept in memory for the state dump and the
/// script's `expect log contains`, and echoed through SDL's log (the system's
/// log on a phone, stderr elsewhere).
class Log {
 public:
  /// Lines kept in memory; older ones are dropped (and counted) past this.
  static constexpr std::size_t kKeptLines = 10'000;

  /// Adds one line.
  void line(std::string text);

  /// Whether any kept line contains `text`.
  [[nodiscard]] bool contains(std::string_view text) const;

  [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
  [[nodiscard]] std::size_t dropped() const { return dropped_; }

  /// Whether lines also go to SDL's log (on by default).
  void setEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<std::string> lines_;
  std::size_t dropped_ = 0;
  bool echo_ = true;
};

/// Makes SDL's log write each line to stderr as it stands, without SDL's
/// priority word before it; a phone keeps its own system log.
void sendLogLinesToStderr();

}  // namespace gunsim
