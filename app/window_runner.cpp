#include "app/window_runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include <SDL.h>

#include "app/game.h"
#include "app/state_dump.h"
#include "flow/names.h"
#include "platform/audio/openal_output.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/haptics/sdl_haptics.h"
#include "platform/kit/input_bindings.h"
#include "platform/level/load_context.h"
#include "platform/prefs/data_dir.h"
#include "platform/render/gl_context.h"
#include "platform/render/gles_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/ui/control.h"

namespace gunsim {

namespace {

using Clock = std::chrono::steady_clock;

// Start-up is measured from here: static initialisation, before main runs.
const Clock::time_point kProgramStart = Clock::now();

// Frames in the first second show start-up work (shaders compiled on first
// use, buffers grown), not the steady rate the statistics are for.
constexpr double kStatsSettle = 1000.0;

double millisecondsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Where no display answers SDL falls back to drivers that draw where no one
// sees; those count only when asked for by name (SDL_VIDEODRIVER).
bool showsWindows(const char* driver) {
  for (const char* unseen : {"offscreen", "dummy", "evdev"}) {
    if (SDL_strcmp(driver, unseen) != 0) continue;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked != nullptr && *asked != '\0';
  }
  return true;
}

std::unique_ptr<GlesRenderer> makeRenderer(const AssetRoot& files, Log& log, std::string& error) {
  std::string warning;
  auto renderer = GlesRenderer::create(files, GlesRenderer::defaultFonts(), error, warning);
  if (!warning.empty()) log.line("render: " + warning);
  return renderer;
}

// One run in a window, from opening it to closing it.
class Session {
 public:
  Session(const Options& options, const WindowRunner::FrameHook& hook)
      : options_(options), hook_(hook), started_(kProgramStart) {}
  ~Session() {
    if (game_ && audio_) game_->world().audio().setOutput(nullptr);
    if (game_) game_->world().haptics().setOutput(nullptr);
    haptics_.reset();
    renderer_.reset();
    context_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  ExitCode run();

 private:
  bool openWindow();
  bool openAt(int samples, std::string& error);
  void handle(const SDL_Event& e);
  void key(const SDL_KeyboardEvent& e, bool down);
  /// Holds or lets go of the named input a mouse button is bound to.
  void bindMouse(std::uint8_t button, bool down);
  void goBack();
  void setFocus(bool has);
  void setBackground(bool in);
  void updatePause(const char* line);
  void rebuildRenderer();
  [[nodiscard]] bool lengthReached();
  void saveShot(const std::filesystem::path& file);
  void printStats() const;

  const Options& options_;
  const WindowRunner::FrameHook& hook_;
  Clock::time_point started_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<GlContext> context_;
  std::unique_ptr<GlesRenderer> renderer_;
  std::unique_ptr<OpenAlOutput> audio_;
  std::unique_ptr<SdlHaptics> haptics_;
  std::optional<Game> game_;
  FrameTarget pixels_;  // in drawable pixels, for drawing
  FrameTarget points_;  // in window units, for the mouse
  std::uint32_t finger_ = 0;
  bool fingerDown_ = false;
  bool quit_ = false;
  bool paused_ = false;
  bool focusLost_ = false;
  bool background_ = false;  // sent away by the system: nothing to draw on
  bool shotWanted_ = false;
  Micros startTime_ = 0;
  std::uint64_t startFrame_ = 0;
  FrameStats stats_;
  double firstFrameMs_ = -1.0;
  double firstMenuFrameMs_ = -1.0;
};

bool Session::openWindow() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A phone turns the game either way up, but never stands it on end.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // The back button reaches the game as a key, rather than closing it.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  std::string why;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    why = SDL_GetError();
  } else if (!showsWindows(SDL_GetCurrentVideoDriver())) {
    why = std::string("only SDL's '") + SDL_GetCurrentVideoDriver() +
          "' video driver, which shows nothing";
  }
  if (!why.empty()) {
    SDL_Log(
        "gunsim: there is no display to open a window on (%s); "
        "run 'gunsim --headless' to play without one",
        why.c_str());
    return false;
  }
  std::string error;
  // Without a choice, a plain window first: a software rasteriser pays for
  // every sample and keeps it; a graphics card gets it multisampled.
  const int asked = options_.samples < 0 ? 0 : options_.samples;
  bool open = openAt(asked, error) || (asked > 0 && openAt(0, error));
  if (open && options_.samples < 0 && !context_->software()) {
    open = openAt(GlContext::kSamples, error) || openAt(0, error);
  }
  if (!open) {
    SDL_Log("gunsim: cannot open an OpenGL ES 3.0 window: %s", error.c_str());
    return false;
  }
  context_->setVsync(true);
  return true;
}

bool Session::openAt(int samples, std::string& error) {
  context_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  const glm::ivec2 size = glm::ivec2(glm::round(options_.size));
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  GlContext::requestGles3(samples);
  window_ = SDL_CreateWindow("Gun Simulator", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.x, size.y, flags);
  if (window_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  context_ = GlContext::create(window_, error);
  if (context_ != nullptr) return true;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  return false;
}

ExitCode Session::run() {
  if (!openWindow()) return ExitCode::badUsage;
  try {
    game_.emplace(options_);
  } catch (const LevelError& e) {
    SDL_Log("gunsim: bad level data: %s", e.what());
    return ExitCode::badUsage;
  } catch (const UsageError& e) {
    SDL_Log("gunsim: %s", e.what());
    return ExitCode::badUsage;
  }
  World& world = game_->world();
  std::string error;
  renderer_ = makeRenderer(game_->files(), world.log(), error);
  if (renderer_ == nullptr) {
    SDL_Log("gunsim: the renderer cannot start: %s", error.c_str());
    return ExitCode::badUsage;
  }
  world.log().line("window: " + std::to_string(context_->samples()) + " samples a pixel" +
                   (context_->software() ? ", drawn on the CPU" : ""));
  audio_ = OpenAlOutput::open();
  if (audio_ != nullptr) {
    world.audio().setOutput(audio_.get());
    // Every sound is made and handed to the device now rather than on the
    // frame that first plays it; a run without a device never makes them.
    const Assets& assets = game_->assets();
    for (const std::string& name : assets.soundNames()) audio_->prepare(*assets.findSound(name));
  }
  haptics_ = SdlHaptics::open(world.log());
  world.haptics().setOutput(haptics_.get());
  // The system's default handler: a browser on a desktop, an intent on a phone.
  world.links().setOpener(
      [](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; });
  startTime_ = world.now();
  startFrame_ = world.frame();

  std::string shownScene;
  Clock::time_point last = Clock::now();
  while (!quit_ && !lengthReached()) {
    if (hook_) hook_(world);
    SDL_Event e;
    // Paused, the window only waits for the player to come back.
    if (paused_ && SDL_WaitEventTimeout(&e, 100) != 0) handle(e);
    while (SDL_PollEvent(&e) != 0) handle(e);
    if (quit_) break;
    if (renderer_ == nullptr) return ExitCode::badUsage;

    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    if (!paused_) {
      if (world.sceneName() != shownScene) {
        shownScene = world.sceneName();
        world.log().line("scene " + shownScene);
      }
      world.step(toMicros(std::clamp(seconds, 0.0, WindowRunner::kMaxFrame)));
    }
    // In the background the window has no surface to draw on.
    if (background_) continue;

    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    points_ = letterbox({w, h}, world.screenSize());
    pixels_ = letterbox(context_->drawableSize(), world.screenSize());
    renderer_->draw(world, pixels_);
    if (shotWanted_) {
      shotWanted_ = false;
      const auto folder = options_.dataDir ? *options_.dataDir : defaultDataDir();
      saveShot(screenshotName(folder));
    }
    context_->swap();
    if (firstFrameMs_ < 0.0) firstFrameMs_ = millisecondsSince(started_);
    if (firstMenuFrameMs_ < 0.0 && world.sceneName() == kMainMenuScene) {
      firstMenuFrameMs_ = millisecondsSince(started_);
    }
    if (!paused_ && millisecondsSince(started_) > firstFrameMs_ + kStatsSettle) {
      stats_.add(seconds * 1000.0);
    }
  }

  // The last frame once more, read before any swap: that is the screenshot.
  if (!options_.screenshot.empty()) {
    renderer_->draw(world, pixels_);
    saveShot(options_.screenshot);
  }
  if (options_.stats) printStats();
  if (!options_.dump.empty()) {
    if (std::string why = writeStateDump(world, options_.dump, std::cout); !why.empty()) {
      world.log().line(why);
      return ExitCode::badUsage;
    }
  }
  return ExitCode::done;
}

bool Session::lengthReached() {
  const World& world = game_->world();
  switch (options_.length.unit) {
    case RunLength::Unit::seconds:
      return world.now() - startTime_ >= options_.length.time;
    case RunLength::Unit::frames:
      return world.frame() - startFrame_ >= options_.length.frames;
    case RunLength::Unit::none:
      return false;
  }
  return false;
}

void Session::handle(const SDL_Event& e) {
  World& world = game_->world();
  Input& input = world.input();
  const glm::vec2 logical = world.screenSize();
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) setFocus(false);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) setFocus(true);
      break;
    // A phone sends the game away (another app, the home button, the screen
    // off) and may end it there without a word: all is saved on the way out.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      setBackground(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setBackground(false);
      break;
    case SDL_APP_TERMINATING:
      world.prefs().checkpoint();
      world.log().line("window: the system ends the game; saved");
      quit_ = true;
      break;
    case SDL_APP_LOWMEMORY:
      world.log().line("window: the system is low on memory");
      break;
    case SDL_RENDER_DEVICE_RESET:
      rebuildRenderer();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        input.pointerDown(logicalPoint({e.button.x, e.button.y}, points_, logical));
      }
      bindMouse(e.button.button, true);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) {
        input.pointerMove(logicalPoint({e.button.x, e.button.y}, points_, logical));
        input.pointerUp();
      }
      bindMouse(e.button.button, false);
      break;
    case SDL_MOUSEMOTION:
      input.pointerMove(logicalPoint({e.motion.x, e.motion.y}, points_, logical));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The first finger down is the pointer until it lifts; the others are
      // fingers of their own (a second thumb on the stick or the look).
      const auto id = static_cast<std::uint32_t>(e.tfinger.fingerId);
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      const glm::vec2 at =
          logicalPoint({e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)},
                       points_, logical);
      const bool pointerFinger =
          e.type == SDL_FINGERDOWN ? !fingerDown_ : fingerDown_ && id == finger_;
      if (!pointerFinger) {
        if (e.type == SDL_FINGERDOWN) input.fingerDown(id, at);
        if (e.type == SDL_FINGERMOTION) input.fingerMove(id, at);
        if (e.type == SDL_FINGERUP) input.fingerUp(id);
        break;
      }
      if (e.type == SDL_FINGERDOWN) {
        fingerDown_ = true;
        finger_ = id;
        input.pointerDown(at);
      } else if (e.type == SDL_FINGERMOTION) {
        input.pointerMove(at);
      } else {
        fingerDown_ = false;
        input.pointerMove(at);
        input.pointerUp();
      }
      break;
    }
    case SDL_KEYDOWN:
      if (e.key.repeat == 0) key(e.key, true);
      break;
    case SDL_KEYUP:
      key(e.key, false);
      break;
    default:
      break;
  }
}

