/*
 * Exercises the OpenAL output in two ways. One fixture opens the silent null device and checks the
 * bookkeeping of voices: states, shared buffers, source reuse, pausing and placing. The other
 * opens a loopback device, pulls rendered samples by hand and measures them for balance, fading
 * and room sound. Both skip their tests when OpenAL cannot give them the device, and most tests
 * end by checking that OpenAL reported no errors.
 */
#include "platform/audio/openal_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/room.h"
#include "platform/audio/sound.h"
#include "platform/core/log.h"

namespace gunsim {
namespace {

Sound toneOf(const char* name, float length) {
  Sound s;
  s.name = name;
  s.length = length;
  s.samples.assign(std::size_t(length * float(s.sampleRate)), 0);
  // A square wave that flips every 50 samples, giving a period of 100; no sample is left at zero.
  for (std::size_t i = 0; i < s.samples.size(); ++i) s.samples[i] = (i / 50) % 2 ? 8000 : -8000;
  return s;
}

/// The OpenAL path on OpenAL Soft's "No Output" device, which mixes without a
/// sound card.
class OpenAlOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before the device is opened, as OpenAL Soft reads it when it starts up. The
    // last argument replaces a value already in the environment.
    setenv("ALSOFT_DRIVERS", "null", 1);
    out_ = OpenAlOutput::open();
    // A skip in SetUp also keeps the test body from running, so the bodies can use out_ without a
    // null check.
    if (out_ == nullptr) GTEST_SKIP() << "OpenAL cannot open even its null device here";
  }

  std::unique_ptr<OpenAlOutput> out_;
  Sound shot_ = toneOf("shot", 0.5f);
  Sound click_ = toneOf("click", 0.05f);
};

TEST_F(OpenAlOutputTest, PlaysPausesResumesAndStopsVoicesWithoutError) {
  // Looping, so that the voice cannot run out by itself between the checks.
  out_->start(1, shot_, 1.5f, 0.5f, true);
  auto v = out_->voice(1);
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE(v->sounding);
  EXPECT_TRUE(v->looping);
  EXPECT_FLOAT_EQ(v->pitch, 1.5f);
  EXPECT_FLOAT_EQ(v->gain, 0.5f);

  out_->setPaused(true);
  EXPECT_TRUE(out_->voice(1)->paused);
  // A paused voice still exists, but it does not count as sounding.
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
  // No voice has this number; stopping it must pass quietly, which the error count below confirms.
  out_->stop(99);
  EXPECT_EQ(out_->errors(), 0);
}

TEST_F(OpenAlOutputTest, TheDevicePausesAsAWholeAndItsVoicesGoOnAfter) {
  out_->start(1, shot_, 1.0f, 1.0f, true);
  EXPECT_TRUE(out_->pauseDevice(true)) << "OpenAL Soft's devices can pause";
  // The result is whether the device is now paused, not whether this call changed anything, so a
  // repeat gives true again.
  EXPECT_TRUE(out_->pauseDevice(true)) << "twice is once";
  out_->start(2, click_, 1.0f, 1.0f, false);
  // False here means the device is running again, not that the call failed.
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
  // One buffer for shot_, shared by prepare and three voices, and one for click_.
  EXPECT_EQ(out_->buffers(), 2u);
  EXPECT_EQ(out_->errors(), 0);
}

TEST_F(OpenAlOutputTest, AVoiceBeyondThePoolTakesTheOldestVoicesSource) {
  // One more than there are sources. All the voices loop, so none frees its source by ending, and
  // the last start has to take voice 1's.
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
  // A negative volume is raised to 0 and the voice still starts, unlike a zero pitch or a sound
  // with no samples, which start none.
  out_->start(3, shot_, 1.0f, -2.0f, false);
  EXPECT_FALSE(out_->voice(1).has_value());
  EXPECT_FALSE(out_->voice(2).has_value());
  EXPECT_FLOAT_EQ(out_->voice(3)->gain, 0.0f);
  EXPECT_EQ(out_->errors(), 0);
}

TEST_F(OpenAlOutputTest, PlacedSoundsAreHeardFromWhereTheyPlayTheInterfaceFromNowhere) {
  Sound ui = toneOf("ui", 0.5f);
  ui.placed = false;
  // The position comes before the voice exists, so the output has to remember it until start.
  out_->place(1, {3.0f, 1.0f, -2.0f});
  out_->start(1, shot_, 1.0f, 1.0f, false);
  out_->place(2, {3.0f, 1.0f, -2.0f});
  out_->start(2, ui, 1.0f, 1.0f, false);
  EXPECT_TRUE(out_->voice(1)->placed);
  EXPECT_EQ(out_->voice(1)->position, glm::vec3(3.0f, 1.0f, -2.0f)) << "placed before it starts";
  EXPECT_FALSE(out_->voice(2)->placed);
  // The position given for voice 2 is ignored, because its sound is marked as not placed.
  EXPECT_EQ(out_->voice(2)->position, glm::vec3(0.0f));
  out_->place(1, {-1.0f, 0.0f, 0.0f});
  EXPECT_EQ(out_->voice(1)->position, glm::vec3(-1.0f, 0.0f, 0.0f)) << "moved while it sounds";
  EXPECT_EQ(out_->errors(), 0);
}

