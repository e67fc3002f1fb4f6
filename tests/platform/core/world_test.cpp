/*
 * Drives a World frame by frame and checks the order of its work: lifecycle steps, ticks, timed
 * calls, sequences, animation, destruction and scene loads. Probes write "label:step" lines into
 * one shared journal, and many tests compare that journal with the order they expect. step(dt)
 * runs the frame at the present time and then moves the clock on by dt, so the first frame runs at
 * 0 and what is armed between frames counts from the frame about to run. An object's components go
 * with it, so tests that outlive a probe read the journal instead.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/core/interlude.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "tests/platform/core/probe.h"

namespace gunsim {
namespace {

using testing::Probe;

/// A template built in code: a tagged object with a probe.
class ProbeTemplate final : public Template {
 public:
  explicit ProbeTemplate(std::vector<std::string>* journal) : journal_(journal) {}
  const std::string& name() const override { return name_; }
  glm::vec3 position() const override { return {1, 2, 3}; }
  // The quaternion is given w first, so this is no rotation.
  glm::quat rotation() const override { return {1, 0, 0, 0}; }
  // Gives back an object that is not yet in the world and has not been placed. The caller passes
  // position and rotation to clone() separately.
  std::unique_ptr<Object> build(World& world) const override {
    auto o = world.make("Clone");
    o->setTag("menugun");
    auto& p = o->add<Probe>();
    p.label = "clone";
    p.journal = journal_;
    return o;
  }

 private:
  std::string name_ = "probe_template";
  std::vector<std::string>* journal_;
};

// A world with probes that share one journal.
struct ProbeWorld {
  ProbeWorld() : world(kinds, prefs) { world.log().setEcho(false); }

  Probe& addProbe(Object& o, const std::string& label) {
    auto& p = o.add<Probe>();
    p.label = label;
    p.journal = &journal;
    return p;
  }
  Object& spawnProbe(const std::string& name) {
    auto o = world.make(name);
    addProbe(*o, name);
    return world.spawn(std::move(o));
  }

  // The world is built from `kinds` and `prefs`, so both are declared before it: members are made
  // in this order and destroyed in reverse.
  Kinds kinds;
  MemoryPrefs prefs;
  World world;
  std::vector<std::string> journal;
};

class WorldTest : public ::testing::Test, protected ProbeWorld {};

TEST_F(WorldTest, EveryCreationStepOfASceneRunsBeforeAnyStartStep) {
  // The builder only assembles the trees and hands over their tops; the world runs the lifecycle
  // steps once it has them all.
  world.addScene("Three", [this](World& w) {
    std::vector<std::unique_ptr<Object>> tops;
    for (const char* name : {"a", "b"}) {
      auto o = w.make(name);
      addProbe(*o, name);
      auto child = w.make(std::string(name) + "child");
      addProbe(*child, std::string(name) + "child");
      o->addChild(std::move(child));
      tops.push_back(std::move(o));
    }
    return tops;
  });
  world.loadSceneNow("Three");
  world.step();

  // Each phase covers the whole scene before the next begins, and within a phase a parent comes
  // before its child and the first top's tree before the second's.
  const std::vector<std::string> expected{
      "a:created",   "achild:created",   "b:created",   "bchild:created",
      "a:activated", "achild:activated", "b:activated", "bchild:activated",
      "a:started",   "achild:started",   "b:started",   "bchild:started",
      "a:tick",      "achild:tick",      "b:tick",      "bchild:tick"};
  EXPECT_EQ(journal, expected);
}

/// Notes what it sees of its clip from its tick, a timed call and a sequence.
class FrameOrderProbe final : public Component {
 public:
  static constexpr const char* kKind = "FrameOrderProbe";
  static void describe(Describe<FrameOrderProbe>& d) {
    d.operation("call", &FrameOrderProbe::call);
  }

  std::vector<std::string> seen;
  AnimationPlayer* player = nullptr;

  void tick() override { seen.push_back(std::string("tick ") + playing()); }
  void call() { seen.push_back(std::string("call ") + playing()); }
  // The wait puts the second half of the sequence into a later frame, where it can be compared
  // with the tick and the call of that frame.
  Sequence watch() {
    co_await seconds(0.5f);
    seen.push_back(std::string("step ") + playing());
  }
  const char* playing() const { return player->isPlaying() ? "playing" : "ended"; }
};

TEST_F(WorldTest, TicksRunBeforeTimedCallsAndSequencesWhichRunBeforeAnimation) {
  AnimClip clip{"shot", 0.5f, {}};
  auto o = world.make("gun");
  auto& player = o->add<AnimationPlayer>();
  auto& probe = o->add<FrameOrderProbe>();
  // The player is on the same object, so the plain pointer lives as long as the probe that holds
  // it.
  probe.player = &player;
  world.spawn(std::move(o));

  world.step(100'000);  // t = 0: starts, first tick
  player.play(clip);
  // The clock stands at 0.1 s here, so the clip, the call and the sequence's wait all come due at
  // 0.6 s. start() runs the sequence to its first wait at once, so its half second counts from now
  // as well.
  probe.armCall("call", 0.5f);
  probe.start(probe.watch());
  // Drops the tick of the frame at 0, which ran before the clip was playing.
  probe.seen.clear();
  for (int i = 0; i < 7; ++i) world.step(100'000);  // t = 0.1 .. 0.7

  // At t = 0.6 the clip has run its length: the tick, the call and the step
  // still see it playing; from the next frame it has ended.
  const std::vector<std::string> expected{"tick playing", "tick playing", "tick playing",
                                          "tick playing", "tick playing", "tick playing",
                                          "call playing", "step playing", "tick ended"};
  EXPECT_EQ(probe.seen, expected);
}

/// Arms and awaits with a delay of 0 from inside the frame.
class ZeroWaitProbe final : public Component {
 public:
  static constexpr const char* kKind = "ZeroWaitProbe";
  static void describe(Describe<ZeroWaitProbe>& d) { d.operation("call", &ZeroWaitProbe::call); }

  std::vector<std::uint64_t> callFrames;
  std::vector<std::uint64_t> stepFrames;

  void call() { callFrames.push_back(world().frame()); }
  // Notes the frame at the start, after a wait of 0 and after nextFrame(), to show that both waits
  // cost exactly one frame.
  Sequence twoSteps() {
    stepFrames.push_back(world().frame());
    co_await seconds(0.0f);
    stepFrames.push_back(world().frame());
    co_await nextFrame();
    stepFrames.push_back(world().frame());
  }
  void tick() override {
    // Frame numbers start at 0, so this is the third step. Arming in one chosen frame gives one
    // call and one sequence to follow.
    if (world().frame() != 2) return;
    armCall("call", 0.0f);
    start(twoSteps());
  }
};

TEST_F(WorldTest, WaitsAndDelaysOfZeroResumeOnTheNextFrame) {
  auto o = world.make("z");
  auto& probe = o->add<ZeroWaitProbe>();
  world.spawn(std::move(o));
  for (int i = 0; i < 5; ++i) world.step();
  // The call armed in frame 2 does not run later in that same frame, even though timed calls come
  // after ticks. This keeps a call that arms itself with no delay from looping within one frame.
  EXPECT_EQ(probe.callFrames, (std::vector<std::uint64_t>{3}));
  EXPECT_EQ(probe.stepFrames, (std::vector<std::uint64_t>{2, 3, 4}));
}

TEST_F(WorldTest, TimedCallsLandOnExactMicroseconds) {
  Object& o = spawnProbe("p");
  auto& probe = *o.get<Probe>();
  // As a float, 0.35f * 2 is a hair under 0.7, and the call still has to fall in the frame at
  // 700,000 microseconds.
  probe.armCall("ping", 0.35f * 2);
  while (world.now() < 700'000) world.step(50'000);
  // The clock already reads 0.7 s, but the last frame that ran was the one at 0.65 s.
  EXPECT_EQ(probe.pings, 0);
  world.step(50'000);  // the frame at exactly t = 0.7
  EXPECT_EQ(probe.pings, 1);
}

TEST_F(WorldTest, CancelByNameRemovesEveryPendingCallOfThatNameOnly) {
  Object& o = spawnProbe("p");
  auto& probe = *o.get<Probe>();
  world.step();
  // The delays are 0, 0.1 and 0.2 s. No frame runs before the cancel, so even the call with no
  // delay is still pending.
  for (int i = 0; i < 3; ++i) probe.armCall("ping", 0.1f * static_cast<float>(i));
  ASSERT_EQ(probe.pendingCalls("ping"), 3);
  probe.cancelCalls("ping");
  EXPECT_EQ(probe.pendingCalls("ping"), 0);
  probe.armCall("ping", 0.5f);
  // Sixty frames are about a second, past the three cancelled delays and the new 0.5 s, so the one
  // ping can only be the call armed after the cancel.
  for (int i = 0; i < 60; ++i) world.step();
  EXPECT_EQ(probe.pings, 1);
}

TEST_F(WorldTest, AtMostEightCallsOfOneNameArePending) {
  Object& o = spawnProbe("p");
  auto& probe = *o.get<Probe>();
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(probe.armCall("ping", 1.0f));
  // The ninth call is refused by return value and the eight before it stay. A name that is not an
  // operation of the component is refused in the same way.
  EXPECT_FALSE(probe.armCall("ping", 1.0f));
  EXPECT_EQ(probe.pendingCalls("ping"), 8);
  EXPECT_FALSE(probe.armCall("no such operation", 1.0f));
  for (int i = 0; i < 70; ++i) world.step();
  EXPECT_EQ(probe.pings, 8);
  EXPECT_EQ(probe.pendingCalls("ping"), 0);
}

TEST_F(WorldTest, PendingCallsSurviveDeactivationAndDieWithTheComponent) {
  Object& o = spawnProbe("p");
  auto& probe = *o.get<Probe>();
  world.step();
  probe.armCall("ping", 0.1f);
  o.setActive(false);
  for (int i = 0; i < 10; ++i) world.step();
  // Deactivating ends sequences but not timed calls, so the ping reaches a component whose object
  // is hidden.
  EXPECT_EQ(probe.pings, 1);

  Object& other = spawnProbe("q");
  other.get<Probe>()->armCall("ping", 0.1f);
  world.destroy(other);
  for (int i = 0; i < 10; ++i) world.step();
  // The probe went with its object, so its own counter can no longer be read; the journal outlives
  // it.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "q:ping"), 0);
}

/// A sequence that notes each step, and can hide its own object mid-step.
class StepProbe final : public Component {
 public:
  static constexpr const char* kKind = "StepProbe";
  static void describe(Describe<StepProbe>&) {}

  std::vector<std::string> steps;
  Sequence run(bool hideSelf) {
    steps.push_back("one");
    co_await seconds(0.1f);
    // Hiding the object here does not cut the running step short: "two" is still noted, and the
    // sequence ends at the wait that follows.
    if (hideSelf) object().setActive(false);
    steps.push_back("two");
    co_await seconds(0.1f);
    steps.push_back("three");
  }
};

TEST_F(WorldTest, SequencesEndWhenTheirObjectIsDeactivated) {
  auto o = world.make("s");
  auto& probe = o->add<StepProbe>();
  Object& obj = world.spawn(std::move(o));
  world.step();
  probe.start(probe.run(false));
  // Off and on again with no frame between. Deactivation ends the sequence for good, and
  // activating the object does not bring it back, so "one" stays the only step.
  obj.setActive(false);
  obj.setActive(true);
  for (int i = 0; i < 30; ++i) world.step();
  EXPECT_EQ(probe.steps, (std::vector<std::string>{"one"}));
  EXPECT_EQ(probe.runningSequences(), 0u);
}

TEST_F(WorldTest, ASequenceThatHidesItsOwnObjectFinishesItsStepThenEnds) {
  auto o = world.make("s");
  auto& probe = o->add<StepProbe>();
  Object& obj = world.spawn(std::move(o));
  world.step();
  probe.start(probe.run(true));
  for (int i = 0; i < 30; ++i) world.step();
  EXPECT_FALSE(obj.activeInScene());
  EXPECT_EQ(probe.steps, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(probe.runningSequences(), 0u);
}

TEST_F(WorldTest, ASequenceIsNotStartedOnAnInactiveObject) {
  auto o = world.make("s");
  o->setActive(false);
  auto& probe = o->add<StepProbe>();
  world.spawn(std::move(o));
  // Nothing of the sequence runs, not even the part before its first wait, which on an active
  // object would run at once.
  probe.start(probe.run(false));
  EXPECT_TRUE(probe.steps.empty());
  EXPECT_TRUE(world.log().contains("cannot start a sequence"));
}

TEST_F(WorldTest, DestroyAtOnceDeactivatesAndHidesTheObjectFromFinds) {
  ProbeTemplate t(&journal);
  Object& clone = world.clone(t, t.position(), t.rotation());
  EXPECT_EQ(clone.position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(clone.parent(), nullptr);
  world.step();
  ASSERT_EQ(world.findWithTag("menugun").size(), 1u);
  // The object leaves the finds and is deactivated within this call. Its memory goes by the end of
  // the next step, which is when the count drops to 0.
  world.destroy(clone);
  EXPECT_TRUE(world.findWithTag("menugun").empty());
  EXPECT_EQ(journal.back(), "clone:deactivated");
  world.step();
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(WorldTest, DelayedDestroyOfZeroEndsTheObjectAtTheEndOfThisFrame) {
  Object& o = spawnProbe("p");
  world.step();
  world.destroy(o, 0.0f);
  // Even with a delay of 0, this form leaves the object in place until a frame has run.
  EXPECT_EQ(world.objectCount(), 1u);
  world.step();
  EXPECT_EQ(world.objectCount(), 0u);

  Object& later = spawnProbe("q");
  world.destroy(later, 0.5f);
  // At about 60 frames a second, 29 steps reach only 28/60 s after the order. The 31st frame is
  // the one at 0.5 s, hence the two further steps.
  for (int i = 0; i < 29; ++i) world.step();
  EXPECT_EQ(world.objectCount(), 1u);
  world.step();
  world.step();
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(WorldTest, FindByTagSeesActiveObjectsOnly) {
  Object& a = spawnProbe("a");
  Object& b = spawnProbe("b");
  a.setTag("target");
  b.setTag("target");
  b.setActive(false);
  auto found = world.findWithTag("target");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], &a);
}

TEST_F(WorldTest, MessagesGoUpOrDownToEveryComponentThatHasTheOperation) {
  auto top = world.make("top");
  auto& topProbe = addProbe(*top, "top");
  auto mid = world.make("mid");
  auto& midProbe = addProbe(*mid, "mid");
  auto leaf = world.make("leaf");
  leaf->add<StepProbe>();  // has no "count": passed over
  // Taken before `mid` is moved into `top`: the move passes on ownership and leaves the object
  // itself where it is, so the reference stays good.
  Object& leafRef = mid->addChild(std::move(leaf));
  top->addChild(std::move(mid));
  world.spawn(std::move(top));

  // Climbs from the leaf to the top and calls every component on the way that has "count", not
  // just the nearest.
  world.sendUpward(leafRef, "count", 2);
  EXPECT_EQ(midProbe.counted, 2);
  EXPECT_EQ(topProbe.counted, 2);
  // The first child of the top is `mid`. A broadcast includes the object it starts from but
  // nothing above it, so `mid` goes from 2 to 5 and the top stays at 2. The float 3.0f is turned
  // into the int that count() takes.
  world.broadcast(*topProbe.object().children()[0], "count", 3.0f);
  EXPECT_EQ(midProbe.counted, 5);
  EXPECT_EQ(topProbe.counted, 2);
  world.broadcast(topProbe.object(), "hello", std::string("there"));
  // The top hears the greeting too, but before its children, so the last line is the one from
  // `mid`.
  EXPECT_EQ(journal.back(), "mid:hello there");
}

TEST_F(WorldTest, ATimedCallDiesWithItsSceneAndTheEarlierLoadWins) {
  int menus = 0;
  world.addScene("Both", [this](World& w) {
    std::vector<std::unique_ptr<Object>> tops;
    auto o = w.make("startup");
    auto& early = addProbe(*o, "early");
    auto& late = addProbe(*o, "late");
    (void)early;
    (void)late;
    tops.push_back(std::move(o));
    return tops;
  });
  world.addScene("Menu", [&menus](World& w) {
    ++menus;
    std::vector<std::unique_ptr<Object>> tops;
    tops.push_back(w.make("menu"));
    return tops;
  });
  world.loadSceneNow("Both");
  auto& comps = world.findPath("startup")->components();
  // The casts rely on the order in which the scene builder added the two probes. Both references
  // are dead once the menu has loaded.
  auto& early = static_cast<Probe&>(*comps[0]);
  auto& late = static_cast<Probe&>(*comps[1]);
  early.armCall("ping", 0.5f);
  late.armCall("ping", 1.0f);
  for (int i = 0; i < 120; ++i) {
    world.step();
    // Read the journal: the probes go with their scene.
    const bool earlyRan = std::count(journal.begin(), journal.end(), "early:ping") == 1;
    // The "early:ping" line stays in the journal, so without the check of `menus` each later frame
    // would ask for the menu again.
    if (earlyRan && menus == 0) world.loadScene("Menu");
  }
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(world.sceneName(), "Menu");
  // The loop runs for about two seconds, well past the 1.0 s at which the late call was due, so
  // its absence means that it went with the scene.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "late:ping"), 0);
}

TEST_F(WorldTest, ObjectsMarkedToSurviveLoadsOutliveTheScene) {
  world.addScene("Empty", [](World&) { return std::vector<std::unique_ptr<Object>>{}; });
  Object& keep = spawnProbe("keep");
  spawnProbe("gone");
  world.keepAcrossLoads(keep);
  // Called between frames; the step that follows carries the load out.
  world.loadScene("Empty");
  world.step();
  EXPECT_EQ(world.objectCount(), 1u);
  EXPECT_EQ(world.findPath("keep"), &keep);
}

TEST_F(WorldTest, LoadingAnUnknownSceneIsRefusedWithALogLine) {
  world.loadScene("gunselection");
  world.step();
  EXPECT_TRUE(world.log().contains("scene 'gunselection' does not exist"));
}

TEST_F(WorldTest, LoadSceneNowInsideAStepIsRefusedAndTheFrameGoesOn) {
  world.addScene("Empty", [](World&) { return std::vector<std::unique_ptr<Object>>{}; });
  Probe& first = *spawnProbe("first").get<Probe>();
  spawnProbe("second");
  // Loads from inside the first probe's tick, while the frame still has the second probe to visit.
  first.onTick = [this] { world.loadSceneNow("Empty"); };
  world.step();
  // The second probe's tick ran on memory the refused load would have freed.
  EXPECT_EQ(journal.back(), "second:tick");
  EXPECT_EQ(world.objectCount(), 2u);
  EXPECT_TRUE(world.log().contains("loadSceneNow('Empty') inside a frame is refused"));
}

TEST_F(WorldTest, ASiblingDestroyedInAnActivationStepLeavesTheOthersTheirSteps) {
  auto root = world.make("root");
  std::vector<Object*> kids;
  for (const char* name : {"a", "b", "c"}) {
    auto kid = world.make(name);
    addProbe(*kid, name);
    kids.push_back(&root->addChild(std::move(kid)));
  }
  // When "b" is activated, "a" has had its own activation but no start step, and "c" has had
  // neither.
  kids[1]->get<Probe>()->onActivated = [this, &kids] { world.destroy(*kids[0]); };
  world.spawn(std::move(root));
  world.step();
  // "a" is deactivated on the spot, in the middle of the activation phase, and never starts or
  // ticks. "c" still gets each of its steps, so the walk over the siblings survives the loss of
  // one it has passed.
  const std::vector<std::string> expected{
      "a:created",   "b:created", "c:created", "a:activated", "b:activated", "a:deactivated",
      "c:activated", "b:started", "c:started", "b:tick",      "c:tick"};
  EXPECT_EQ(journal, expected);
}

TEST_F(WorldTest, AReferenceReadsAsNoneOnceItsTargetIsDestroyed) {
  Object& gun = spawnProbe("gun");
  Ref<Object> object = &gun;
  Ref<Probe> component = gun.get<Probe>();
  // A copy follows the target by itself, so it has to read as none as well.
  const Ref<Object> copy = object;
  ASSERT_EQ(object.get(), &gun);
  ASSERT_TRUE(component);

  world.destroy(gun, 0.5f);
  for (int i = 0; i < 40; ++i) world.step();  // freed at the end of the frame it went

  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(copy, nullptr);
  EXPECT_FALSE(component);
  // The arrow gives null for a lost target and does not throw, so test the reference before using
  // it.
  EXPECT_EQ(component.operator->(), nullptr);
}

// A tree built in code for the tick order: tops a (children a1, a2), b and
// c, then a top kept across loads; each object carries a probe of its name.
struct TickTree : ProbeWorld {
  TickTree() {
    a = &spawnProbe("a");
    // One level only, so the starting tree is exactly a, a1, a2, b, c and kept.
    a1 = &child(*a, "a1", false);
    a2 = &child(*a, "a2", false);
    b = &spawnProbe("b");
    c = &spawnProbe("c");
    kept = &spawnProbe("kept");
    world.keepAcrossLoads(*kept);
  }
  // A child with a probe, and below it one more when `twoDeep`.
  Object& child(Object& parent, const std::string& name, bool twoDeep = true) {
    auto made = world.make(name);
    addProbe(*made, name);
    // By default a call adds two objects: child(*a1, "x") puts x under a1 and x1 under x, so that
    // a change brings a small subtree.
    if (twoDeep) {
      auto below = world.make(name + "1");
      addProbe(*below, name + "1");
      made->addChild(std::move(below));
    }
    return parent.addChild(std::move(made));
  }
  // The ticks a frame runs as the tree stands: every probe of the objects active
  // in the scene, depth first, an object's components before its children's.
  [[nodiscard]] std::vector<std::string> sceneOrder() const {
    std::vector<std::string> order;
    // The expected order is read from the tree as it is now, so a case needs no list of its own.
    // It goes stale as soon as the tree changes.
    world.forEachActive([&order](Object& o) {
      for (const auto& c : o.components()) {
        if (const auto* p = dynamic_cast<const Probe*>(c.get())) order.push_back(p->label);
      }
    });
    return order;
  }
  // The ticks of the frame it runs.
  std::vector<std::string> step() {
    // Leaves only the lines of the coming frame. Lines of other steps, such as "started", are
    // filtered out below.
    journal.clear();
    world.step();
    std::vector<std::string> ticks;
    for (const std::string& line : journal) {
      // The five characters of ":tick" are cut off, so "a1:tick" becomes "a1" and can be compared
      // with the labels from sceneOrder().
      if (line.ends_with(":tick")) ticks.push_back(line.substr(0, line.size() - 5));
    }
    return ticks;
  }

  Object* a;
  Object* a1;
  Object* a2;
  Object* b;
  Object* c;
  Object* kept;
};

// Objects and components that join the game mid-scene tick in scene order
// from the next frame on, whether they joined between frames or inside a tick
// (where the frame's walk goes on over the list as it stood).
TEST(TickOrderTest, WhatJoinsTheTreeTicksInSceneOrder) {
  struct Case {
    const char* what;
    std::function<void(TickTree&)> change;
  };
  const std::vector<Case> cases{
      {"a child in the middle of the tree", [](TickTree& t) { t.child(*t.a1, "x"); }},
      {"a component on an object with children", [](TickTree& t) { t.addProbe(*t.a, "a+"); }},
      {"a top kept across loads", [](TickTree& t) { t.world.keepAcrossLoads(*t.b); }},
      {"a new top", [](TickTree& t) { t.spawnProbe("t"); }},
      {"a child under a kept top", [](TickTree& t) { t.child(*t.kept, "k"); }},
      {"a child beside a destroyed sibling",
       [](TickTree& t) {
         t.world.destroy(*t.a2);
         t.child(*t.a, "y");
       }},
      {"several changes, some inside what others added",
       [](TickTree& t) {
         Object& y = t.child(*t.b, "y");
         t.addProbe(y, "y+");
         t.addProbe(*t.a1, "a1+");
         t.child(*t.c, "z");
         t.world.keepAcrossLoads(*t.c);
         t.child(*t.c, "w");
         t.addProbe(*t.kept, "kept+");
         Object& top = t.spawnProbe("t");
         t.child(top, "v");
         t.world.keepAcrossLoads(top);
         // Comes last on purpose of the order tested: a1 received a component a moment ago, so
         // something that has just joined is also removed before it can tick.
         t.world.destroy(*t.a1);
       }},
  };
  for (const Case& test : cases) {
    for (const bool insideATick : {false, true}) {
      SCOPED_TRACE(std::string(test.what) + (insideATick ? ", inside a tick" : ", between frames"));
      TickTree t;
      // Settles the start steps and shows that the untouched tree ticks in order before the change
      // is made.
      ASSERT_EQ(t.step(), t.sceneOrder());
      if (insideATick) {
        Probe& first = *t.a->get<Probe>();
        first.onTick = [&t, &test, done = false]() mutable {
          // The probe ticks in every later frame too; the flag lets the change through once.
          if (std::exchange(done, true)) return;
          test.change(t);
        };
        // The walk goes on in the order the frame began with; what the change
        // destroyed is passed over.
        std::vector<std::string> before = t.sceneOrder();
        const std::vector<std::string> ticked = t.step();
        const std::vector<std::string> after = t.sceneOrder();
        // Takes out the labels that the change destroyed. With a2 destroyed and y added, the frame
        // must tick a, a1, b, c, kept: a2 is passed over and y has to wait for the next frame.
        std::erase_if(before, [&after](const std::string& label) {
          return std::find(after.begin(), after.end(), label) == after.end();
        });
        EXPECT_EQ(ticked, before);
      } else {
        test.change(t);
      }
      for (int frame = 0; frame < 3; ++frame) {
        // Read before the step, so newcomers must tick in the very next frame. Two more frames
        // show that the order holds.
        const std::vector<std::string> expected = t.sceneOrder();
        EXPECT_EQ(t.step(), expected) << "frame " << frame;
      }
    }
  }
}

// Another class that calls itself what the probe does.
struct Twin final : Component {
  // The clash is over this string alone; the two classes are otherwise unrelated.
  static constexpr const char* kKind = "Probe";
  static void describe(Describe<Twin>&) {}
};

TEST(KindsTest, ASecondClassUnderATakenNameIsRefused) {
  Kinds kinds;
  const ComponentType& probe = kinds.add<Probe>();
  EXPECT_THROW(kinds.add<Twin>(), std::logic_error);
  EXPECT_EQ(kinds.find("Probe"), &probe);
  // Adding the same class again is no error and gives back the entry already held, as a reference
  // to the same object.
  EXPECT_EQ(&kinds.add<Probe>(), &probe);
}

TEST(RandomTest, UniformValuesStayInTheirRanges) {
  Random r(7);
  for (int i = 0; i < 10'000; ++i) {
    float u = r.u();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    // The upper end is left out, so 1 to 3 gives only 1 or 2.
    int n = r.range(1, 3);
    ASSERT_TRUE(n == 1 || n == 2);
  }
  Random a(42), b(42);
  EXPECT_EQ(a.u(), b.u());
}

/// Notes the frames it hears of, and holds the world for `holdFor` frames.
struct Interval final : Interlude {
  std::vector<std::string>* journal = nullptr;
  int holdFor = 0;
  void frameEnded(World& w) override {
    journal->push_back("ended " + std::to_string(w.now()) +
                       (w.findPath("Gone") ? " gone-there" : ""));
  }
  [[nodiscard]] bool holding() const override { return holdFor > 0; }
  void heldFrame(World& w, Micros dt) override {
    journal->push_back("held " + std::to_string(dt) + (w.input().keyPressed("K") ? " K" : ""));
    // Counts the hold down by itself, so holding() turns false after `holdFor` held frames and the
    // world moves again.
    --holdFor;
  }
  // `self` has to be set before the world uses the interlude, as it is read here without a check.
  [[nodiscard]] const World& stage() const override { return *self; }
  World* self = nullptr;
};

TEST_F(WorldTest, AnIntervalHearsEachFrameEndAndWhileItHoldsTheWorldStandsStill) {
  Probe& probe = *spawnProbe("Ticker").get<Probe>();
  world.destroy(spawnProbe("Gone"), 0.0f);
  Interval held;
  held.journal = &journal;
  held.self = &world;
  world.setInterlude(&held);
  world.step(10);  // the object destroyed at the end of this frame is gone when it ends
  EXPECT_EQ(journal.back(), "ended 0");

  // Due at once, at time 10, so only the hold can keep it from running in the next step.
  probe.armCall("ping", 0.0f);
  held.holdFor = 2;
  journal.clear();
  world.input().keyDown("K");
  world.step(10);
  world.input().keyUp("K");
  world.step(10);
  EXPECT_EQ(journal, (std::vector<std::string>{"held 10 K", "held 10"}))
      << "no tick, no call; the frame's key is taken";
  // The two held steps of 10 add nothing to the clock, which still stands where the first frame
  // left it, and they are not counted as frames.
  EXPECT_EQ(world.now(), 10);
  EXPECT_EQ(world.frame(), 1u);
  EXPECT_EQ(probe.pendingCalls("ping"), 1);

  journal.clear();
  world.step(10);
  EXPECT_EQ(probe.pings, 1) << "the call falls due in the first frame after the hold";
  EXPECT_FALSE(world.input().keyPressed("K")) << "a press taken while held is not seen again";
  EXPECT_EQ(journal.back(), "ended 10");
  // The interlude is a local and dies before the world does, so it has to be unhooked first.
  world.setInterlude(nullptr);
}

}  // namespace
}  // namespace gunsim
