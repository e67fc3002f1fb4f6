#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/replay/frame_ring.h"

namespace gunsim {

class Camera;
class Component;
class ComponentType;
class Object;
class Text;

/// A world of its own where recorded frames of another are shown again: a
/// double of every object that drew something (its meshes copied, an emitter
/// for its particles), posed as a recorded moment had it, seen from a camera
/// of the stage's. The stage never runs a frame of its own while it shows, so
/// nothing in it moves but what `show` sets; it keeps nothing (its store is in
/// memory) and sounds nothing (it has no audio output).
class ReplayStage {
 public:
  explicit ReplayStage(Kinds& kinds);
  ~ReplayStage();
  ReplayStage(const ReplayStage&) = delete;
  ReplayStage& operator=(const ReplayStage&) = delete;

  /// Notes the frame of `live` at time `at` as the newest of `ring`: what
  /// changed since the frame before it (poses, objects coming into view and
  /// leaving it) and every emitter's particles; the first frame of an empty
  /// ring notes every drawn object. An object drawn for the first time gets
  /// its double.
  void record(const World& live, FrameRing& ring, Micros at);
  /// The objects of the live world that may draw are found by one walk, then
  /// kept as they join (see Interlude), and a frame looks only at those that
  /// moved, joined, left, were shown or hidden since the frame before, and at
  /// the emitters: these hear what the world tells. After a time when nobody
  /// listened, `lookAgain` has the next record walk again.
  void objectJoined(Object& object);
  void componentJoined(const Component& component);
  void objectLeft(const Object& object);
  /// `object` was shown or hidden, and its subtree with it.
  void activityChanged(const Object& object);
  void lookAgain() { drawersOf_ = nullptr; }
  /// Lets the doubles go that no frame from `oldest` on shows. The doubles are
  /// looked over a few times a second, not every frame: one kept a little
  /// longer is only hidden.
  void forgetBefore(Micros oldest);

  /// Shows the moment `t` of the way (0..1) from frame `a` of `frames` to frame
  /// `b`, which follows it (or is `a`); poses and particles in between are
  /// interpolated.
  void show(const FrameRing& frames, std::size_t a, std::size_t b, float t, glm::vec2 screen);
  /// Hides every double and the view until the next `show`.
  void hide();

  /// Places the stage's camera, looking down its -z axis.
  void setView(const glm::vec3& position, const glm::quat& rotation, float fieldOfView);
  void setCaption(const std::string& text);

  [[nodiscard]] const World& world() const { return world_; }
  [[nodiscard]] const Camera& camera() const { return *camera_; }
  /// Doubles kept now.
  [[nodiscard]] std::size_t doubles() const { return doubles_.size(); }

 private:
  /// Kept for a double while its live object is drawn: no frame is older.
  static constexpr Micros kStillShown = std::numeric_limits<Micros>::max();

  struct Double {
    Object* object;
    Micros lastSeen;            ///< the last frame that drew it, or kStillShown
    std::uint64_t shownIn = 0;  ///< the `show` that last placed it
    std::uint64_t nextIn = 0;   ///< the `show` whose next frame changes it, to `next`
    const PoseChange* next = nullptr;
  };

  /// A live object that may draw: one with a mesh or an emitter, kept in a
  /// slot of its own that its moves are listed by. Only what it was when last
  /// recorded is kept, to tell a change.
  struct Drawer {
    Object* object = nullptr;  ///< null in a free slot
    const ParticleEmitter* emitter = nullptr;
    bool mesh = false;
    bool left = false;          ///< destroyed: its memory goes at the end of the frame
    bool shown = false;         ///< drawn in the frame last recorded
    std::uint64_t version = 0;  ///< its transformVersion when its pose was noted
    std::uint64_t id = 0;
    Double* twin = nullptr;  ///< its double, once it has drawn
    /// Whether the object is still about, for when nobody heard it leave
    std::shared_ptr<const Object::Lifeline> life = nullptr;
  };

  Double& doubleOf(const Object& live);
  /// Walks `live` for its drawers, in place of those known.
  void findDrawers(const World& live, FrameRing& ring);
  /// Adds `o` to the drawers when it has a mesh or an emitter.
  void enlist(Object& o);
  /// Notes in the newest frame of `ring` what became of the drawer in `slot`:
  /// gone, hidden, moved, or come into view.
  void look(std::uint32_t slot, FrameRing& ring, RecordedFrame& into, bool everything);
  /// Notes what became of a drawer in the scene.
  void note(std::uint32_t slot, FrameRing& ring, RecordedFrame& into, bool everything);
  /// Notes in `ring` that a drawer is drawn no more; its double is kept as
  /// long as a frame from before shows it.
  void leftView(std::uint32_t slot, FrameRing& ring);
  /// Stops hearing every drawer's moves.
  void forgetDrawers();

  // Drawers are told by their components' types, not by casts.
  const ComponentType* meshType_;
  const ComponentType* emitterType_;
  MemoryPrefs prefs_;
  World world_;
  Object* cast_ = nullptr;  ///< the doubles' parent, shown only while a frame is
  Object* view_ = nullptr;  ///< camera and caption
  Camera* camera_ = nullptr;
  Text* caption_ = nullptr;
  std::unordered_map<std::uint64_t, Double> doubles_;
  std::vector<Drawer> drawers_;              // by slot
  std::vector<std::uint32_t> freeSlots_;     // of drawers_, to fill first
  std::vector<std::uint32_t> emitterSlots_;  // looked at every frame: particles move
  std::vector<std::uint32_t> touched_;  // to look at next record: joined, left, shown or hidden
  Object::MoveList moved_;              // to look at next record, too
  const World* drawersOf_ = nullptr;    // whose drawers they are: null until walked
  bool lookAtAll_ = true;
  const FrameRing* recordedInto_ = nullptr;
  Micros recordedAt_ = 0;  // the frame last recorded
  std::vector<Particle> scratch_;
  std::uint64_t shows_ = 0;
  Micros lookedOver_ = 0;  // when the doubles were last looked over
};

}  // namespace gunsim
