#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"

namespace gunsim::testing {

/// Records the lifecycle steps and calls it receives, in order, into a shared
/// journal, so a test can read the order across several components.
class Probe final : public Component {
 public:
  static constexpr const char* kKind = "Probe";
  static void describe(Describe<Probe>& d) {
    d.field("label", &Probe::label)
        .operation("ping", &Probe::ping)
        .operation("count", &Probe::count)
        .operation("hello", &Probe::hello);
  }

  std::string label = "probe";
  std::vector<std::string>* journal = nullptr;
  int pings = 0;
  int counted = 0;
  /// What a test does from inside a step, after the step is noted.
  std::function<void()> onActivated;
  std::function<void()> onTick;

  void created() override { note("created"); }
  void activated() override {
    note("activated");
    if (onActivated) onActivated();
  }
  void started() override { note("started"); }
  void tick() override {
    note("tick");
    if (onTick) onTick();
  }
  void deactivated() override { note("deactivated"); }

  void ping() {
    ++pings;
    note("ping");
  }
  void count(int n) { counted += n; }
  void hello(std::string who) { note("hello " + who); }

  void note(const std::string& what) {
    if (journal != nullptr) journal->push_back(label + ":" + what);
  }
};

}  // namespace gunsim::testing
