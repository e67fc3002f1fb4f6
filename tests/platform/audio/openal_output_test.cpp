#include "platform/audio/openal_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/audio/sound.h"
#include "platform/core/log.h"

namespace gunsim {
namespace {

Sound toneOf(const char* name, float length) {
  Sound s;
  s.name = name;
  s.length = length;
  s.samples.assign(std::size_t(length * float(s.sampleRate)), 0);
  for (std::size_t i = 0; i < s.samples.size(); ++i) s.samples[i] = (i / 50) % 2 ? 8000 : -8000;
  return s;
}

/// The OpenAL path on OpenAL Soft's "No Output" device, which mixes without a
/// sound card.
class OpenAlOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 1);
    out_ = OpenAlOutput::open();
    if (out_ == nullptr) GTEST_SKIP() << "OpenAL cannot open even its null device here";
  }

  std::unique_ptr<OpenAlOutput> out_;
  Sound shot_ = toneOf("shot", 0.5f);
  Sound click_ = toneOf("click", 0.05f);
};

TEST_F(OpenAlOutputTest, PlaysPausesResumesAndStopsVoicesWithoutError) {
  out_->start(1, shot_, 1.5f, 0.5f, true);
  auto v = out_->voice(1);
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE(v->sounding);
  EXPECT_TRUE(v->looping);
  EXPECT_FLOAT_EQ(v->pitch, 1.5f);
  EXPECT_FLOAT_EQ(v->gain, 0.5f);

  out_->setPaused(true);
  EXPECT_TRUE(out_->voice(1)->paused);
  EXPECT_FALSE(out_->voice(1)->sounding);
  out_->start(2, click_, 1.0f, 1.0f, false);
  EXPECT_FALSE(out_->voice(2)->sounding) << "a voice started while paused waits";

  out_->setPaused(false);
  EXPECT_TRUE(out_->voice(1)->sounding);
  EXPECT_TRUE(out_->voice(2)->sounding);
  EXPECT_FALSE(out_->voice(2)->looping);

  out_->stop(1);
  EXPECT_FALSE(out_->voice(1).has_value());
  EXPECT_TRUE(out_->voice(2).has_value()) << "stopping one voice leaves the others";
  out_->stop(2);
  out_->stop(99);
  EXPECT_EQ(out_->errors(), 0);
}

TEST_F(OpenAlOutputTest, TheDevicePausesAsAWholeAndItsVoicesGoOnAfter) {
  out_->start(1, shot_, 1.0f, 1.0f, true);
  EXPECT_TRUE(out_->pauseDevice(true)) << "OpenAL Soft's devices can pause";
  EXPECT_TRUE(out_->pauseDevice(true)) << "twice is once";
  out_->start(2, click_, 1.0f, 1.0f, false);
  EXPECT_FALSE(out_->pauseDevice(false));
  EXPECT_FALSE(out_->devicePaused());
  EXPECT_TRUE(out_->voice(1)->sounding);
  EXPECT_TRUE(out_->voice(2)->sounding) << "a voice started on a paused device plays on resume";
  EXPECT_EQ(out_->errors(), 0);
}

TEST_F(OpenAlOutputTest, MakesOneBufferPerSound) {
  out_->prepare(shot_);
  for (std::uint64_t v = 1; v <= 3; ++v) out_->start(v, shot_, 1.0f, 1.0f, false);
  out_->start(4, click_, 1.0f, 1.0f, false);
  EXPECT_EQ(out_->buffers(), 2u);
  EXPECT_EQ(out_->errors(), 0);
}

TEST_F(OpenAlOutputTest, AVoiceBeyondThePoolTakesTheOldestVoicesSource) {
  const std::uint64_t count = OpenAlOutput::kVoices + 1;
  for (std::uint64_t v = 1; v <= count; ++v) out_->start(v, shot_, 1.0f, 1.0f, true);
  EXPECT_FALSE(out_->voice(1).has_value());
  EXPECT_TRUE(out_->voice(2)->sounding);
  EXPECT_TRUE(out_->voice(count)->sounding);
  EXPECT_EQ(out_->errors(), 0);
}

TEST_F(OpenAlOutputTest, VoicesWithNothingToHearAreNotPlayed) {
  Sound empty;
  empty.name = "empty";
  out_->start(1, shot_, 0.0f, 1.0f, false);
  out_->start(2, empty, 1.0f, 1.0f, false);
  out_->start(3, shot_, 1.0f, -2.0f, false);
  EXPECT_FALSE(out_->voice(1).has_value());
  EXPECT_FALSE(out_->voice(2).has_value());
  EXPECT_FLOAT_EQ(out_->voice(3)->gain, 0.0f);
  EXPECT_EQ(out_->errors(), 0);
}

TEST_F(OpenAlOutputTest, TheGameOutputIsOpenAlWhereADeviceOpens) {
  out_.reset();
  Log log;
  log.setEcho(false);
  auto out = openAudioOutput(log);
  EXPECT_NE(dynamic_cast<OpenAlOutput*>(out.get()), nullptr);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace gunsim
