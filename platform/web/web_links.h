#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace gunsim {

class Log;

/// Opens web addresses with the system's default handler. Only `http` and
/// `https` addresses with a host go out; anything else (a file, a script, an
/// address with spaces or control characters) is refused with a log line, so
/// level data can never make the system run or open something local.
class WebLinks {
 public:
  /// Hands one address to the system; true when the system took it.
  using Opener = std::function<bool(const std::string& address)>;

  explicit WebLinks(Log& log) : log_(log) {}

  /// Where addresses go from now on; without an opener (headless) an
  /// accepted address is only written to the log.
  void setOpener(Opener opener) { opener_ = std::move(opener); }

  /// Opens `address` if it is a web address; whether it went out.
  bool open(std::string_view address);

  /// Whether `address` is an http or https address with a host and no
  /// whitespace or control characters.
  [[nodiscard]] static bool isWebAddress(std::string_view address);

 private:
  Log& log_;
  Opener opener_;
};

}  // namespace gunsim