void Session::key(const SDL_KeyboardEvent& e, bool down) {
  // A phone's back button is the game's Escape in every way.
  const std::string name = e.keysym.sym == SDLK_AC_BACK ? "Escape" : SDL_GetKeyName(e.keysym.sym);
  if (name.empty()) return;
  Input& input = game_->world().input();
  if (auto bound = boundInput(name); !bound.empty()) input.setNamed(bound, down);
  if (!down) {
    input.keyUp(name);
    return;
  }
  input.keyDown(name);
  switch (e.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // a phone's back button
      goBack();
      break;
    case SDLK_F11: {
      const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
      SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      break;
    }
    case SDLK_F12:
      shotWanted_ = true;
      break;
    default:
      break;
  }
}

void Session::bindMouse(std::uint8_t button, bool down) {
  const char* name = button == SDL_BUTTON_LEFT    ? "Mouse Left"
                     : button == SDL_BUTTON_RIGHT ? "Mouse Right"
                                                  : "";
  if (auto bound = boundInput(name); !bound.empty()) {
    game_->world().input().setNamed(bound, down);
  }
}

void Session::goBack() {
  World& world = game_->world();
  // A replay that holds the range takes the key itself: it only ends the replay.
  if (&world.shown() != &world) return;
  Control* back = nullptr;
  world.forEachObject([&back](Object& o) {
    if (back == nullptr && o.activeInScene() && o.name() == "Back") back = o.get<Control>();
  });
  if (back != nullptr) {
    back->click();
  } else if (world.sceneName() == kMainMenuScene) {
    quit_ = true;
  }
}