/// The mix itself, rendered on a loopback device: what a player would hear.
class OpenAlMixTest : public ::testing::Test {
 protected:
  static constexpr int kRate = 44'100;

  void SetUp() override {
    out_ = OpenAlOutput::openLoopback(kRate);
    if (out_ == nullptr) GTEST_SKIP() << "OpenAL has no loopback device here";
    // The identity rotation faces down negative z with positive x to the right, which the
    // positions in the tests rely on.
    out_->listen(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }

  /// A steady sine at half scale, `seconds` long.
  static Sound sine(float hz, float seconds) {
    Sound s;
    s.name = "sine";
    s.length = seconds;
    s.samples.resize(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
      // 16'000 of a possible 32'767 is just under half scale, which leaves headroom in the mix.
      s.samples[i] = std::int16_t(16'000.0 * std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    }
    return s;
  }

  /// The next `frames` of the mix, left and right interleaved, in mixes of 256.
  std::vector<float> mix(std::size_t frames) {
    std::vector<float> out(frames * 2);
    // The last block may be shorter: 600 frames are rendered as 256, 256 and 88. Offsets and sizes
    // are doubled because each frame holds two floats.
    for (std::size_t at = 0; at < frames; at += 256) {
      out_->render(
          std::span<float>(out).subspan(at * 2, std::min<std::size_t>(256, frames - at) * 2));
    }
    return out;
  }

  /// Root mean square of one channel (0 left, 1 right) from frame `from` on.
  static double rms(const std::vector<float>& stereo, int channel, std::size_t from = 0) {
    double sum = 0.0;
    std::size_t n = 0;
    // Left samples sit at even indices and right ones at odd, so channel 1 from frame 1'024 starts
    // at index 2'049. If nothing lies past the start, the result is 0 instead of a division by
    // zero.
    for (std::size_t i = from * 2 + channel; i < stereo.size(); i += 2, ++n) {
      sum += double(stereo[i]) * stereo[i];
    }
    return n == 0 ? 0.0 : std::sqrt(sum / double(n));
  }

  // The floor keeps the logarithm off zero, so complete silence reads as -180 dB.
  static double decibels(double ratio) { return 20.0 * std::log10(std::max(ratio, 1e-9)); }

  std::unique_ptr<OpenAlOutput> out_;
  Sound tone_ = sine(440.0f, 1.0f);
};

TEST_F(OpenAlMixTest, AVoiceIsHeardOnTheSideItPlaysOnAsTheListenerFaces) {
  const glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
  // Half a turn about the vertical axis, which swaps left and right for the listener.
  const glm::quat turnedAround = glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(0, 1, 0));
  struct Case {
    const char* where;
    glm::vec3 at;
    glm::quat listener;
    bool placed;
    double rightOverLeft;  ///< dB, at least (or at most, when negative)
  };
  const Case cases[] = {
      {"to the right", {1.5f, 0.0f, 0.0f}, facing, true, 6.0},
      {"to the left", {-1.5f, 0.0f, 0.0f}, facing, true, -6.0},
      {"ahead", {0.0f, 0.0f, -1.5f}, facing, true, 0.0},
      {"to the right, the listener turned round", {1.5f, 0.0f, 0.0f}, turnedAround, true, -6.0},
      {"the interface, to the right", {1.5f, 0.0f, 0.0f}, facing, false, 0.0},
  };
  std::uint64_t voice = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    out_->listen(glm::vec3(0.0f), c.listener);
    Sound tone = tone_;
    tone.placed = c.placed;
    // A fresh number for each case, placed before it starts so that it is heard from the right
    // side from its first sample.
    out_->place(++voice, c.at);
    out_->start(voice, tone, 1.0f, 1.0f, false);
    const auto heard = mix(4'096);
    out_->stop(voice);
    (void)mix(8'192);  // the fade and the hold run out
    // The first 1'024 frames are left out, so the start of the voice does not sway the balance. A
    // result of 6 dB means the right channel is about twice as strong as the left.
    const double balance = decibels(rms(heard, 1, 1'024) / rms(heard, 0, 1'024));
    if (c.rightOverLeft > 0.0) {
      EXPECT_GT(balance, c.rightOverLeft);
    } else if (c.rightOverLeft < 0.0) {
      EXPECT_LT(balance, c.rightOverLeft);
    } else {
      EXPECT_NEAR(balance, 0.0, 0.5);
    }
  }
  EXPECT_EQ(out_->errors(), 0);
}

TEST_F(OpenAlMixTest, AStoppedVoiceFadesOutInAFewMillisecondsWithoutAClick) {
  out_->start(1, tone_, 1.0f, 1.0f, true);
  const auto before = mix(2'048);
  out_->stop(1);
  EXPECT_FALSE(out_->voice(1).has_value()) << "the model's voice is over at once";
  const auto after = mix(2'048);

  // The largest change between neighbouring left samples. A click is a sudden jump, so it would
  // stand out against the steps of the plain sine.
  auto biggestStep = [](const std::vector<float>& v, std::size_t from, std::size_t to) {
    float step = 0.0f;
    for (std::size_t i = from * 2 + 2; i < to * 2; i += 2) {
      step = std::max(step, std::abs(v[i] - v[i - 2]));
    }
    return step;
  };
  // Taken from the second half only, once the voice has settled after its start.
  const float steady = biggestStep(before, 1'024, 2'048);
  EXPECT_LE(biggestStep(after, 0, 2'048), steady * 1.01f) << "no jump where it stops";
  // Compares across the seam: the last left sample before the stop is second from the end, with
  // the right one after it.
  EXPECT_LE(std::abs(after[0] - before[before.size() - 2]), steady * 1.01f);
  const double level = rms(before, 0, 1'024);
  // Still there a millisecond in, gone after ten.
  std::vector<float> firstMilli(after.begin(), after.begin() + 2 * 44);
  // A source cut off at once would leave this first millisecond, 44 frames, almost silent.
  EXPECT_GT(rms(firstMilli, 0), 0.5 * level);
  // Frame 441 is 10 ms after the stop at this rate.
  EXPECT_LT(rms(after, 0, 441), 1e-4);

  EXPECT_EQ(out_->fading(), 1u) << "the source is kept while it fades";
  (void)mix(std::size_t(OpenAlOutput::kFadeHold * kRate) + 256);
  // By now the hold and one more block of 256 frames have been rendered since the stop.
  out_->listen(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(out_->fading(), 0u) << "and given back once the fade is over";
  EXPECT_EQ(out_->errors(), 0);
}

TEST_F(OpenAlMixTest, PlacedSoundsRingOnInTheRoomTheInterfaceStaysDry) {
  if (!out_->hasRoomEffects()) GTEST_SKIP() << "this OpenAL has no effects extension";
  const Room hall{1.2f, 0.6f, 0.5f, 0.01f, 0.7f};
  // 0.03 s at 44'100 Hz is 1'323 samples.
  Sound burst = sine(900.0f, 0.03f);
  Sound uiBurst = burst;
  uiBurst.placed = false;
  struct Case {
    const char* what;
    const Room* room;
    const Sound* sound;
    bool rings;
  };
  const Case cases[] = {{"a shot in the hall", &hall, &burst, true},
                        {"a shot with no room", nullptr, &burst, false},
                        {"the interface in the hall", &hall, &uiBurst, false}};
  std::uint64_t voice = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    out_->setRoom(c.room);
    out_->place(++voice, {0.0f, 0.0f, -1.0f});
    out_->start(voice, *c.sound, 1.0f, 1.0f, false);
    const auto heard = mix(kRate / 2);
    // The first 1'200 frames, about 27 ms, lie wholly within the burst and give the level the tail
    // is compared with.
    const double dry = rms(std::vector<float>(heard.begin(), heard.begin() + 2 * 1'200), 0);
    // From 60 ms on the burst is long over: what is left is the room.
    const double tail = rms(heard, 0, 2'646);
    if (c.rings) {
      // The tail must keep over a hundredth of the burst's amplitude to count as ringing; the dry
      // cases must stay under a ten-thousandth.
      EXPECT_GT(decibels(tail / dry), -40.0);
    } else {
      EXPECT_LT(decibels(tail / dry), -80.0);
    }
    (void)mix(kRate * 2);  // the room falls silent before the next case
  }
  EXPECT_EQ(out_->errors(), 0);
}

TEST_F(OpenAlOutputTest, TheGameOutputIsOpenAlWhereADeviceOpens) {
  // Closes the fixture's device before the game's own way of opening one is tried; the driver
  // setting from SetUp stays in force.
  out_.reset();
  Log log;
  log.setEcho(false);
  auto out = openAudioOutput(log);
  // The cast gives null for any other kind of output, so a silent fallback would fail here.
  EXPECT_NE(dynamic_cast<OpenAlOutput*>(out.get()), nullptr);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace gunsim
