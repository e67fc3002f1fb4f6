#pragma once

#include <cstdint>
#include <map>

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class Image;
class Object;
template <class T>
class Describe;

/// Walks and runs the player on the ground: its object stands at the
/// player's feet, gravity pulls it down onto what the rays find below, and
/// walls stop it `radius` short of them. On a desktop W A S D move, Shift
/// runs and the mouse looks; on a touch screen a press on the left half is a
/// stick (under the thumb where it lands) and a drag on the right half looks.
/// Both are always on. Running is moving forward with Shift held, or the
/// stick pushed to its rim.
class MovementController final : public Component {
 public:
  static constexpr const char* kKind = "MovementController";
  static void describe(Describe<MovementController>& d);

  float walkSpeed = 3.0f;     ///< units per second
  float runSpeed = 6.0f;      ///< units per second
  float lookSpeed = 0.2f;     ///< degrees per pixel of pointer motion
  float height = 1.8f;        ///< units from the feet to the top of the head
  float radius = 0.35f;       ///< units kept between the body's axis and a wall
  float stepHeight = 0.3f;    ///< units of a ledge walked up without a jump
  float stickRadius = 90.0f;  ///< pixels from the stick's centre to its rim
  Ref<Object> eye;            ///< tilted up and down by the look; may be none
  Ref<Image> stickBase;       ///< drawn where the stick is held; may be none
  Ref<Image> stickKnob;       ///< drawn under the thumb; may be none

  bool running = false;        ///< internal: true while the player runs
  bool grounded = false;       ///< internal: standing on something
  float verticalSpeed = 0.0f;  ///< internal: units per second, up
  float pitch = 0.0f;          ///< internal: degrees, up positive
  glm::vec2 stick{0.0f};       ///< internal: -1..1 right and forward

  void activated() override;
  void deactivated() override;
  void tick() override;
  [[nodiscard]] std::string check() const override;

  /// The wish to move this frame in the player's own axes (x right, y forward),
  /// at most 1 long, from the keys and the stick.
  [[nodiscard]] glm::vec2 wish() const;

 private:
  enum class Press { none, stick, look, button };
  /// A second finger's press: what it does, where it landed, where it was.
  struct FingerPress {
    Press press = Press::none;
    glm::vec2 centre{0.0f};
    glm::vec2 last{0.0f};
  };

  /// What a press landing at `at` does: a touch button, the stick or the look.
  [[nodiscard]] Press pressAt(glm::vec2 at) const;
  void readPointer();
  /// The stick held at `at` by a thumb that landed at `centre`.
  void holdStick(glm::vec2 centre, glm::vec2 at);
  void look(glm::vec2 pixels);
  /// Moves the feet by `move` across the ground, stopping at walls.
  void slide(glm::vec3 move);
  void fall(float dt);
  void showStick(bool shown, glm::vec2 centre, glm::vec2 knob);

  Press press_ = Press::none;
  glm::vec2 stickCentre_{0.0f};
  glm::vec2 lastPointer_{0.0f};
  std::map<std::uint32_t, FingerPress> fingers_;  ///< by the system's finger id
  float yaw_ = 0.0f;
};

}  // namespace gunsim
