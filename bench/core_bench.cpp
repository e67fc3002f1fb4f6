// Costs of the engine core: ticking components, timed calls and sequences.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/kinds.h"

namespace gunsim {
namespace {

class Counter final : public Component {
 public:
  static constexpr const char* kKind = "Counter";
  static void describe(Describe<Counter>& d) { d.operation("bump", &Counter::bump); }

  void tick() override { ++ticks; }
  void bump() { ++bumps; }
  Sequence once() {
    co_await nextFrame();
    ++bumps;
  }
  Sequence parked() { co_await seconds(1e6f); }

  int ticks = 0;
  int bumps = 0;
};

struct Fixture {
  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
  std::vector<Counter*> counters;

  explicit Fixture(int n) {
    world.log().setEcho(false);
    for (int i = 0; i < n; ++i) {
      auto o = world.make("c");
      counters.push_back(&o->add<Counter>());
      world.spawn(std::move(o));
    }
    world.step();
  }
};

void TickPerComponent(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  for (auto _ : state) f.world.step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TickPerComponent)->Arg(0)->Arg(1000)->Arg(10000);

// The floor to compare with: the same components ticked by a bare loop of
// virtual calls, without the frame around it.
// A frame in which a ticking child joins an object in the middle of the
// scene, as a bullet hole joins what it struck, and the last one goes: the
// tick list takes it in where it belongs rather than being built anew.
void AChildJoinsMidScene(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  Object& middle = f.counters[f.counters.size() / 2]->object();
  Object* last = nullptr;
  for (auto _ : state) {
    if (last != nullptr) f.world.destroy(*last);
    auto hole = f.world.make("hole");
    hole->add<Counter>();
    last = &middle.addChild(std::move(hole));
    f.world.step();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AChildJoinsMidScene)->Arg(1000)->Arg(10000);

void PlainVirtualLoop(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  std::vector<Component*> components(f.counters.begin(), f.counters.end());
  for (auto _ : state) {
    for (Component* c : components) c->tick();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PlainVirtualLoop)->Arg(1000)->Arg(10000);

void TimedCallArmAndRun(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)) / Scheduler::kMaxPendingPerName + 1);
  for (int i = 0; i < state.range(0); ++i) {
    f.counters[static_cast<std::size_t>(i / Scheduler::kMaxPendingPerName)]->armCall("bump", 1e6f);
  }
  Counter& c = *f.counters.back();
  const OperationInfo& bump = *c.type().operation("bump");
  Scheduler& s = f.world.scheduler();
  std::uint64_t frame = 10;
  Micros at = 1;
  for (auto _ : state) {
    s.arm(c, bump, at, frame);
    s.runDue(at, frame + 1);
    ++at;
    ++frame;
  }
  benchmark::DoNotOptimize(c.bumps);
}
BENCHMARK(TimedCallArmAndRun)->Arg(1000)->Arg(10000)->Arg(100000);

void SequenceStartAndResume(benchmark::State& state) {
  Fixture f(64);
  for (int i = 0; i < state.range(0); ++i) {
    Counter& c = *f.counters[static_cast<std::size_t>(i % 64)];
    c.start(c.parked());
  }
  Counter& c = *f.counters.back();
  Scheduler& s = f.world.scheduler();
  for (auto _ : state) {
    c.start(c.once());
    s.runDue(f.world.now(), f.world.frame() + 1);
  }
  benchmark::DoNotOptimize(c.bumps);
}
BENCHMARK(SequenceStartAndResume)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace gunsim
