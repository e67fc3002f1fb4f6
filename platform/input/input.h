#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace gunsim {

/// What the player does, as the game reads it during one frame. The window or
/// the script reports events between frames; `snapshot` (the first phase of a
/// frame) turns them into this frame's held, down and up states. A press and a
/// release reported before the same snapshot still count as one frame held.
class Input {
 public:
  /// Named input that follows the primary fire button.
  static constexpr std::string_view kFire1 = "Fire1";

  // --- events, between frames ---
  void pointerDown(glm::vec2 pixel);
  void pointerMove(glm::vec2 pixel);
  void pointerUp();
  void keyDown(std::string_view key);
  void keyUp(std::string_view key);
  /// Holds or releases a named input ("Fire1", "Aim", "ThrowGrenade").
  void setNamed(std::string_view name, bool held);
  /// The primary fire axis, 0..1 (a trigger or a pressure-sensing touch).
  void setFireAxis(float value) { axisNext_ = value; }
  /// A finger besides the one the pointer follows (a touch screen's second
  /// thumb), by the id the system gives it.
  void fingerDown(std::uint32_t id, glm::vec2 pixel);
  void fingerMove(std::uint32_t id, glm::vec2 pixel);
  void fingerUp(std::uint32_t id);
  /// Whether a held pointer counts as "Fire1" (the default). Off where the
  /// pointer steers and looks, and "Fire1" comes from its own button.
  void setPointerFires(bool fires) { pointerFires_ = fires; }

  /// Takes this frame's states from the events so far.
  void snapshot();

  /// A finger besides the pointer's, as this frame sees it.
  struct Finger {
    std::uint32_t id = 0;
    glm::vec2 at{0.0f};  ///< logical screen pixels, from the top left
    bool down = false;   ///< it went down in this frame
  };

  // --- this frame ---
  [[nodiscard]] bool fireHeld() const { return fireHeld_; }
  [[nodiscard]] bool fireDown() const { return fireHeld_ && !fireWasHeld_; }
  [[nodiscard]] bool fireUp() const { return !fireHeld_ && fireWasHeld_; }
  [[nodiscard]] float fireAxis() const { return axis_; }
  /// The fire input: the primary button held, or its axis above 0.1.
  [[nodiscard]] bool fireInput() const { return fireHeld_ || axis_ > 0.1f; }
  /// Pointer position in logical screen pixels, from the top left.
  [[nodiscard]] glm::vec2 pointer() const { return pointer_; }
  /// The other fingers on the screen in this frame; one put down and lifted
  /// again between two frames is seen for one frame.
  [[nodiscard]] const std::vector<Finger>& fingers() const { return fingers_; }
  [[nodiscard]] bool keyHeld(std::string_view key) const;
  /// Whether `key` went down in this frame.
  [[nodiscard]] bool keyPressed(std::string_view key) const;
  [[nodiscard]] bool named(std::string_view name) const;
  [[nodiscard]] bool namedPressed(std::string_view name) const;

 private:
  // Events since the last snapshot.
  bool fireRaw_ = false;
  bool firePressedSince_ = false;
  glm::vec2 pointerNext_{0.0f};
  float axisNext_ = 0.0f;
  std::set<std::string, std::less<>> keysRaw_;
  std::set<std::string, std::less<>> keysPressedSince_;
  std::set<std::string, std::less<>> namedRaw_;
  std::set<std::string, std::less<>> namedPressedSince_;
  struct RawFinger {
    glm::vec2 at;
    bool fresh;   // down since the last snapshot
    bool lifted;  // up again before that snapshot saw it
  };
  std::map<std::uint32_t, RawFinger> fingersRaw_;

  bool pointerFires_ = true;

  // This frame.
  bool fireHeld_ = false;
  bool fireWasHeld_ = false;
  float axis_ = 0.0f;
  glm::vec2 pointer_{0.0f};
  std::set<std::string, std::less<>> keysHeld_;
  std::set<std::string, std::less<>> keysPressed_;
  std::set<std::string, std::less<>> namedHeld_;
  std::set<std::string, std::less<>> namedPressed_;
  std::vector<Finger> fingers_;
};

}  // namespace gunsim
