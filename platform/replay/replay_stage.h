#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/replay/recorded_frame.h"

namespace gunsim {

class Camera;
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
  ReplayStage(const ReplayStage&) = delete;
  ReplayStage& operator=(const ReplayStage&) = delete;

  /// Notes in `into` the pose of every object of `live` that draws now (a mesh,
  /// or an emitter with particles) and the particles; an object seen for the
  /// first time gets its double.
  void record(const World& live, RecordedFrame& into);
  /// Lets the doubles go that no frame from `oldest` on shows.
  void forgetBefore(Micros oldest);

  /// Shows the moment `t` of the way (0..1) from frame `a` to frame `b`, which
  /// follows it; poses and particles in between are interpolated.
  void show(const RecordedFrame& a, const RecordedFrame& b, float t, glm::vec2 screen);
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
  struct Double {
    Object* object;
    Micros lastSeen;
    std::uint64_t shownIn = 0;  ///< the `show` that last placed it
    std::uint64_t nextIn = 0;   ///< the `show` whose next frame has it, at `nextPose`
    std::size_t nextPose = 0;
  };

  Double& doubleOf(const Object& live);

  // A frame's walk tells the drawn ones by their types, not by casts.
  const ComponentType* meshType_;
  const ComponentType* emitterType_;
  MemoryPrefs prefs_;
  World world_;
  Object* cast_ = nullptr;  ///< the doubles' parent, shown only while a frame is
  Object* view_ = nullptr;  ///< camera and caption
  Camera* camera_ = nullptr;
  Text* caption_ = nullptr;
  std::unordered_map<std::uint64_t, Double> doubles_;
  std::vector<Particle> scratch_;
  std::uint64_t shows_ = 0;
};

}  // namespace gunsim
