/*
 * Drives a Control bound to an operation of a Probe on another object, and also covers the fill
 * limits of an Image and the interface's click sound. The ControlTest fixture builds target and
 * button afresh for each test, which then sends pointer events or alters the binding. The world is
 * stepped after pointer events, before their outcome is read. ClickSoundTest stands on the same
 * fixture, so one tap can be seen both to sound and to reach the probe.
 */
#include "platform/ui/control.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound.h"
#include "platform/core/world.h"
#include "platform/ui/click_sound.h"
#include "platform/ui/image.h"
#include "tests/platform/core/probe.h"

namespace gunsim {
namespace {

using testing::Probe;

class ControlTest : public ::testing::Test {
 protected:
  ControlTest() : world(kinds, prefs) {
    world.log().setEcho(false);
    auto target = world.make("controller");
    // The pointer is taken before the object is moved into the world; the move hands over
    // ownership and leaves the component where it is.
    probe = &target->add<Probe>();
    Object& t = world.spawn(std::move(target));
    auto button = world.make("Next");
    control = &button->add<Control>();
    control->target = &t;
    control->component = "Probe";
    control->operation = "count";
    control->argument = "int";
    control->intArgument = 3;
    control->anchor = {0.5f, 0.5f};
    control->size = {200, 100};
    world.spawn(std::move(button));
    world.step();
  }

  // Press and release get a step each, so the control sees the press in one frame and the release
  // in a later one.
  void tapAt(glm::vec2 p) {
    world.input().pointerDown(p);
    world.step();
    world.input().pointerUp();
    world.step();
  }

  // The world is built from kinds and prefs, so they must be declared before it; they are then
  // also destroyed after it.
  Kinds kinds;
  MemoryPrefs prefs;
  World world;
  Probe* probe = nullptr;
  Control* control = nullptr;
};

TEST_F(ControlTest, ATapOnTheControlCallsItsOperationWithItsArgument) {
  tapAt({640, 360});
  EXPECT_EQ(probe->counted, 3);
  tapAt({10, 10});
  EXPECT_EQ(probe->counted, 3);
}

TEST_F(ControlTest, APressThatLeavesTheControlBeforeReleaseDoesNothing) {
  world.input().pointerDown({640, 360});
  world.step();
  EXPECT_TRUE(control->pressed());
  // The control covers 540 to 740 by 310 to 410, so 10, 10 is well outside. Move and release share
  // one step, and the tap must still be dropped.
  world.input().pointerMove({10, 10});
  world.input().pointerUp();
  world.step();
  EXPECT_EQ(probe->counted, 0);
  EXPECT_FALSE(control->pressed());
}

TEST_F(ControlTest, CheckNamesWhatABindingLacks) {
  EXPECT_EQ(control->check(), "");
  control->operation = "ping";
  EXPECT_NE(control->check().find("different argument"), std::string::npos);
  control->operation = "missing";
  EXPECT_NE(control->check().find("no operation 'missing'"), std::string::npos);
  // The operation is still 'missing' from the step before, yet the message has to name the absent
  // component.
  control->component = "Camera";
  EXPECT_NE(control->check().find("has no Camera"), std::string::npos);
}

TEST_F(ControlTest, TheLayoutScalesWithTheScreenHeight) {
  world.setScreenSize({2560, 1440});
  ScreenRect r = control->rect(world.screenSize());
  // 1440 is twice the layout height of 720, so 200 by 100 becomes 400 by 200 around the centre
  // 1280, 720.
  EXPECT_EQ(r.min, glm::vec2(1080, 620));
  EXPECT_EQ(r.max, glm::vec2(1480, 820));
}

TEST(ImageTest, TheFillFractionStaysWithinZeroAndOne) {
  Image image;
  image.setFillAmount(1.7f);
  EXPECT_EQ(image.fillAmount(), 1.0f);
  image.setFillAmount(-0.2f);
  EXPECT_EQ(image.fillAmount(), 0.0f);
  image.setFillAmount(0.25f);
  EXPECT_EQ(image.fillAmount(), 0.25f);
}

// The interface's click, on a source kept across loads, as level data places it.
class ClickSoundTest : public ControlTest {
 protected:
  // The sound is set before the object is spawned, and the step lets the new component act before
  // the test looks.
  ClickSound& addClick(const std::string& name) {
    auto o = world.make(name);
    o->add<AudioSource>();
    ClickSound& c = o->add<ClickSound>();
    c.sound = &tick;
    world.spawn(std::move(o));
    world.step();
    return c;
  }
  // 0.04 s at 44100 samples a second is 1764 samples, so length and data agree.
  Sound tick{"ui_click", 0.04f, 44'100, std::vector<std::int16_t>(1764, 0)};
};

TEST_F(ClickSoundTest, AClickTicksThroughTheKeptSourceAndASecondOneLeaves) {
  ClickSound& click = addClick("Interface Sound");
  EXPECT_TRUE(click.object().survivesLoads());
  auto& source = *click.object().get<AudioSource>();
  EXPECT_FALSE(source.isPlaying());
  tapAt({640, 360});
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(probe->counted, 3);

  // The next scene brings its own: the one kept from before stays the only one.
  addClick("Interface Sound 2");
  EXPECT_EQ(world.findPath("Interface Sound 2"), nullptr);
  EXPECT_NE(world.findPath("Interface Sound"), nullptr);
}

TEST_F(ClickSoundTest, WithoutASourceBesideItTheLevelIsRefused) {
  auto o = world.make("lone");
  ClickSound& c = o->add<ClickSound>();
  // The object is never spawned: check() is asked directly, first with nothing set, then with a
  // sound but still no source.
  EXPECT_NE(c.check().find("'sound' is required"), std::string::npos);
  c.sound = &tick;
  EXPECT_NE(c.check().find("AudioSource"), std::string::npos);
}

}  // namespace
}  // namespace gunsim
