/*
 * Gathers input events between frames and turns them into one frame's states. The event methods
 * write the raw fields, and `snapshot` copies these into the fields the queries read, so a press
 * or release shows only after the next snapshot. For the fire button, keys and named inputs, a
 * second record of presses since the last snapshot keeps a tap that is already over.
 */
#include "platform/input/input.h"

#include <iterator>

namespace gunsim {

void Input::pointerDown(glm::vec2 pixel) {
  pointerNext_ = pixel;
  fireRaw_ = true;
  firePressedSince_ = true;
}

void Input::pointerMove(glm::vec2 pixel) {
  pointerNext_ = pixel;
}

void Input::pointerUp() {
  fireRaw_ = false;
}

void Input::fingerDown(std::uint32_t id, glm::vec2 pixel) {
  fingersRaw_[id] = RawFinger{pixel, true, false};
}

void Input::fingerMove(std::uint32_t id, glm::vec2 pixel) {
  // A move for an id that never went down is dropped, so it cannot create a finger.
  if (auto at = fingersRaw_.find(id); at != fingersRaw_.end()) at->second.at = pixel;
}

void Input::fingerUp(std::uint32_t id) {
  auto at = fingersRaw_.find(id);
  if (at == fingersRaw_.end()) return;
  // A tap shorter than a frame still counts for one.
  if (at->second.fresh) {
    at->second.lifted = true;
  } else {
    fingersRaw_.erase(at);
  }
}

void Input::keyDown(std::string_view key) {
  keysRaw_.emplace(key);
  keysPressedSince_.emplace(key);
}

void Input::keyUp(std::string_view key) {
  if (auto at = keysRaw_.find(key); at != keysRaw_.end()) keysRaw_.erase(at);
}

void Input::setNamed(std::string_view name, bool held) {
  if (held) {
    namedRaw_.emplace(name);
    namedPressedSince_.emplace(name);
  } else if (auto at = namedRaw_.find(name); at != namedRaw_.end()) {
    namedRaw_.erase(at);
  }
}

void Input::snapshot() {
  // Saved before `fireHeld_` is overwritten, since `fireDown` and `fireUp` compare the two.
  fireWasHeld_ = fireHeld_;
  fireHeld_ = fireRaw_ || firePressedSince_;
  firePressedSince_ = false;
  // A held button reads as a full axis, whatever value was last set.
  axis_ = fireHeld_ ? 1.0f : axisNext_;
  pointer_ = pointerNext_;

  fingers_.clear();
  for (auto at = fingersRaw_.begin(); at != fingersRaw_.end();) {
    fingers_.push_back({at->first, at->second.at, at->second.fresh});
    at->second.fresh = false;
    // A lifted finger is erased only after it has been listed for this frame.
    at = at->second.lifted ? fingersRaw_.erase(at) : std::next(at);
  }

  keysPressed_.clear();
  // `keysHeld_` still holds the previous frame here, so this must run before it is replaced below.
  // A key reported down again while held is not a new press.
  for (const auto& k : keysPressedSince_) {
    if (!keysHeld_.contains(k)) keysPressed_.insert(k);
  }
  keysHeld_ = keysRaw_;
  // Adds keys pressed and released since the last snapshot, which `keysRaw_` no longer has.
  keysHeld_.insert(keysPressedSince_.begin(), keysPressedSince_.end());
  keysPressedSince_.clear();

  namedPressed_.clear();
  for (const auto& n : namedPressedSince_) {
    if (!namedHeld_.contains(n)) namedPressed_.insert(n);
  }
  namedHeld_ = namedRaw_;
  namedHeld_.insert(namedPressedSince_.begin(), namedPressedSince_.end());
  namedPressedSince_.clear();
}

bool Input::keyHeld(std::string_view key) const {
  return keysHeld_.contains(key);
}

bool Input::keyPressed(std::string_view key) const {
  return keysPressed_.contains(key);
}

bool Input::named(std::string_view name) const {
  if (name == kFire1 && pointerFires_ && fireHeld_) return true;
  return namedHeld_.contains(name);
}

bool Input::namedPressed(std::string_view name) const {
  if (name == kFire1 && pointerFires_ && fireDown()) return true;
  return namedPressed_.contains(name);
}

}  // namespace gunsim
