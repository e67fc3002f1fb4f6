/*
 * Builds small worlds in code, steps them a known number of frames and compares the JSON of
 * stateDump with what was set up. The first fixture covers the order of keys and objects, fields,
 * references and writing to a file or stream. The second sets physics, sound, animation, particles
 * and timed calls going, then reads the `live` and `pendingCalls` entries of the components. Both
 * do their setup in the constructor, so a test starts from the same moment and sees its own
 * changes in the next dump. Entries are often picked by index, which ties the tests to the order
 * in which objects and components are added.
 */
#include "app/state_dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound.h"
#include "platform/core/euler.h"
#include "platform/core/world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/particle_emitter.h"
#include "platform/ui/control.h"
#include "tests/app/gauge.h"
#include "tests/platform/core/probe.h"

namespace gunsim {
namespace {

using testing::Gauge;
using testing::Probe;

// A scene with a gun, its inactive grip and a button, plus one object kept across loads, after two
// frames of 0.02 s. The dump lists them as Gun, Gun/Grip, Next and Spawner, the indices 0 to 3
// used below.
class StateDumpTest : public ::testing::Test {
 protected:
  StateDumpTest() : world(kinds, prefs) {
    world.log().setEcho(false);
    // Registers the builder, which loadSceneNow then names. Ownership moves upwards: a child goes
    // to its parent, and the top objects go to the caller through the returned vector.
    world.addScene("Range", [](World& w) {
      std::vector<std::unique_ptr<Object>> tops;
      auto gun = w.make("Gun");
      gun->setTag("guntrigger");
      gun->setLocalPosition({1, 0, 0});
      auto grip = w.make("Grip");
      grip->setLocalPosition({0, 2, 0});
      // Inactive on purpose: the dump has to list such an object too and mark it so.
      grip->setActive(false);
      grip->add<Gauge>();
      gun->addChild(std::move(grip));
      tops.push_back(std::move(gun));
      auto button = w.make("Next");
      button->add<Control>();
      tops.push_back(std::move(button));
      return tops;
    });
    world.loadSceneNow("Range");
    // References between objects are set after the load, when both ends can be found by path.
    Object* grip = world.findPath("Gun/Grip");
    grip->get<Gauge>()->partner = world.findPath("Gun");
    world.findPath("Next")->get<Control>()->target = grip;
    auto keeper = world.make("Spawner");
    world.keepAcrossLoads(world.spawn(std::move(keeper)));
    // Stored in reverse alphabetical order, so the dump shows whether it sorts the keys.
    prefs.setInt("FromStart", 1);
    prefs.setInt("CurrentGun", 4);
    world.log().line("hello");
    world.step(20'000);
    world.step(20'000);
  }

  // Both stores are handed to the world's constructor, so they are declared before it: members are
  // built in this order and destroyed in the reverse one.
  Kinds kinds;
  MemoryPrefs prefs;
  World world;
};

TEST_F(StateDumpTest, HoldsTheClockSceneStoreAndLogInThatOrder) {
  const auto dump = stateDump(world);
  std::vector<std::string> keys;
  // Ordered JSON keeps keys in the order they were inserted, so walking it shows the order of
  // writing.
  for (const auto& [key, value] : dump.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"time", "frame", "scene", "prefs", "log", "objects"}));
  // Two steps of 20'000 microseconds.
  EXPECT_DOUBLE_EQ(dump["time"].get<double>(), 0.04);
  EXPECT_EQ(dump["frame"], 2);
  EXPECT_EQ(dump["scene"], "Range");
  // Equality of ordered JSON objects counts the order of keys, so CurrentGun must come first
  // although it was set last.
  EXPECT_EQ(dump["prefs"], nlohmann::ordered_json({{"CurrentGun", 4}, {"FromStart", 1}}));
  EXPECT_EQ(dump["log"], nlohmann::ordered_json::array({"hello"}));
}

TEST_F(StateDumpTest, ListsEveryObjectDepthFirstThenTheSurvivors) {
  const auto dump = stateDump(world);
  const auto& objects = dump["objects"];
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0]["path"], "Gun");
  EXPECT_EQ(objects[1]["path"], "Gun/Grip");
  EXPECT_EQ(objects[2]["path"], "Next");
  EXPECT_EQ(objects[3]["path"], "Spawner");