void Session::setFocus(bool has) {
  if (focusLost_ == !has) return;
  focusLost_ = !has;
  updatePause(has ? "window: focus back, playing" : "window: lost focus, paused");
}

void Session::setBackground(bool in) {
  if (background_ == in) return;
  background_ = in;
  World& world = game_->world();
  if (in) world.prefs().checkpoint();
  // Where the device can, it stops mixing too, and wakes again with the game.
  const bool deviceQuiet = audio_ != nullptr && audio_->pauseDevice(in);
  world.log().line(in ? std::string("window: in the background, paused and saved") +
                            (deviceQuiet ? "; the sound device is paused" : "")
                      : "window: back in the foreground");
  updatePause(nullptr);
}

void Session::updatePause(const char* line) {
  const bool paused = focusLost_ || background_;
  if (paused == paused_) return;
  paused_ = paused;
  game_->world().audio().output().setPaused(paused);
  // Nothing is drawn while paused: the moment to fold the store's journal.
  if (paused) game_->world().prefs().checkpoint();
  if (line != nullptr) game_->world().log().line(line);
}

void Session::rebuildRenderer() {
  // The old context's objects went with it: every buffer, texture and shader
  // is made again on the new one.
  World& world = game_->world();
  renderer_.reset();
  std::string error;
  renderer_ = makeRenderer(game_->files(), world.log(), error);
  if (renderer_ == nullptr) {
    SDL_Log("gunsim: the renderer cannot start again after the graphics context was lost: %s",
            error.c_str());
    return;
  }
  world.log().line("window: the graphics context was lost; everything it drew with is made again");
}

