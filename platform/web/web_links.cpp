/*
 * Hands a link to the system's opener only when it has the form of a web address, and logs how
 * each attempt ended.
 */
#include "platform/web/web_links.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"

namespace gunsim {

namespace {

// `prefix` must be in lower case: only the characters of `text` are folded.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

}  // namespace

bool WebLinks::isWebAddress(std::string_view address) {
  std::string_view rest;
  for (std::string_view scheme : {"https://", "http://"}) {
    if (startsWithNoCase(address, scheme)) {
      rest = address.substr(scheme.size());
      break;
    }
  }
  if (rest.empty() || rest.front() == '/') return false;  // no host
  return std::none_of(address.begin(), address.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Refuses spaces, control characters and DEL; as the byte is unsigned, values from 0x80 up
    // pass.
    return u <= 0x20 || u == 0x7f;
  });
}

bool WebLinks::open(std::string_view address) {
  const std::string owned(address);
  if (!isWebAddress(address)) {
    log_.line("link '" + owned + "' is not an http or https address; not opened");
    return false;
  }
  if (!opener_) {
    log_.line("link " + owned + " (no system to open it here)");
    return false;
  }
  if (!opener_(owned)) {
    log_.line("link " + owned + " could not be opened");
    return false;
  }
  log_.line("link " + owned + " opened");
  return true;
}

}  // namespace gunsim