  const auto& grip = objects[1];
  EXPECT_EQ(grip["name"], "Grip");
  EXPECT_EQ(grip["tag"], "");
  EXPECT_EQ(grip["active"], false);
  // The position is the world's: the gun's (1, 0, 0) plus the grip's own (0, 2, 0).
  EXPECT_EQ(grip["position"], nlohmann::ordered_json({1.0, 2.0, 0.0}));
  EXPECT_EQ(objects[0]["tag"], "guntrigger");
  EXPECT_EQ(objects[0]["active"], true);
}

TEST_F(StateDumpTest, ShowsEveryFieldByNameInDeclarationOrderThroughItsCodec) {
  const auto dump = stateDump(world);
  const auto& objects = dump["objects"];
  const auto& gauge = objects[1]["components"].at(0);
  EXPECT_EQ(gauge["kind"], "Gauge");
  std::vector<std::string> names;
  for (const auto& [name, value] : gauge["fields"].items()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"rounds", "speed", "armed", "label", "aim", "partner",
                                             "marks", "shots"}));
  const auto& f = gauge["fields"];
  EXPECT_EQ(f["rounds"], 12);
  EXPECT_EQ(f["speed"], 0.1);  // the float 0.1f, written as it was meant
  EXPECT_EQ(f["armed"], true);
  EXPECT_EQ(f["label"], "7");
  EXPECT_EQ(f["aim"], nlohmann::ordered_json({1.0, 2.0, 3.0}));
  // A reference to an object is written as that object's path.
  EXPECT_EQ(f["partner"], "Gun");
  EXPECT_EQ(f["marks"], nlohmann::ordered_json({3, 1, 2}));

  const auto& control = objects[2]["components"].at(0);
  EXPECT_EQ(control["kind"], "Control");
  EXPECT_EQ(control["fields"]["target"], "Gun/Grip");
  EXPECT_EQ(control["fields"]["pressed"], false);
  // An object without components still gets a list, an empty one.
  EXPECT_TRUE(objects[3]["components"].empty());
}

TEST_F(StateDumpTest, ANullReferenceIsNull) {
  // Replaces the reference set by the fixture; the field must stay in the dump as null, not as an
  // empty path.
  world.findPath("Next")->get<Control>()->target = nullptr;
  EXPECT_TRUE(stateDump(world)["objects"][2]["components"][0]["fields"]["target"].is_null());
}

TEST_F(StateDumpTest, GoesToAFileOrToTheStreamForADash) {
  std::ostringstream out;
  // An empty string means the dump was written; otherwise the result is the reason it was not.
  EXPECT_EQ(writeStateDump(world, "-", out), "");
  EXPECT_EQ(nlohmann::json::parse(out.str())["scene"], "Range");

  const auto file = std::filesystem::temp_directory_path() / "gunsim_state_dump_test.json";
  EXPECT_EQ(writeStateDump(world, file.string(), out), "");
  std::ifstream in(file);
  EXPECT_EQ(nlohmann::json::parse(in)["frame"], 2);
  std::filesystem::remove(file);

  const std::string why = writeStateDump(world, "/nonexistent/dir/state.json", out);
  // Checks the start of the reason only, leaving any detail after it open.
  EXPECT_EQ(why.rfind("/nonexistent/dir/state.json: cannot write the dump", 0), 0u) << why;
}

// The moving parts of a yard, three frames of 0.02 s after each was set going
// at the start: a falling, spinning crate, a sign turned with a turned and
// scaled board on it, a speaker, a slide, a smoke pot and a probe with calls
// waiting.
class MovingPartsDumpTest : public ::testing::Test {
 protected:
  // Three of these make 0.06 s, the moment at which most of the values below are read.
  static constexpr Micros kFrame = 20'000;

