#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace gunsim::testing {

/// Mesa's driver keeps memory until the process ends, and it is unloaded
/// before the leak check runs, so what it kept cannot be suppressed by name.
/// A test that opens a GL context holds one of these while it runs: the leak
/// check passes over what is allocated meanwhile (under the sanitizers only).
class DriverAllocations {
 public:
#if defined(__SANITIZE_ADDRESS__)
  DriverAllocations() {
    __lsan_disable();
  }
  ~DriverAllocations() {
    __lsan_enable();
  }
#else
  DriverAllocations() = default;
#endif
  DriverAllocations(const DriverAllocations&) = delete;
  DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace gunsim::testing
