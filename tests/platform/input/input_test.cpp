/*
 * Checks how Input turns events into state that holds for one frame. Events are only gathered as
 * they come in; snapshot() makes a frame of them, and the queries answer for that frame, so a test
 * calls it between an event and the question about it.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

namespace gunsim {
namespace {

TEST(InputTest, ATapIsHeldForOneFrameAndReleasedTheNext) {
  Input in;
  in.pointerDown({10, 20});
  in.snapshot();
  EXPECT_TRUE(in.fireDown());
  EXPECT_TRUE(in.fireInput());
  EXPECT_TRUE(in.named("Fire1"));
  EXPECT_EQ(in.pointer(), glm::vec2(10, 20));
  in.pointerUp();
  in.snapshot();
  EXPECT_TRUE(in.fireUp());
  EXPECT_FALSE(in.fireHeld());
  in.snapshot();
  EXPECT_FALSE(in.fireUp());
}

TEST(InputTest, APressAndReleaseBeforeOneSnapshotStillCountsAsOneFrameHeld) {
  Input in;
  in.pointerDown({1, 1});
  // Both events fall into one frame, yet the first snapshot must show the press and the second the
  // release, so a quick tap is not lost.
  in.pointerUp();
  in.snapshot();
  EXPECT_TRUE(in.fireDown());
  in.snapshot();
  EXPECT_TRUE(in.fireUp());
}

TEST(InputTest, KeysGoDownOnceWhileHeld) {
  Input in;
  in.keyDown("K");
  in.snapshot();
  EXPECT_TRUE(in.keyPressed("K"));
  in.snapshot();
  EXPECT_FALSE(in.keyPressed("K"));
  EXPECT_TRUE(in.keyHeld("K"));
  in.keyUp("K");
  in.snapshot();
  EXPECT_FALSE(in.keyHeld("K"));
}

TEST(InputTest, TheFireAxisCountsAsFireAboveATenth) {
  Input in;
  // The limit itself does not count: 0.1 is no fire and 0.11 is. The axis shows in fireInput() but
  // leaves fireHeld() false.
  in.setFireAxis(0.1f);
  in.snapshot();
  EXPECT_FALSE(in.fireInput());
  in.setFireAxis(0.11f);
  in.snapshot();
  EXPECT_TRUE(in.fireInput());
  EXPECT_FALSE(in.fireHeld());
}

TEST(InputTest, NamedInputsAreHeldUntilReleased) {
  Input in;
  in.setNamed("Aim", true);
  in.snapshot();
  EXPECT_TRUE(in.namedPressed("Aim"));
  in.snapshot();
  EXPECT_TRUE(in.named("Aim"));
  EXPECT_FALSE(in.namedPressed("Aim"));
  in.setNamed("Aim", false);
  in.snapshot();
  EXPECT_FALSE(in.named("Aim"));
}

}  // namespace
}  // namespace gunsim