  MovingPartsDumpTest() : world(kinds, prefs) {
    world.log().setEcho(false);
    world.addScene("Yard", [](World& w) {
      std::vector<std::unique_ptr<Object>> tops;
      auto crate = w.make("Crate");
      crate->setLocalPosition({0, 5, 0});
      // The collider goes on first, so the body is component 1 in the dump.
      crate->add<SphereCollider>();
      crate->add<RigidBody>().angularDrag = 0.0f;
      tops.push_back(std::move(crate));
      auto sign = w.make("Sign");
      sign->setLocalRotation(eulerDegrees({0, 90, 0}));
      auto board = w.make("Board");
      board->setLocalRotation(eulerDegrees({0, 0, 30}));
      board->setLocalScale({2, 1, 0.5f});
      sign->addChild(std::move(board));
      tops.push_back(std::move(sign));
      auto speaker = w.make("Speaker");
      // The source is component 0 and the probe component 1.
      speaker->add<AudioSource>();
      speaker->add<Probe>();
      tops.push_back(std::move(speaker));
      auto slide = w.make("Slide");
      slide->add<AnimationPlayer>();
      tops.push_back(std::move(slide));
      auto smoke = w.make("Smoke");
      auto& emitter = smoke->add<ParticleEmitter>();
      emitter.maxParticles = 3;
      // Longer than one frame of 0.02 s but shorter than two, so particles emitted before the
      // three steps are gone after them.
      emitter.lifetime = 0.03f;
      tops.push_back(std::move(smoke));
      return tops;
    });
    world.loadSceneNow("Yard");

    body().addTorque({0, 2, 0});
    AudioSource& source = *world.findPath("Speaker")->get<AudioSource>();
    // Playing starts with hum and the clip is changed further down, so the `clip` field and the
    // clip that is sounding differ in the dump.
    source.clip = &hum;
    source.play();
    // Lasts 0.5 s, so it is still sounding after 0.06 s.
    source.playOneShot(click);
    source.playOneShot(tick);  // over after its first frame
    source.clip = &click;      // set, not played
    Probe& probe = *world.findPath("Speaker")->get<Probe>();
    // Two calls under one name, due at 1 s and 2 s, so both are still waiting when the tests
    // begin.
    probe.armCall("ping", 1.0f);
    probe.armCall("ping", 2.0f);
    AnimationPlayer& player = *world.findPath("Slide")->get<AnimationPlayer>();
    player.addClip(fire);
    player.setSpeed("fire", 0.5f);
    player.play("fire");
    ParticleEmitter& emitter = *world.findPath("Smoke")->get<ParticleEmitter>();
    emitter.emit(2);
    // With room for three and two already alive, one of the five is emitted.
    emitter.emit(5);  // one more fits
    for (int i = 0; i < 3; ++i) world.step(kFrame);
    emitter.emit(1);  // the first three have gone by now
  }

  // Relies on the Yard being loaded, as the constructor leaves it.
  RigidBody& body() const { return *world.findPath("Crate")->get<RigidBody>(); }

