// The window's answers to what a phone's system tells the game, driven by
// SDL events pushed from inside the window's own loop, on SDL's offscreen
// video driver (no display needed) and OpenAL Soft's null device.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include "app/window_runner.h"
#include "flow/names.h"
#include "platform/core/world.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/render/gl_context.h"
#include "tests/platform/render/driver_allocations.h"
#include "tests/test_folder.h"

namespace gunsim {
namespace {

namespace fs = std::filesystem;

// The event is zeroed first, so fields a handler might read hold no leftovers. It waits in SDL's
// queue until the loop next takes events, so a push from inside a pass is not answered on the
// spot.
void push(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode key) {
  // A press is two events, down and then up, and each carries a state that agrees with its type,
  // as a real keyboard would send.
  for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
}

// Sets an environment variable for one test and puts it back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because the pointer getenv returns may stop being
    // valid once setenv changes the same variable.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // An empty optional means the variable did not exist before, which is not the same as existing
    // with an empty value, so it is removed instead of being set to "".
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Borrowed, not copied: the name must outlive this object, as the string literals used below do.
  const char* name_;
  std::optional<std::string> old_;
};

class WindowEventsTest : public ::testing::Test {
 protected:
  /// Passes of the loop after which a test gives up and closes the window.
  static constexpr int kGiveUp = 400;

  WindowEventsTest() : data(testing::freshTestFolder("gunsim_window_events_")) {
    options.size = {320, 180};
    options.samples = 0;
    options.dataDir = data;
  }
  ~WindowEventsTest() override { fs::remove_all(data); }

  // Skipping here keeps the test body from running on a machine that cannot draw. The fixture's
  // members are already built by now, so the offscreen driver is chosen before the context is
  // tried.
  void SetUp() override {
    std::string error;
    if (GlContext::createOffscreen({16, 16}, error) == nullptr) {
      GTEST_SKIP() << "no OpenGL ES 3.0 here: " << error;
    }
  }

  /// Runs the window; `at` runs at the head of pass `n` of its loop (from 1)
  /// with the World. The number of passes the run took.
  int play(const std::map<int, std::function<void(World&)>>& at) {
    // The count goes up before the lookup, so the first pass is 1. A run that does not end by
    // itself gets a quit event in pass 400, and the pass count then shows it. The runner and its
    // World are gone when this returns, so tests copy what they want to check into locals.
    int pass = 0;
    WindowRunner runner(options, [&](World& world) {
      ++pass;
      if (auto found = at.find(pass); found != at.end()) found->second(world);
      if (pass == kGiveUp) push(SDL_QUIT);
    });
    exit = runner.run();
    return pass;
  }

  // SQLite keeps its write-ahead log beside the database under the same name plus "-wal". The
  // error_code form does not throw for a missing file, so a log that was removed and one that was
  // emptied both count as 0.
  std::uintmax_t walSize() const {
    std::error_code ec;
    const auto size = fs::file_size(data / (std::string(SqlitePrefs::kFileName) + "-wal"), ec);
    return ec ? 0 : size;
  }

