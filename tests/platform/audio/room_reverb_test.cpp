/*
 * Checks that an active RoomReverb hands its room to the audio output and takes it away when it is
 * switched off or destroyed. The output here just keeps the last room pointer it was given, with
 * null meaning no room. The tests cover both orders, output first and reverb first, and then the
 * limits on the values.
 */
#include "platform/audio/room_reverb.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_output.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/prefs/prefs.h"

namespace gunsim {
namespace {

class RoomOutput final : public AudioOutput {
 public:
  void start(std::uint64_t, const Sound&, float, float, bool) override {}
  void stop(std::uint64_t) override {}
  void setPaused(bool) override {}
  void setRoom(const Room* r) override { room = r; }
  const Room* room = nullptr;
};

class RoomReverbTest : public ::testing::Test {
 protected:
  RoomReverbTest() : world_(kinds_, prefs_) {
    kinds_.add<RoomReverb>();
    world_.log().setEcho(false);
  }
  // The output goes before the world does, being declared after it, so the world has to let go of
  // it first.
  ~RoomReverbTest() override { world_.audio().setOutput(nullptr); }

  Object& hall(float decay) {
    auto o = world_.make("hall");
    o->add<RoomReverb>().decay = decay;
    return world_.spawn(std::move(o));
  }

  Kinds kinds_;
  MemoryPrefs prefs_;
  World world_;
  RoomOutput out_;
};

TEST_F(RoomReverbTest, TheRoomIsHeardWhileItsReverbIsActive) {
  world_.audio().setOutput(&out_);
  Object& range = hall(1.4f);
  ASSERT_NE(out_.room, nullptr);
  EXPECT_FLOAT_EQ(out_.room->decay, 1.4f);

  range.setActive(false);
  EXPECT_EQ(out_.room, nullptr) << "a scene without an active reverb is dry";
  range.setActive(true);
  EXPECT_NE(out_.room, nullptr);
  world_.destroy(range);
  EXPECT_EQ(out_.room, nullptr);
  EXPECT_EQ(world_.audio().room(), nullptr);
}

TEST_F(RoomReverbTest, AnOutputSetLaterHearsTheRoomAlreadyThere) {
  // No output is connected yet, so the room has to be kept and handed over by setOutput.
  hall(0.9f);
  world_.audio().setOutput(&out_);
  ASSERT_NE(out_.room, nullptr);
  EXPECT_FLOAT_EQ(out_.room->decay, 0.9f);
}

TEST_F(RoomReverbTest, RefusesValuesNoRoomHas) {
  auto o = world_.make("bad");
  RoomReverb& r = o->add<RoomReverb>();
  EXPECT_EQ(r.check(), "");
  r.level = 1.5f;
  EXPECT_EQ(r.check(), "'level' must be in 0..1");
  // Back in range, so that the next reason can only come from the decay.
  r.level = 0.3f;
  r.decay = 0.0f;
  EXPECT_EQ(r.check(), "'decay' must be in 0.1..20");
}

}  // namespace
}  // namespace gunsim
