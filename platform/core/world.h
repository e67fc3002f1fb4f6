#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/anim/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/core/arg.h"
#include "platform/core/game_time.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scheduler.h"
#include "platform/haptics/haptics.h"
#include "platform/input/input.h"
#include "platform/level/kinds.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui_system.h"
#include "platform/web/web_links.h"

namespace gunsim {

class Camera;
class Component;
class Interlude;
class Object;
class Template;

/// Builds the top-level objects of a scene, detached; the World runs their steps.
using SceneBuilder = std::function<std::vector<std::unique_ptr<Object>>(World&)>;

/// Everything one running game owns: the clock, the running scene and the
/// objects that survive loads, the scheduler, the services and the log.
class World {
 public:
  /// Frame length used when none is given (1/60 s).
  static constexpr Micros kDefaultFrame = 16'667;

  World(Kinds& kinds, Prefs& prefs, std::uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// Runs one frame of length `dt`, in this order: input snapshot; physics
  /// step; `started` for active components not yet started (repeated while
  /// more become active); `tick` in scene order; timed calls and sequence steps
  /// that fell due; animation players; audio sources, and the listener at the
  /// main camera where sound is heard; deferred destruction;
  /// a requested scene load. The clock then moves on by `dt`.
  void step(Micros dt = kDefaultFrame);

  // --- clock ---
  /// Game time of the frame being run, in microseconds since the world began.
  [[nodiscard]] Micros now() const { return now_; }
  [[nodiscard]] double time() const { return toSeconds(now_); }
  /// Length of the current frame, in seconds.
  [[nodiscard]] float deltaTime() const { return static_cast<float>(toSeconds(dt_)); }
  /// Frames begun so far.
  [[nodiscard]] std::uint64_t frame() const { return frame_; }
  /// Seconds since the running scene was loaded.
  [[nodiscard]] float timeSinceSceneLoad() const {
    return static_cast<float>(toSeconds(now_ - sceneLoadedAt_));
  }

  // --- objects ---
  /// A new detached object; it joins the game through `spawn`.
  [[nodiscard]] std::unique_ptr<Object> make(std::string name);
  /// Puts a detached tree at the top level of the scene and runs `created`,
  /// then `activated` for what is active.
  Object& spawn(std::unique_ptr<Object> object);
  /// Clones a template at the top level, at a world position and rotation.
  Object& clone(const Template& source, const glm::vec3& position, const glm::quat& rotation);
  /// Removes an object and its children now: active components get
  /// `deactivated`, timed calls and sequences end, and it is no longer found.
  void destroy(Object& object);
  /// Removes an object after `delaySeconds` (0: at the end of this frame).
  void destroy(Object& object, float delaySeconds);
  /// Marks the top-level object above `object` to survive scene loads.
  void keepAcrossLoads(Object& object);
  /// Active objects with `tag`, in scene order.
  [[nodiscard]] std::vector<Object*> findWithTag(std::string_view tag) const;
  /// The object at `path` (names from the top joined by '/'), active or not.
  [[nodiscard]] Object* findPath(std::string_view path) const;
  /// The object with this id if it is still in the game, or null.
  [[nodiscard]] Object* findLive(std::uint64_t id) const {
    auto found = live_.find(id);
    return found == live_.end() ? nullptr : found->second;
  }
  /// The first object named `name` anywhere, active or not.
  [[nodiscard]] Object* findNamed(std::string_view name) const;
  /// Every object of the scene, then of those that survive loads, depth first.
  /// `visit` must not add or remove objects; collect them and act afterwards.
  void forEachObject(const std::function<void(Object&)>& visit) const;
  [[nodiscard]] std::size_t objectCount() const;
  /// The scene's top-level objects, then the survivors'.
  [[nodiscard]] std::vector<Object*> topLevel() const;

  // --- scenes ---
  void addScene(std::string name, SceneBuilder builder);
  [[nodiscard]] bool hasScene(std::string_view name) const;
  /// Replaces the running scene at the end of this frame. An unknown name is
  /// refused with a log line.
  void loadScene(std::string_view name);
  /// Loads a scene at once; only outside a frame (start-up, tests). Inside a
  /// step it is refused with a log line: use `loadScene`.
  void loadSceneNow(std::string_view name);
  [[nodiscard]] const std::string& sceneName() const { return sceneName_; }

  // --- messages ---
  /// Runs `op` on every component of `object` and its ancestors that has it.
  void sendUpward(Object& object, std::string_view op, const Arg& arg = {});
  /// Runs `op` on every component of `object` and its descendants that has it.
  void broadcast(Object& object, std::string_view op, const Arg& arg = {});

  // --- services ---
  [[nodiscard]] Kinds& kinds() { return kinds_; }
  [[nodiscard]] Prefs& prefs() { return prefs_; }
  [[nodiscard]] Random& random() { return random_; }
  [[nodiscard]] Log& log() { return log_; }
  [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
  [[nodiscard]] Input& input() { return input_; }
  [[nodiscard]] Physics& physics() { return physics_; }
  [[nodiscard]] AnimationSystem& animation() { return animation_; }
  [[nodiscard]] AudioSystem& audio() { return audio_; }
  [[nodiscard]] UiSystem& ui() { return ui_; }
  [[nodiscard]] WebLinks& links() { return links_; }
  [[nodiscard]] Haptics& haptics() { return haptics_; }

  /// The logical screen in pixels (touch, ray casts, UI layout).
  [[nodiscard]] glm::vec2 screenSize() const { return screen_; }
  void setScreenSize(glm::vec2 size) { screen_ = size; }
  /// The first active camera marked main, or null.
  [[nodiscard]] Camera* mainCamera() const;

  /// Hands the frames to `interlude` (one at a time; null gives them back):
  /// it hears the end of every frame and may hold the world (see Interlude).
  void setInterlude(Interlude* interlude) { interlude_ = interlude; }
  [[nodiscard]] const Interlude* interlude() const { return interlude_; }
  /// What the renderer draws: an interlude's stage while it holds the world,
  /// else the world itself.
  [[nodiscard]] const World& shown() const;

  /// A fresh id for a sequence.
  std::uint64_t nextSequenceId() { return ++sequenceIds_; }

 private:
  friend class Object;
  friend class Component;

  void attach(Object& object, Object* parent);
  void adopt(Object& child, Object& parent);
  void componentAdded(Component& c);
  /// The children as they stand, for walks whose steps may change the list.
  static std::vector<Object*> childrenNow(const Object& object);
  void runCreated(Object& object);
  void runActivated(Object& object);
  void activeChanged(Object& object);
  void deactivateTree(Object& object);
  void activateTree(Object& object);
  void bury(Object& object);
  void unloadScene();
  void runStarts();
  void runTicks();
  void flushGraveyard();
  void runDelayedDestroys();
  void rebuildTickList();

  // Services come first so that they outlive every object.
  Kinds& kinds_;
  Prefs& prefs_;
  Random random_;
  Log log_;
  Scheduler scheduler_;
  Input input_;
  Physics physics_;
  AnimationSystem animation_;
  AudioSystem audio_;
  UiSystem ui_;
  WebLinks links_{log_};
  Haptics haptics_;
  glm::vec2 screen_{1280.0f, 720.0f};
  Interlude* interlude_ = nullptr;

  Micros now_ = 0;
  Micros dt_ = kDefaultFrame;
  Micros sceneLoadedAt_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t objectIds_ = 0;
  std::uint64_t sequenceIds_ = 0;
  bool inFrame_ = false;

  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string sceneName_;
  std::string pendingScene_;

  std::unordered_map<std::uint64_t, Object*> live_;
  std::vector<std::pair<Micros, std::uint64_t>> delayedDestroys_;
  std::vector<Component*> toStart_;
  std::vector<Component*> tickList_;
  bool tickListDirty_ = true;
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::vector<std::unique_ptr<Object>> scene_;
  std::vector<std::unique_ptr<Object>> survivors_;
};

}  // namespace gunsim
