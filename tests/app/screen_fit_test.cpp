/*
 * Starts a headless Game for three scenes at five window sizes, runs three frames and checks the
 * rectangles of the active texts and controls against the screen the world reports. The games
 * share one data folder, emptied before each of them so that nothing saved by one reaches the
 * next.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/game.h"
#include "app/options.h"
#include "platform/core/world.h"
#include "platform/ui/control.h"
#include "platform/ui/text.h"

namespace gunsim {
namespace {

namespace fs = std::filesystem;

// Every text and control of the shipped screens lies on the screen at every
// window shape a player may have, from a small phone to a portrait window.
TEST(ScreenFit, NoTextOrControlOfAScreenFallsOffItAtAnySize) {
  // The process id keeps two test runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("screen_fit_" + std::to_string(::getpid()));
  const glm::vec2 windows[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {720, 1280}, {640, 360}};
  for (const char* scene : {"MainMenu", "gunselection", "GamePlay"}) {
    for (const glm::vec2 window : windows) {
      fs::remove_all(dir);
      Options options;
      options.headless = true;
      options.dataDir = dir;
      options.scene = scene;
      options.size = window;
      Game game(options);
      World& world = game.world();
      world.log().setEcho(false);
      for (int i = 0; i < 3; ++i) world.step();
      // Rectangles are held against this and not the window, whose shape may differ: a 720x1280
      // window must still give a screen at least as wide as it is high.
      const glm::vec2 screen = world.screenSize();
      EXPECT_GE(screen.x, screen.y) << "the game is landscape";
      const std::string where = std::string(scene) + " at " + std::to_string(int(window.x)) + "x" +
                                std::to_string(int(window.y));
      world.forEachObject([&](Object& o) {
        if (!o.activeInScene()) return;
        // An object may have both, one or neither. The casts give the two pointers one type, as
        // the braced list needs.
        for (const Widget* w : {static_cast<const Widget*>(o.get<Text>()),
                                static_cast<const Widget*>(o.get<Control>())}) {
          if (w == nullptr) continue;
          const ScreenRect r = w->rect(screen);
          // Half a pixel of slack absorbs rounding: on a screen 1280 wide a right edge at 1280.5
          // still passes.
          EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= screen.x + 0.5f &&
                      r.max.y <= screen.y + 0.5f)
              << o.path() << " in " << where;
        }
      });
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace gunsim
