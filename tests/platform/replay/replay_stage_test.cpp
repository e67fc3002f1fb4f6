#include "platform/replay/replay_stage.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/interlude.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/mesh.h"

namespace gunsim {
namespace {

/// Records every frame of the live world into one ring, hearing what joins,
/// leaves and flips as the range's replay does.
struct Recorder final : Interlude {
  Recorder(ReplayStage& stage, FrameRing& ring) : on(stage), into(ring) {}
  void frameEnded(World& w) override { on.record(w, into, w.now()); }
  [[nodiscard]] bool holding() const override { return false; }
  void heldFrame(World&, Micros) override {}
  [[nodiscard]] const World& stage() const override { return on.world(); }
  void objectJoined(Object& o) override { on.objectJoined(o); }
  void componentJoined(Component& c) override { on.componentJoined(c); }
  void objectLeft(Object& o) override { on.objectLeft(o); }
  void activityChanged(Object& o) override { on.activityChanged(o); }
  ReplayStage& on;
  FrameRing& into;
};

/// Whether each named live object was drawn (shown, with a mesh) in a frame, and where.
using Truth = std::map<std::string, std::optional<glm::vec3>>;

class ReplayStageTest : public ::testing::Test {
 protected:
  ReplayStageTest() : live(kinds, prefs), stage(kinds), ring(8), recorder(stage, ring) {
    live.log().setEcho(false);
  }

  Object& spawn(const std::string& name, glm::vec3 at, Object* parent = nullptr) {
    auto o = live.make(name);
    o->setLocalPosition(at);
    o->add<Mesh>();
    return parent != nullptr ? parent->addChild(std::move(o)) : live.spawn(std::move(o));
  }

  /// Where the stage shows each named object in the frame `i` of the ring.
  Truth shown(std::size_t i) {
    stage.show(ring, i, i, 0.0f, {640, 360});
    Truth seen;
    for (const auto& [name, was] : truth.at(ring[i].at)) {
      const Object* twin = stage.world().findPath("Cast/" + name);
      seen[name] = twin != nullptr && twin->activeInScene()
                       ? std::optional<glm::vec3>(twin->position())
                       : std::nullopt;
    }
    return seen;
  }

  void frame(const std::vector<std::string>& names) {
    live.step(10);
    Truth& now = truth[live.now() - 10];
    for (const std::string& name : names) {
      const Object* o = live.findNamed(name);
      const bool drawn = o != nullptr && o->activeInScene() && o->get<Mesh>() != nullptr;
      now[name] = drawn ? std::optional<glm::vec3>(o->position()) : std::nullopt;
    }
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World live;
  ReplayStage stage;
  FrameRing ring;
  Recorder recorder;
  std::map<Micros, Truth> truth;
};

std::string describe(const Truth& t) {
  std::string out;
  for (const auto& [name, at] : t) {
    out += name;
    if (at) {
      out += '@';
      out += std::to_string(at->x);
      out += ',';
      out += std::to_string(at->y);
    } else {
      out += " hidden";
    }
    out += ' ';
  }
  return out;
}

// Frames of a small scene where each object changes in a frame of its own:
// every kept frame of the ring shows each object where and whether that live
// frame drew it, also once the frames before its change have left the ring.
TEST_F(ReplayStageTest, EveryKeptFrameShowsEachObjectWhereAndWhetherTheLiveFrameDrewIt) {
  spawn("Still", {1, 0, 0});
  Object& mover = spawn("Mover", {2, 0, 0});
  Object& blinker = spawn("Blinker", {3, 0, 0});
  Object& holder = live.spawn(live.make("Holder"));
  spawn("Child", {0, 1, 0}, &holder);
  Object& doomed = spawn("Doomed", {4, 0, 0});
  auto bare = live.make("Plain");
  bare->setLocalPosition({5, 0, 0});
  Object& plain = live.spawn(std::move(bare));
  Object* later = nullptr;
  live.setInterlude(&recorder);
  const std::vector<std::string> names{"Still",  "Mover", "Blinker", "Child",
                                       "Doomed", "Late",  "Later",   "Plain"};

  const std::vector<std::function<void()>> changes{
      [] {},
      [&] { blinker.setActive(false); },
      [&] {
        mover.setLocalPosition({2, 5, 0});
      },
      [&] {
        holder.setLocalPosition({0, 0, 7});
        spawn("Late", {6, 0, 0});
      },
      [&] {
        blinker.setActive(true);
        live.destroy(doomed);
      },
      // What joins after it takes the doomed one's place, and moves there;
      // a child hides and shows with its parent; a mesh comes to a plain object.
      [&] {
        later = &spawn("Later", {8, 0, 0});
        holder.setActive(false);
      },
      [&] {
        later->setLocalPosition({8, 2, 0});
        plain.add<Mesh>();
      },
      [&] { holder.setActive(true); },
      [] {},
      [] {},
      [&] {
        mover.setLocalPosition({2, 6, 0});
      },
      [] {},
      [] {},
      [] {},
  };
  for (std::size_t step = 0; step < changes.size(); ++step) {
    changes[step]();
    frame(names);
    ASSERT_LE(ring.size(), 8u);
    // Latest first, then oldest first: the poses are made again from the start.
    for (std::size_t i = ring.size(); i-- > 0;) {
      EXPECT_EQ(describe(shown(i)), describe(truth.at(ring[i].at)))
          << "frame " << i << " after step " << step;
    }
    for (std::size_t i = 0; i < ring.size(); ++i) {
      EXPECT_EQ(describe(shown(i)), describe(truth.at(ring[i].at)))
          << "frame " << i << " after step " << step;
    }
  }
  EXPECT_EQ(ring.oldest().at, truth.rbegin()->first - 70) << "the ring has wrapped";

  // Halfway to a frame where only the mover moved: it is halfway, the rest stand.
  stage.show(ring, 3, 4, 0.5f, {640, 360});
  EXPECT_NEAR(stage.world().findPath("Cast/Mover")->position().y, 5.5f, 1e-5f);
  EXPECT_NEAR(stage.world().findPath("Cast/Still")->position().x, 1.0f, 1e-5f);

  // A ring started again notes everything drawn, also what has not moved for long.
  ring.clear();
  frame(names);
  EXPECT_EQ(describe(shown(0)), describe(truth.at(ring[0].at)));
  EXPECT_TRUE(shown(0).at("Still").has_value());
  live.setInterlude(nullptr);
}

// A stage may go before the live objects it recorded: what moves after it
// has gone tells it nothing.
TEST(ReplayStageLifeTest, ObjectsRecordedByAStageMoveOnOnceItHasGone) {
  Kinds kinds;
  MemoryPrefs prefs;
  World live(kinds, prefs);
  auto made = live.make("Mover");
  made->add<Mesh>();
  Object& mover = live.spawn(std::move(made));
  {
    ReplayStage stage(kinds);
    FrameRing ring(4);
    stage.record(live, ring, 0);
    ASSERT_NE(mover.moveList(), nullptr);
  }
  EXPECT_EQ(mover.moveList(), nullptr);
  mover.setLocalPosition({1, 2, 3});
  EXPECT_EQ(mover.position(), glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace gunsim
