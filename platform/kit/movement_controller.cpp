#include "platform/kit/movement_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/euler.h"
#include "platform/core/world.h"
#include "platform/kit/touch_button.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"

namespace gunsim {

namespace {

// Falling faster than this would step through thin floors between frames.
constexpr float kTerminalSpeed = 40.0f;
// Pitch stops short of straight up and down, where yaw would flip.
constexpr float kPitchLimit = 85.0f;
// A stick pushed this far is at its rim.
constexpr float kRunStick = 0.9f;

}  // namespace

void MovementController::describe(Describe<MovementController>& d) {
  d.field("walkSpeed", &MovementController::walkSpeed)
      .field("runSpeed", &MovementController::runSpeed)
      .field("lookSpeed", &MovementController::lookSpeed)
      .field("height", &MovementController::height)
      .field("radius", &MovementController::radius)
      .field("stepHeight", &MovementController::stepHeight)
      .field("stickRadius", &MovementController::stickRadius)
      .field("eye", &MovementController::eye)
      .field("stickBase", &MovementController::stickBase)
      .field("stickKnob", &MovementController::stickKnob)
      .internal("running", &MovementController::running)
      .internal("grounded", &MovementController::grounded)
      .internal("verticalSpeed", &MovementController::verticalSpeed)
      .internal("pitch", &MovementController::pitch)
      .internal("stick", &MovementController::stick);
}

std::string MovementController::check() const {
  if (height <= 0.0f || radius <= 0.0f) return "'height' and 'radius' must be more than 0";
  if (stepHeight < 0.0f || stepHeight >= height * 0.5f) {
    return "'stepHeight' must be 0 or more and below half the height";
  }
  if (stickRadius <= 0.0f) return "'stickRadius' must be more than 0";
  return {};
}

void MovementController::activated() {
  // The pointer moves the view and the stick here; fire comes from its own input.
  world().input().setPointerFires(false);
  const glm::vec3 ahead = object().localRotation() * glm::vec3(0, 0, -1);
  yaw_ = glm::degrees(std::atan2(-ahead.x, -ahead.z));
  lastPointer_ = world().input().pointer();
  showStick(false, {}, {});
}

void MovementController::deactivated() {
  world().input().setPointerFires(true);
  press_ = Press::none;
  fingers_.clear();
  stick = {};
  running = false;
}

glm::vec2 MovementController::wish() const {
  const Input& in = world().input();
  glm::vec2 w = stick;
  if (in.keyHeld("W")) w.y += 1.0f;
  if (in.keyHeld("S")) w.y -= 1.0f;
  if (in.keyHeld("D")) w.x += 1.0f;
  if (in.keyHeld("A")) w.x -= 1.0f;
  const float length = glm::length(w);
  return length > 1.0f ? w / length : w;
}

void MovementController::tick() {
  const float dt = world().deltaTime();
  readPointer();
  const Input& in = world().input();
  const glm::vec2 w = wish();
  const bool shift = in.keyHeld("Left Shift") || in.keyHeld("Right Shift") || in.keyHeld("Shift");
  running = w.y > 0.1f && (shift || glm::length(stick) >= kRunStick);
  const float speed = running ? runSpeed : walkSpeed;
  const glm::quat heading = glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0));
  const glm::vec3 move = heading * glm::vec3(w.x, 0.0f, -w.y) * speed * dt;
  // One axis at a time, so that a wall met at an angle is slid along.
  slide({move.x, 0.0f, 0.0f});
  slide({0.0f, 0.0f, move.z});
  fall(dt);
  object().setLocalRotation(heading);
  if (eye != nullptr) eye->setLocalRotation(eulerDegrees({pitch, 0.0f, 0.0f}));
}

MovementController::Press MovementController::pressAt(glm::vec2 at) const {
  if (TouchButton::under(world(), at) != nullptr) return Press::button;
  return at.x < world().screenSize().x * 0.5f ? Press::stick : Press::look;
}

