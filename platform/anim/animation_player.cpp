/*
 * Poses an object's parts from keyframed clips by the world's clock. Clips are held in states_
 * under their names, each entry with its own speed; play notes the start time and duration and
 * poses the first moment, and advance poses later ones until it clears current_. Each pose is
 * worked out from the time elapsed since the start, so uneven frames cause no drift.
 */
#include "platform/anim/animation_player.h"

#include <algorithm>
#include <cmath>

#include "platform/core/euler.h"

#include "platform/anim/anim_clip.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void AnimationPlayer::describe(Describe<AnimationPlayer>& d) {
  d.field("clips", &AnimationPlayer::clips_).field("defaultClip", &AnimationPlayer::defaultClip_);
}

AnimationPlayer::~AnimationPlayer() {
  // registered_ is set only in created, so a player that never got that far does not touch the
  // animation system.
  if (registered_) world().animation().remove(*this);
}

void AnimationPlayer::created() {
  world().animation().add(*this);
  registered_ = true;
  for (const AnimClip* c : clips_) {
    if (c != nullptr) hold(*c);
  }
  if (defaultClip_ != nullptr) hold(*defaultClip_);
}

std::string AnimationPlayer::check() const {
  auto checkClip = [this](const AnimClip* clip) -> std::string {
    // A null entry passes here because created and holds skip it too.
    if (clip == nullptr) return {};
    for (const AnimTrack& track : clip->tracks) {
      if (!track.target.empty() && object().find(track.target) == nullptr) {
        return "clip '" + clip->name + "' moves '" + track.target + "', which " + object().path() +
               " does not have";
      }
    }
    return {};
  };
  for (const AnimClip* c : clips_) {
    if (auto why = checkClip(c); !why.empty()) return why;
  }
  return checkClip(defaultClip_);
}

bool AnimationPlayer::holds(std::string_view name) const {
  auto named = [name](const AnimClip* c) { return c != nullptr && c->name == name; };
  // states_ is filled in created, so the listed clips and the default are searched as well to give
  // the right answer before that.
  return state(name) != nullptr || named(defaultClip_) ||
         std::any_of(clips_.begin(), clips_.end(), named);
}

AnimationPlayer::State* AnimationPlayer::state(std::string_view name) {
  for (auto& s : states_) {
    if (s.clip->name == name) return &s;
  }
  return nullptr;
}

const AnimationPlayer::State* AnimationPlayer::state(std::string_view name) const {
  for (const auto& s : states_) {
    if (s.clip->name == name) return &s;
  }
  return nullptr;
}

// Entries are keyed by name: a second clip with a name already held gets the first one's entry.
// Playing by name then plays the first clip, while play given the second clip poses that one at
// the shared speed. The returned reference is good only until another clip is held, since states_
// may reallocate.
AnimationPlayer::State& AnimationPlayer::hold(const AnimClip& clip) {
  if (State* s = state(clip.name)) return *s;
  return states_.emplace_back(State{&clip, 1.0f});
}

void AnimationPlayer::addClip(const AnimClip& clip) {
  clips_.push_back(&clip);
  hold(clip);
}

void AnimationPlayer::play(std::string_view name) {
  const State* s = state(name);
  if (s == nullptr) {
    world().log().line(object().path() + " has no clip '" + std::string(name) + "' to play");
    return;
  }
  play(*s->clip);
}

void AnimationPlayer::play(const AnimClip& clip) {
  State& s = hold(clip);
  current_ = &clip;
  speed_ = s.speed;
  startedAt_ = world().now();
  // A clip of 2 seconds at speed 2 lasts 1 second. A speed of zero or less gives a duration of 0,
  // so the next advance goes straight to the end pose.
  duration_ = s.speed > 0.0f ? toMicros(clip.length / s.speed) : 0;
  // Posed at once, so the parts do not show the previous pose until the next advance.
  pose(clip, 0.0f);
}

void AnimationPlayer::play() {
  if (defaultClip_ != nullptr) play(*defaultClip_);
}

void AnimationPlayer::stop() {
  // The parts stay where they were last posed; settle is the call that moves them to a clip's end.
  current_ = nullptr;
}

void AnimationPlayer::settle(const AnimClip& clip) {
  stop();
  pose(clip, clip.length);
}

float AnimationPlayer::length(std::string_view name) const {
  const State* s = state(name);
  return s == nullptr ? 0.0f : s->clip->length;
}

float AnimationPlayer::speed(std::string_view name) const {
  const State* s = state(name);
  return s == nullptr ? 1.0f : s->speed;
}

void AnimationPlayer::setSpeed(std::string_view name, float speed) {
  if (State* s = state(name)) s->speed = speed;
}

void AnimationPlayer::setDefault(const AnimClip& clip) {
  hold(clip);
  defaultClip_ = &clip;
}

float AnimationPlayer::time() const {
  if (current_ == nullptr) return 0.0f;
  const auto elapsed = static_cast<float>(toSeconds(world().now() - startedAt_));
  // The clock can pass the clip's end before advance clears current_, hence the cap.
  return std::min(elapsed * speed_, current_->length);
}

// Needs a current clip, since current_ is dereferenced untested; AnimationSystem asks isPlaying
// first. The last pose is taken at the clip's full length, so a late frame still leaves the parts
// exactly at the end.
void AnimationPlayer::advance(Micros now) {
  const Micros elapsed = now - startedAt_;
  if (elapsed >= duration_) {
    pose(*current_, current_->length);
    current_ = nullptr;
    return;
  }
  pose(*current_, static_cast<float>(toSeconds(elapsed)) * speed_);
}

namespace {

// Interpolates linearly between the keys around t and holds the first or last value outside them.
// times must be non-empty and ascending, with a value for each. With times 0, 1, 3 and values 0,
// 10, 20, t = 2 finds i = 2, a span of 2 and f = 0.5, giving 15. The two early returns keep i - 1
// and i within the keys.
template <class V>
V sample(const std::vector<float>& times, const std::vector<V>& values, float t) {
  if (t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  auto next = std::upper_bound(times.begin(), times.end(), t);
  std::size_t i = static_cast<std::size_t>(next - times.begin());
  float span = times[i] - times[i - 1];
  float f = span > 0.0f ? (t - times[i - 1]) / span : 1.0f;
  return values[i - 1] + (values[i] - values[i - 1]) * f;
}

}  // namespace

void AnimationPlayer::pose(const AnimClip& clip, float clipTime) {
  for (const AnimTrack& track : clip.tracks) {
    if (track.times.empty()) continue;
    Object* target = track.target.empty() ? &object() : object().find(track.target);
    // A part that has gone since the clip was checked is skipped, and the other tracks still move.
    if (target == nullptr) continue;
    if (!track.positions.empty())
      target->setLocalPosition(sample(track.times, track.positions, clipTime));
    if (!track.rotations.empty()) {
      // Angles are blended as plain numbers before the conversion, so halfway from 350 to 10
      // degrees is 180, not 0.
      target->setLocalRotation(eulerDegrees(sample(track.times, track.rotations, clipTime)));
    }
  }
}

}  // namespace gunsim