void Session::saveShot(const std::filesystem::path& file) {
  std::string why;
  if (writePng(file, renderer_->lastFrame(), why)) {
    game_->world().log().line("screenshot " + file.string());
  } else {
    game_->world().log().line("screenshot: " + why);
  }
}

void Session::printStats() const {
  // Only the figures this run has: a run shorter than the settling time counts
  // no frames, and one that starts in another scene may never show the menu.
  char text[160];
  std::string line = "stats: ";
  if (stats_.frames() > 0) {
    std::snprintf(
        text, sizeof text, "%zu frames, %.1f frames/s, frame time p50 %.2f ms p99 %.2f ms; ",
        stats_.frames(), stats_.perSecond(), stats_.percentile(0.5), stats_.percentile(0.99));
    line += text;
  }
  std::snprintf(text, sizeof text, "first frame drawn %.0f ms after start", firstFrameMs_);
  line += text;
  if (firstMenuFrameMs_ >= 0.0) {
    std::snprintf(text, sizeof text, ", first main menu frame %.0f ms", firstMenuFrameMs_);
    line += text;
  }
  SDL_Log("%s", line.c_str());
}

}  // namespace

glm::vec2 landscapeScreen(glm::vec2 window) {
  if (window.x >= window.y) return window;
  return {window.x, std::round(window.x * 9.0f / 16.0f)};
}

FrameTarget letterbox(glm::ivec2 window, glm::vec2 logical) {
  FrameTarget t;
  t.drawable = glm::max(window, glm::ivec2(1));
  const float scale = std::min(static_cast<float>(t.drawable.x) / logical.x,
                               static_cast<float>(t.drawable.y) / logical.y);
  t.viewportSize = glm::clamp(glm::ivec2(glm::round(logical * scale)), glm::ivec2(1), t.drawable);
  t.viewportOrigin = (t.drawable - t.viewportSize) / 2;
  return t;
}

glm::vec2 logicalPoint(glm::vec2 point, const FrameTarget& target, glm::vec2 logical) {
  return (point - glm::vec2(target.viewportOrigin)) / glm::vec2(target.viewportSize) * logical;
}

double FrameStats::percentile(double fraction) const {
  if (times_.empty()) return 0.0;
  std::vector<double> sorted = times_;
  std::sort(sorted.begin(), sorted.end());
  const auto at =
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(at, 1, sorted.size()) - 1];
}

double FrameStats::perSecond() const {
  double total = 0.0;
  for (double t : times_) total += t;
  return total > 0.0 ? 1000.0 * static_cast<double>(times_.size()) / total : 0.0;
}

ExitCode WindowRunner::run() {
  Session session(options_, hook_);
  return session.run();
}

std::string writeOffscreenScreenshot(World& world, const AssetRoot& files,
                                     const std::filesystem::path& file) {
  std::string error;
  const glm::ivec2 size = glm::ivec2(glm::round(world.screenSize()));
  auto context = GlContext::createOffscreen(size, error);
  if (context == nullptr) return "screenshot: " + error;
  auto renderer = makeRenderer(files, world.log(), error);
  if (renderer == nullptr) return "screenshot: " + error;
  renderer->draw(world, letterbox(size, world.screenSize()));
  if (!writePng(file, renderer->lastFrame(), error)) return "screenshot: " + error;
  world.log().line("screenshot " + file.string());
  return {};
}

}  // namespace gunsim