  // The dump's entry for the object at `path`.
  nlohmann::ordered_json object(const std::string& path) {
    // Takes a new dump at each call and returns a copy of the entry, so a result held by a test
    // does not follow later changes. A path that is not there fails the test and gives a null
    // value.
    const auto dump = stateDump(world);
    for (const auto& o : dump["objects"]) {
      if (o["path"] == path) return o;
    }
    ADD_FAILURE() << "no " << path << " in the dump";
    return {};
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world;
  Sound hum{"hum", 1.0f, 44'100, {}};
  Sound click{"click", 0.5f, 44'100, {}};
  Sound tick{"tick", 0.01f, 44'100, {}};
  AnimClip fire{"fire", 0.3f, {}};
};

void expectNear(const nlohmann::ordered_json& found, const glm::vec3& wanted, float tolerance) {
  // Guards the indexing below. It returns from this helper alone; the calling test goes on.
  ASSERT_EQ(found.size(), 3u) << found;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(found[i].get<float>(), wanted[i], tolerance) << found;
}

TEST_F(MovingPartsDumpTest, RotationIsTheWorldTurnInLevelDegreesAndScaleTheObjectsOwn) {
  const auto sign = object("Sign");
  // Compared without tolerance, so the degrees must be written as exactly 90 and not as a value
  // next to it.
  EXPECT_EQ(sign["rotation"], nlohmann::ordered_json({0.0, 90.0, 0.0}));
  EXPECT_EQ(sign["scale"], nlohmann::ordered_json({1.0, 1.0, 1.0}));
  // The sign's turn about y and the board's own about z, composed.
  const auto board = object("Sign/Board");
  EXPECT_EQ(board["rotation"], nlohmann::ordered_json({0.0, 90.0, 30.0}));
  EXPECT_EQ(board["scale"], nlohmann::ordered_json({2.0, 1.0, 0.5}));
}

TEST_F(MovingPartsDumpTest, ARotationReadsBackAsTheDegreesThatMadeIt) {
  // With x at 90 or -90 the turns about y and z fall on one axis, and only their combined angle
  // can be recovered. Those two cases have z at 0, so the dump has to give the whole turn to y.
  for (const glm::vec3 degrees :
       {glm::vec3(10, 20, 30), glm::vec3(-45, 170, -120), glm::vec3(89, -30, 60),
        glm::vec3(90, 40, 0), glm::vec3(-90, -75, 0)}) {
    // The sign has no parent, so the turn set here is also its turn in the world.
    world.findPath("Sign")->setLocalRotation(eulerDegrees(degrees));
    expectNear(object("Sign")["rotation"], degrees, 0.01f);
  }
}

TEST_F(MovingPartsDumpTest, ABodyShowsItsVelocities) {
  const auto live = object("Crate")["components"][1]["live"];
  // Compared with the body itself, not with worked-out numbers, so the test does not depend on how
  // the physics integrates a step.
  expectNear(live["velocity"], body().velocity(), 1e-6f);
  expectNear(live["angularVelocity"], body().angularVelocity(), 1e-6f);
  EXPECT_LT(live["velocity"][1].get<float>(), 0.0f);  // falling
  EXPECT_GT(live["angularVelocity"][1].get<float>(), 0.0f);
}

TEST_F(MovingPartsDumpTest, ASpeakerShowsTheClipSoundingAndTheOneShotsLeft) {
  const auto source = object("Speaker")["components"][0];
  EXPECT_EQ(source["fields"]["clip"], "click");
  // hum still sounds though the field says click, and of the two one-shots the 0.01 s tick has
  // gone.
  EXPECT_EQ(
      source["live"],
      nlohmann::ordered_json({{"playingClip", "hum"}, {"playing", true}, {"oneShots", {"click"}}}));
  world.findPath("Speaker")->get<AudioSource>()->stop();
  // stop() silences the one-shots along with the clip. The empty list is spelled array(), as empty
  // braces would not make one.
  EXPECT_EQ(
      object("Speaker")["components"][0]["live"],
      nlohmann::ordered_json(
          {{"playingClip", nullptr}, {"playing", false}, {"oneShots", nlohmann::json::array()}}));
}

TEST_F(MovingPartsDumpTest, APlayerShowsItsClipAndHowFarInItIs) {
  // 0.06 s since it began, at half speed.
  EXPECT_EQ(object("Slide")["components"][0]["live"],
            nlohmann::ordered_json({{"playingClip", "fire"}, {"clipTime", 0.03}}));
  world.findPath("Slide")->get<AnimationPlayer>()->stop();
  // Stopping clears the clip and puts its time back to 0, rather than holding it where it was.
  EXPECT_EQ(object("Slide")["components"][0]["live"],
            nlohmann::ordered_json({{"playingClip", nullptr}, {"clipTime", 0.0}}));
}

TEST_F(MovingPartsDumpTest, AnEmitterCountsWhatItEmittedAndWhatStillLives) {
  // Emitted counts 2, then 1 that fitted, then 1 after the steps: 4. Of these the last is still
  // alive.
  EXPECT_EQ(object("Smoke")["components"][0]["live"],
            nlohmann::ordered_json({{"emitted", 4}, {"liveParticles", 1}}));
}

TEST_F(MovingPartsDumpTest, EachComponentListsItsWaitingTimedCallsByName) {
  const auto speaker = object("Speaker");
  EXPECT_EQ(speaker["components"][1]["kind"], "Probe");
  // Waiting calls of the same name are counted together.
  EXPECT_EQ(speaker["components"][1]["pendingCalls"], nlohmann::ordered_json({{"ping", 2}}));
  // A component with nothing waiting has an empty object here, not a missing key.
  EXPECT_EQ(speaker["components"][0]["pendingCalls"], nlohmann::ordered_json::object());
  // Components without a moving part carry no `live`.
  EXPECT_FALSE(speaker["components"][1].contains("live"));
  // Fifty frames add 1 s to the 0.06 s already run, past the first call and well short of the
  // second.
  for (int i = 0; i < 50; ++i) world.step(kFrame);  // the first call runs at 1 s
  EXPECT_EQ(object("Speaker")["components"][1]["pendingCalls"],
            nlohmann::ordered_json({{"ping", 1}}));
  // Shows that the missing call left the list by running.
  EXPECT_EQ(world.findPath("Speaker")->get<Probe>()->pings, 1);
}

}  // namespace
}  // namespace gunsim
