/*
 * Checks which addresses WebLinks takes for web addresses, and what it does with one when it was
 * given nothing to open it.
 */
#include "platform/web/web_links.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace gunsim {
namespace {

// The scheme counts in either case but must match whole, so `httpsx` fails; an empty host, a space
// or a line break also rules an address out.
TEST(WebLinksTest, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
  const struct {
    const char* address;
    bool web;
  } rows[] = {
      {"https://www.libsdl.org/", true},
      {"http://bulletphysics.org", true},
      {"HTTPS://Example.org/x?y=1", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"file:notes.txt", false},
      {"javascript:alert(1)", false},
      {"mailto:a@b.c", false},
      {"httpsx://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n", false},
      {"", false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(WebLinks::isWebAddress(row.address), row.web) << row.address;
  }
}

TEST(WebLinksTest, WithoutAnOpenerAnAddressIsOnlyLogged) {
  Log log;
  log.setEcho(false);
  WebLinks links(log);
  // False tells the caller that nothing was opened; the log line is the only trace.
  EXPECT_FALSE(links.open("https://www.openal-soft.org/"));
  EXPECT_TRUE(log.contains("link https://www.openal-soft.org/ (no system to open it here)"));
}

}  // namespace
}  // namespace gunsim