  testing::DriverAllocations driver;
  ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv sound{"ALSOFT_DRIVERS", "null"};
  fs::path data;
  Options options;
  // Starts as a failure value, so a check for `done` passes only if a run really returned it.
  ExitCode exit = ExitCode::badUsage;
};

TEST_F(WindowEventsTest, TheBackgroundPausesAndSavesTheForegroundResumesAndTheEndSavesAndQuits) {
  options.scene = std::string(kMainMenuScene);
  // These start at values that fail their own checks: 0 is not above 0, and 1 is not 0. Likewise
  // leftAt and awayLast start apart, so an action that did not run cannot pass as a clock standing
  // still.
  std::uintmax_t walWritten = 0, walAway = 1;
  Micros leftAt = -1, awayLast = -2, backLater = -1;
  bool deviceQuiet = false, lowMemoryHeard = false;
  const int passes = play({
      {3,
       [&](World& w) {
         w.prefs().setInt("probe", 7);
         walWritten = walSize();
       }},
      {4,
       [&](World& w) {
         // The time is read before the events are pushed and compared with the one read in pass 7.
         // Equal values mean the clock gained nothing in the rest of this pass or in the ones
         // between.
         leftAt = w.now();
         push(SDL_APP_WILLENTERBACKGROUND);
         push(SDL_APP_DIDENTERBACKGROUND);
       }},
      {5, [&](World&) { walAway = walSize(); }},
      {7,
       [&](World& w) {
         // Read before the foreground events go out, so this is still a background time.
         awayLast = w.now();
         deviceQuiet = w.log().contains("in the background, paused and saved; the sound device");
         push(SDL_APP_LOWMEMORY);
         push(SDL_APP_WILLENTERFOREGROUND);
         push(SDL_APP_DIDENTERFOREGROUND);
       }},
      {10,
       [&](World& w) {
         backLater = w.now();
         lowMemoryHeard = w.log().contains("window: the system is low on memory");
         // Written in the same pass as the terminating event, after the background save, so only
         // the save at the end can account for the 8 found on disk.
         w.prefs().setInt("probe", 8);
         push(SDL_APP_TERMINATING);
       }},
  });
  EXPECT_EQ(exit, ExitCode::done);
  EXPECT_EQ(passes, 10) << "the end quits in the pass it comes";
  EXPECT_GT(walWritten, 0u) << "a write goes to the journal first";
  EXPECT_EQ(walAway, 0u) << "in the background the journal is folded into the file";
  EXPECT_EQ(awayLast, leftAt) << "the game clock stands in the background";
  EXPECT_GT(backLater, awayLast) << "and goes on in the foreground";
  EXPECT_TRUE(deviceQuiet) << "the null device can pause";
  EXPECT_TRUE(lowMemoryHeard);

  // A second store opened on the same folder, after the run's own World is gone, reads what
  // reached the disk and not what was held in memory.
  Log log;
  log.setEcho(false);
  SqlitePrefs store(data, log);
  EXPECT_EQ(store.getInt("probe"), 8) << "what was written before the end is kept";
}

TEST_F(WindowEventsTest, ALostGraphicsContextHasEverythingDrawnAgain) {
  options.scene = std::string(kMainMenuScene);
  options.screenshot = data / "after.png";
  bool rebuilt = false;
  // The loss comes in pass 3 and the quit in pass 6, which leaves passes in between for drawing
  // with what was rebuilt. The screenshot therefore shows a frame from after the loss.
  play({{3, [&](World&) { push(SDL_RENDER_DEVICE_RESET); }},
        {6, [&](World& w) {
           rebuilt = w.log().contains("window: the graphics context was lost");
           push(SDL_QUIT);
         }}});
  EXPECT_EQ(exit, ExitCode::done);
  EXPECT_TRUE(rebuilt);
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(options.screenshot.c_str(), &w, &h, &n, 1);
  ASSERT_NE(pixels, nullptr) << "the last frame was drawn and saved";
  // The menu's picture and text, not an empty clear: many shades of grey.
  bool seen[256] = {};
  int shades = 0;
  // std::exchange marks a grey value as seen and returns whether it was seen before, so each value
  // counts once: pixels 0, 0, 255 give 2 shades. One channel was asked for, so there are w * h
  // bytes.
  for (int i = 0; i < w * h; ++i) shades += !std::exchange(seen[pixels[i]], true);
  stbi_image_free(pixels);
  EXPECT_GT(shades, 20);
}

TEST_F(WindowEventsTest, ThePhonesBackButtonGoesBackAndLeavesFromTheMainMenu) {
  options.scene = std::string(kGunSelectionScene);
  std::string afterFirst;
  // The two presses are three passes apart so that the scene change asked for by the first is over
  // before the second. The scene name is read just before the second press, which then has to end
  // the run in that same pass.
  const int passes = play({{3, [](World&) { pushKey(SDLK_AC_BACK); }}, {6, [&](World& w) {
                                                                          afterFirst =
                                                                              w.sceneName();
                                                                          pushKey(SDLK_AC_BACK);
                                                                        }}});
  EXPECT_EQ(afterFirst, kMainMenuScene) << "the gallery's Back control was pressed";
  EXPECT_EQ(passes, 6) << "from the main menu it leaves the game";
  EXPECT_EQ(exit, ExitCode::done);
}

}  // namespace
}  // namespace gunsim