void MovementController::readPointer() {
  const Input& in = world().input();
  const glm::vec2 at = in.pointer();
  if (in.fireDown()) {
    lastPointer_ = at;
    press_ = pressAt(at);
    if (press_ == Press::stick) stickCentre_ = at;
  } else if (!in.fireHeld()) {
    press_ = Press::none;
  }
  stick = {};
  bool stickHeld = false;
  if (press_ == Press::stick) {
    holdStick(stickCentre_, at);
    stickHeld = true;
  } else if (press_ != Press::button) {
    // A mouse moves without a press; a finger only while it is down.
    look(at - lastPointer_);
  }
  lastPointer_ = at;

  // Other fingers: one thumb steers while the other looks.
  std::erase_if(fingers_, [&in](const auto& entry) {
    return std::none_of(in.fingers().begin(), in.fingers().end(),
                        [&entry](const Input::Finger& f) { return f.id == entry.first; });
  });
  for (const Input::Finger& f : in.fingers()) {
    FingerPress& p = fingers_[f.id];
    if (f.down) p = {pressAt(f.at), f.at, f.at};
    if (p.press == Press::stick) {
      holdStick(p.centre, f.at);
      stickHeld = true;
    } else if (p.press == Press::look) {
      look(f.at - p.last);
    }
    p.last = f.at;
  }
  if (!stickHeld) showStick(false, {}, {});
}

void MovementController::holdStick(glm::vec2 centre, glm::vec2 at) {
  glm::vec2 off = (at - centre) / stickRadius;
  if (glm::length(off) > 1.0f) off = glm::normalize(off);
  stick = {off.x, -off.y};
  showStick(true, centre, centre + off * stickRadius);
}

void MovementController::look(glm::vec2 pixels) {
  yaw_ = std::fmod(yaw_ - pixels.x * lookSpeed, 360.0f);
  pitch = std::clamp(pitch - pixels.y * lookSpeed, -kPitchLimit, kPitchLimit);
}

void MovementController::slide(glm::vec3 move) {
  const float distance = glm::length(move);
  if (distance == 0.0f) return;
  const glm::vec3 dir = move / distance;
  Physics& physics = world().physics();
  const glm::vec3 feet = object().position();
  // Rays at the knees, the waist and the head; the lowest clears a step.
  float allowed = distance;
  for (float h : {stepHeight, height * 0.5f, height - 0.1f}) {
    const Ray ray{feet + glm::vec3(0, h, 0), dir};
    if (auto hit = physics.raycast(ray, distance + radius)) {
      allowed = std::min(allowed, std::max(0.0f, hit->distance - radius));
    }
  }
  object().setPosition(feet + dir * allowed);
}

void MovementController::fall(float dt) {
  verticalSpeed = std::max(verticalSpeed - Physics::kGravity * dt, -kTerminalSpeed);
  const float drop = -verticalSpeed * dt;
  glm::vec3 feet = object().position();
  // From the waist down: the ground is met even when the feet sank a little.
  const float waist = height * 0.5f;
  const Ray down{feet + glm::vec3(0, waist, 0), {0, -1, 0}};
  const auto ground = world().physics().raycast(down, waist + std::max(drop, 0.0f) + 0.01f);
  if (ground && verticalSpeed <= 0.0f) {
    // Whatever is under the waist is stood on: a ledge stepped onto, or a
    // body that landed on the player.
    feet.y += waist - ground->distance;
    verticalSpeed = 0.0f;
    grounded = true;
  } else {
    feet.y -= drop;
    grounded = false;
  }
  object().setPosition(feet);
}

void MovementController::showStick(bool shown, glm::vec2 centre, glm::vec2 knob) {
  const glm::vec2 screen = world().screenSize();
  // Widgets are laid out from the screen's centre anchor in 720-high pixels.
  const float scale = Widget::kLayoutHeight / screen.y;
  for (auto [image, at] :
       std::array{std::pair{stickBase.get(), centre}, std::pair{stickKnob.get(), knob}}) {
    if (image == nullptr) continue;
    image->object().setActive(shown);
    image->anchor = {0.5f, 0.5f};
    image->offset = (at - screen * 0.5f) * scale;
  }
}

}  // namespace gunsim
