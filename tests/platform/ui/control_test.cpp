#include "platform/ui/control.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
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

  void tapAt(glm::vec2 p) {
    world.input().pointerDown(p);
    world.step();
    world.input().pointerUp();
    world.step();
  }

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
  control->component = "Camera";
  EXPECT_NE(control->check().find("has no Camera"), std::string::npos);
}

TEST_F(ControlTest, TheLayoutScalesWithTheScreenHeight) {
  world.setScreenSize({2560, 1440});
  ScreenRect r = control->rect(world.screenSize());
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

}  // namespace
}  // namespace gunsim
