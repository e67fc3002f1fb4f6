/*
 * Plays clips and one-shots through an AudioSource in a stepped World and checks what reaches the
 * audio output. A recording output stands where a device would be and logs starts, places,
 * listener moves and stops, while its sounding list holds the voices started but not yet stopped.
 * Clip ends are timed by game time, so each test steps the world in fixed frames and works out the
 * exact microsecond at which a source must fall silent.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/sound.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"

namespace gunsim {
namespace {

/// Keeps what the model asked of the output, in order.
class RecordingOutput final : public AudioOutput {
 public:
  struct Start {
    std::uint64_t voice;
    std::string sound;
    float pitch;
    float volume;
    bool loop;
  };
  void start(std::uint64_t voice, const Sound& sound, float pitch, float volume,
             bool loop) override {
    starts.push_back({voice, sound.name, pitch, volume, loop});
    sounding.push_back(voice);
  }
  void place(std::uint64_t voice, const glm::vec3& position) override {
    // Where each voice was placed, and whether that came before its start.
    places.push_back({voice, position, starts.empty() || starts.back().voice != voice});
  }
  void listen(const glm::vec3& position, const glm::quat&) override { listens.push_back(position); }
  void stop(std::uint64_t voice) override {
    stops.push_back(voice);
    // Erasing by value keeps the list right whatever order the voices end in.
    std::erase(sounding, voice);
  }
  void setPaused(bool) override {}

  struct Place {
    std::uint64_t voice;
    glm::vec3 at;
    bool beforeStart;
  };
  std::vector<Start> starts;
  std::vector<Place> places;
  std::vector<glm::vec3> listens;
  std::vector<std::uint64_t> stops;
  std::vector<std::uint64_t> sounding;
};

Sound clipOf(std::string name, float length) {
  Sound s;
  s.name = std::move(name);
  s.length = length;
  return s;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  static constexpr Micros kFrame = 10'000;

  AudioSourceTest() : world_(kinds_, prefs_) {
    kinds_.add<AudioSource>();
    kinds_.add<Camera>();
    world_.log().setEcho(false);
    // Connected before the speaker is spawned, so nothing the source asks for goes unrecorded.
    world_.audio().setOutput(&out_);
    auto speaker = world_.make("speaker");
    source_ = &speaker->add<AudioSource>();
    speaker_ = &world_.spawn(std::move(speaker));
  }
  ~AudioSourceTest() override { world_.audio().setOutput(nullptr); }

  /// Runs frames until the source falls silent; the game time of the first
  /// frame that sees it silent, or -1 if it still plays after `limit`.
  Micros silentFrom(Micros limit = 5'000'000) {
    // The limit is a point in game time, not a span from the call. A step moves now() on to the
    // next frame's time, so kFrame is taken off again: a half-second clip begun at 0 is seen
    // silent by the frame at 500'000, when now() already reads 510'000.
    while (world_.now() <= limit) {
      world_.step(kFrame);
      if (!source_->isPlaying()) return world_.now() - kFrame;
    }
    return -1;
  }

  Kinds kinds_;
  MemoryPrefs prefs_;
  RecordingOutput out_;
  World world_;
  AudioSource* source_ = nullptr;
  Object* speaker_ = nullptr;
  Sound half_ = clipOf("half", 0.5f);
  Sound fifth_ = clipOf("fifth", 0.2f);
};

TEST_F(AudioSourceTest, PitchScalesHowLongTheClipSounds) {
  struct Case {
    float pitch;
    Micros endsAt;
  };
  for (const Case c :
       {Case{1.0f, 500'000}, Case{2.0f, 250'000}, Case{0.5f, 1'000'000}, Case{1.25f, 400'000}}) {
    SCOPED_TRACE(c.pitch);
    // The clock runs on between cases. The first leaves it at 510'000, so the second, at pitch 2,
    // must end at 510'000 + 250'000 = 760'000.
    const Micros began = world_.now();
    source_->clip = &half_;
    source_->pitch = c.pitch;
    source_->play();
    EXPECT_EQ(silentFrom(), began + c.endsAt);
    EXPECT_EQ(out_.starts.back().pitch, c.pitch);
    EXPECT_TRUE(out_.sounding.empty()) << "the output was told the clip ended";
  }
}

TEST_F(AudioSourceTest, AOneShotPlaysOverTheClipAndKeepsIt) {
  source_->clip = &half_;
  source_->volume = 0.8f;
  source_->play();
  source_->playOneShot(fifth_, 0.5f);

  EXPECT_EQ(source_->clip, &half_);
  ASSERT_EQ(out_.starts.size(), 2u);
  // Both sounds are alive at once, so they need separate voice numbers for one to be stopped
  // without the other.
  EXPECT_NE(out_.starts[0].voice, out_.starts[1].voice);
  EXPECT_EQ(out_.starts[1].sound, "fifth");
  // The one-shot's own volume is multiplied by the source's: 0.5 * 0.8 = 0.4.
  EXPECT_FLOAT_EQ(out_.starts[1].volume, 0.4f);
  EXPECT_FALSE(out_.starts[1].loop);
  EXPECT_TRUE(out_.stops.empty()) << "a one-shot never cuts the clip";

  // The one-shot ends first; the clip sounds on to its own end.
  while (world_.now() <= 200'000) world_.step(kFrame);
  // The loop above includes the frame at 200'000, the first one that can see the 0.2 s sound
  // ended.
  EXPECT_EQ(out_.stops, std::vector<std::uint64_t>{out_.starts[1].voice});
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(silentFrom(), 500'000);
}

TEST_F(AudioSourceTest, OneShotsAloneKeepTheSourcePlayingUntilTheLastEnds) {
  source_->playOneShot(fifth_);
  world_.step(100'000);
  source_->playOneShot(fifth_);
  // The second one-shot starts at 100'000 and lasts 0.2 s, so it outlives the first by a tenth of
  // a second.
  EXPECT_EQ(silentFrom(), 300'000);
  EXPECT_EQ(source_->clip, nullptr);
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
  source_->clip = &half_;
  source_->loop = true;
  source_->play();
  source_->playOneShot(fifth_);
  source_->playOneShot(half_);
  // One 10 ms frame is shorter than any of the three sounds, so all are still playing when stop is
  // called and three stops are expected.
  world_.step(kFrame);

  source_->stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_TRUE(out_.sounding.empty());
  EXPECT_EQ(out_.stops.size(), 3u);
  // A whole second passes, twice the clip's length, which would bring out a loop that had survived
  // the stop.
  for (int i = 0; i < 100; ++i) world_.step(kFrame);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(out_.starts.size(), 3u) << "nothing starts again by itself";
}

TEST_F(AudioSourceTest, IsPlayingHoldsAcrossFramesUntilTheFrameAfterTheEnd) {
  source_->clip = &half_;
  source_->play();
  // Frames run at 0, 10, ... 490 ms with the clip sounding; the frame at
  // 500 ms is the first to see it ended.
  for (int frame = 0; frame <= 50; ++frame) {
    // The check comes before the step, so the last pass still expects sound at 500 ms and its step
    // then runs the frame that ends it.
    EXPECT_TRUE(source_->isPlaying()) << "before the frame at " << frame * 10 << " ms";
    world_.step(kFrame);
  }
  EXPECT_FALSE(source_->isPlaying());

  source_->loop = true;
  source_->play();
  // Three seconds of frames, six times the length of the clip.
  for (int i = 0; i < 300; ++i) world_.step(kFrame);
  EXPECT_TRUE(source_->isPlaying()) << "a looping clip plays on past its length";
}

TEST_F(AudioSourceTest, PlayingAgainRestartsTheClipAndCutsTheOldVoice) {
  source_->clip = &half_;
  source_->play();
  world_.step(300'000);
  source_->play();
  ASSERT_EQ(out_.starts.size(), 2u);
  EXPECT_EQ(out_.stops, std::vector<std::uint64_t>{out_.starts[0].voice});
  // The restart begins the half second anew at 300'000; without it the source would fall silent at
  // 500'000.
  EXPECT_EQ(silentFrom(), 800'000);
}

TEST_F(AudioSourceTest, PlayWithoutAClipSoundsNothing) {
  source_->play();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_TRUE(out_.starts.empty());
}

TEST_F(AudioSourceTest, VoicesAreHeardFromTheirObjectByTheMainCamera) {
  // Moved before playing, so that the first placing can be told from one at the origin.
  speaker_->setLocalPosition({3.0f, 0.0f, 0.0f});
  source_->playOneShot(half_);
  ASSERT_EQ(out_.places.size(), 1u);
  EXPECT_TRUE(out_.places[0].beforeStart) << "a voice starts where it is";
  EXPECT_EQ(out_.places[0].at, glm::vec3(3.0f, 0.0f, 0.0f));
  world_.step(kFrame);
  EXPECT_TRUE(out_.listens.empty()) << "no main camera, no listener";

  auto eye = world_.make("eye");
  eye->setLocalPosition({0.0f, 1.0f, 2.0f});
  eye->add<Camera>().main = true;
  world_.spawn(std::move(eye));
  speaker_->setLocalPosition({4.0f, 0.0f, 0.0f});
  world_.step(kFrame);
  // Just one entry, because the frame before ran without a camera.
  ASSERT_EQ(out_.listens.size(), 1u);
  EXPECT_EQ(out_.listens[0], glm::vec3(0.0f, 1.0f, 2.0f));
  EXPECT_EQ(out_.places.back().voice, out_.starts[0].voice);
  EXPECT_EQ(out_.places.back().at, glm::vec3(4.0f, 0.0f, 0.0f)) << "it follows its object";

  while (source_->isPlaying()) world_.step(kFrame);
  // Counted once the voice has ended, so that the next frame would show up as one placing too
  // many.
  const std::size_t placed = out_.places.size();
  world_.step(kFrame);
  EXPECT_EQ(out_.places.size(), placed) << "a silent source is not placed";
  // The half second takes about fifty frames of 10 ms, and the camera was there for all but the
  // first, so forty leaves some room.
  EXPECT_GT(out_.listens.size(), 40u) << "the listener is moved every frame";
}

TEST_F(AudioSourceTest, DestroyingTheObjectSilencesItsVoices) {
  source_->clip = &half_;
  source_->loop = true;
  source_->play();
  source_->playOneShot(fifth_);
  world_.destroy(*speaker_);
  // The clip loops and the one-shot needs 200 ms, so within this 10 ms frame only the destruction
  // can silence them.
  world_.step(kFrame);
  EXPECT_TRUE(out_.sounding.empty());
}

}  // namespace
}  // namespace gunsim
