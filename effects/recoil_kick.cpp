#include "effects/recoil_kick.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "firearms/firearm.h"
#include "flow/names.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/render/camera.h"

namespace gunsim {

namespace {

// Below these the spring is at rest: a thousandth of a degree of climb.
constexpr float kRestKick = 1e-4f;
constexpr float kRestSpeed = 1e-3f;
constexpr glm::vec3 kPitchAxis{1.0f, 0.0f, 0.0f};

glm::quat pitchDegrees(float degrees) {
  return glm::angleAxis(glm::radians(degrees), kPitchAxis);
}

}  // namespace

void RecoilKick::describe(Describe<RecoilKick>& d) {
  d.field("recoil", &RecoilKick::recoil)
      .field("climb", &RecoilKick::climb)
      .field("push", &RecoilKick::push)
      .field("rate", &RecoilKick::rate)
      .field("damping", &RecoilKick::damping)
      .field("camera", &RecoilKick::camera)
      .field("pulse", &RecoilKick::pulse)
      .field("pulseLength", &RecoilKick::pulseLength)
      .internal("kick", &RecoilKick::kick)
      .internal("kickSpeed", &RecoilKick::kickSpeed);
}

std::string RecoilKick::check() const {
  const auto* gun = get<Firearm>();
  if (gun == nullptr) return "a RecoilKick sits beside a firearm on the same object";
  if (!(rate > 0.0f)) return "'rate' must be above 0";
  if (!(damping > 0.0f && damping < 1.0f)) return "'damping' must be above 0 and below 1";
  if (!(camera >= 0.0f && camera <= 1.0f)) return "'camera' must be from 0 to 1";
  if (!(recoil >= 0.0f) || !(pulse >= 0.0f) || !(pulseLength >= 0.0f)) {
    return "'recoil', 'pulse' and 'pulseLength' must be 0 or more";
  }
  if (recoil > 0.0f && gun->recoil != 0.0f) {
    char own[32];
    std::snprintf(own, sizeof own, "%g", static_cast<double>(gun->recoil));
    return std::string("'recoil' stands in for a gun without one, and this gun has its own (") +
           own + ")";
  }
  return {};
}

float RecoilKick::shotKick() const {
  return gun_ != nullptr && gun_->recoil != 0.0f ? gun_->recoil : recoil;
}

void RecoilKick::started() {
  gun_ = get<Firearm>();
  if (gun_ != nullptr) shotsSeen_ = gun_->shots();
  if (Camera* main = world().mainCamera()) camera_ = &main->object();
}

void RecoilKick::tick() {
  if (gun_ == nullptr) return;
  // A gun at rest is left alone, so its transform is not touched every frame.
  const bool wasMoving = moving();
  settle(world().deltaTime());
  if (const std::uint64_t shots = gun_->shots(); shots != shotsSeen_) {
    // Shots a frame missed (a burst inside one long frame) each add their kick.
    const auto fired = static_cast<float>(shots - shotsSeen_);
    shotsSeen_ = shots;
    const float k = shotKick();
    kickSpeed += fired * k * rate;
    if (world().prefs().getInt(kVibrationOffKey) == 0) {
      world().haptics().pulse(pulse * k, pulseLength);
    }
  }
  if (wasMoving || moving()) pose();
}

void RecoilKick::deactivated() {
  kick = 0.0f;
  kickSpeed = 0.0f;
  gunOffset_.clear(object());
  if (camera_ != nullptr) cameraOffset_.clear(*camera_);
  if (gun_ != nullptr) shotsSeen_ = gun_->shots();
}

// The damped spring moved on by `dt` seconds in closed form, so that the
// motion is the same whatever the frame length.
void RecoilKick::settle(float dt) {
  if (!moving()) return;
  const float a = damping * rate;
  const float wd = rate * std::sqrt(1.0f - damping * damping);
  const float e = std::exp(-a * dt);
  const float c = std::cos(wd * dt);
  const float s = std::sin(wd * dt);
  const float x = kick;
  const float v = kickSpeed;
  kick = e * (x * c + (v + a * x) / wd * s);
  kickSpeed = e * (v * c - (a * v + rate * rate * x) / wd * s);
  if (std::abs(kick) < kRestKick && std::abs(kickSpeed) < kRestSpeed) {
    kick = 0.0f;
    kickSpeed = 0.0f;
  }
}

void RecoilKick::pose() {
  // The gun points along its own +z: a turn by minus the climb about x lifts
  // the muzzle, and the camera, looking along its -z, lifts by a plus.
  const float degrees = climb * kick;
  gunOffset_.moveTo(object(), pitchDegrees(-degrees), {0.0f, 0.0f, -push * kick});
  if (camera_ != nullptr && camera > 0.0f) {
    cameraOffset_.moveTo(*camera_, pitchDegrees(camera * degrees), glm::vec3(0.0f));
  }
}

}  // namespace gunsim
