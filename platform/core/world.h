#pragma once

#include <cstdint>
#include <deque>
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
  /// Every object of the scene, then of those that survive loads, depth first,
  /// calling `visit(Object&)`. `visit` must not add or remove objects; collect
  /// them and act afterwards.
  template <class Visit>
  void forEachObject(Visit&& visit) const;
  /// As `forEachObject`, for the objects active in the scene only: an inactive
  /// object's subtree is passed over whole.
  template <class Visit>
  void forEachActive(Visit&& visit) const;
  [[nodiscard]] std::size_t objectCount() const;
  /// Objects made since the world began (clones and their parts included).
  [[nodiscard]] std::uint64_t objectsMade() const { return objectIds_; }
  /// Components whose `started` has run since the world began.
  [[nodiscard]] std::uint64_t componentsStarted() const { return componentsStarted_; }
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
  /// The first active camera marked main, or null. The World keeps the active
  /// cameras in scene order, so this reads a short list rather than the tree.
  [[nodiscard]] Camera* mainCamera() const;
  /// The active cameras in scene order.
  [[nodiscard]] const std::vector<Camera*>& cameras() const;
  /// A camera reports itself active or not (its `activated`, `deactivated`).
  void cameraActive(Camera& camera, bool active);
  /// Grows with every transform set on any object: what saw the same number
  /// before has nothing new to look at.
  [[nodiscard]] std::uint64_t transformChanges() const { return transformChanges_; }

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
  /// A list of objects for a walk whose steps may change the tree (the
  /// children as they stand, what a deactivation flips). Lists are kept and
  /// reused, so a walk allocates nothing; a walk within a walk takes the next.
  class Scratch {
   public:
    explicit Scratch(World& world);
    /// Holding `object`'s children as they stand.
    Scratch(World& world, const Object& object);
    ~Scratch() { --world_.scratchInUse_; }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    [[nodiscard]] std::vector<Object*>& list() { return *list_; }

   private:
    World& world_;
    std::vector<Object*>* list_;
  };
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
  template <class Visit>
  static void visitTree(Object& object, Visit& visit);
  template <class Visit>
  static void visitActive(Object& object, Visit& visit);
  // The tick list holds the ticking components of every object in the game,
  // active or not, in scene order; a frame ticks those enabled and started.
  // It changes in place as objects and components join, each put before the
  // listed component that follows it in scene order; while it is walked, the
  // changes wait in tickChanges_ and land once the walk has ended.
  struct TickChange {
    Object* object;
    Component* component;  // null for the whole tree at `object`
    bool kept;             // `object` is a top that moved to the survivors
  };
  void enlistTicks(Object& tree);
  void enlistTicks(Component& c);
  void keepTicks(Object& top);
  void applyTickChanges();
  void enlistTree(Object& tree);
  void enlistComponent(Component& c);
  void insertTicks(Object& at, Component* next);
  void delistTree(Object& top);
  [[nodiscard]] static Component* firstListedTick(const Object& o, std::size_t from);
  [[nodiscard]] Component* listedTickAfter(const Object& o) const;
  [[nodiscard]] const std::vector<std::unique_ptr<Object>>* topsHolding(const Object& o) const;
  void dropTicks();
  void dropBuriedTicks();

  // Services come first so that they outlive every object.
  std::uint64_t transformChanges_ = 0;
  Kinds& kinds_;
  Prefs& prefs_;
  Random random_;
  Log log_;
  Scheduler scheduler_;
  Input input_;
  Physics physics_{transformChanges_};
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
  std::uint64_t componentsStarted_ = 0;
  bool inFrame_ = false;

  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string sceneName_;
  std::string pendingScene_;

  std::unordered_map<std::uint64_t, Object*> live_;
  std::vector<std::pair<Micros, std::uint64_t>> delayedDestroys_;
  std::vector<std::uint64_t> dueDestroys_;
  std::deque<std::vector<Object*>> scratch_;  // a deque: lists in use stay put
  std::size_t scratchInUse_ = 0;
  std::vector<Component*> toStart_;
  std::vector<Component*> starting_;  // the batch being started, its room kept
  std::vector<Component*> tickList_;
  std::size_t survivorTicks_ = 0;        // where the survivors' ticks begin in the list
  std::vector<TickChange> tickChanges_;  // made while the list is walked
  std::vector<Component*> tickRun_;      // the components one insertion puts in
  bool ticking_ = false;
  bool buriedTicks_ = false;  // the list holds components of destroyed objects
  mutable std::vector<Camera*> cameras_;
  mutable bool camerasUnsorted_ = false;
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::vector<std::unique_ptr<Object>> dying_;  // the graveyard being freed
  std::vector<std::unique_ptr<Object>> scene_;
  std::vector<std::unique_ptr<Object>> survivors_;
};

}  // namespace gunsim

#include "platform/core/object.h"
