#include "flow/shot_replay.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "firearms/firearm.h"
#include "flow/game_play_script.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/replay/replay_stage.h"

namespace gunsim {

namespace {

// Two seconds at the fastest screens' rates; a faster frame rate keeps less.
constexpr std::size_t kFramesKept = 300;
constexpr Micros kWindow = static_cast<Micros>((ShotReplay::kBefore + ShotReplay::kAfter) * 1e6);

}  // namespace

void ShotReplay::describe(Describe<ShotReplay>& d) {
  d.field("range", &ShotReplay::range)
      .field("viewOffset", &ShotReplay::viewOffset)
      .field("fieldOfView", &ShotReplay::fieldOfView)
      .field("caption", &ShotReplay::caption)
      .operation("Play", &ShotReplay::Play);
}

ShotReplay::ShotReplay() : recent_(kFramesKept), kept_(kFramesKept) {}

ShotReplay::~ShotReplay() = default;

std::string ShotReplay::check() const {
  return range ? "" : "'range' is required";
}

void ShotReplay::activated() {
  if (!stage_) stage_ = std::make_unique<ReplayStage>(world().kinds());
  world().setInterlude(this);
  // Shots taken before now are not this replay's to show.
  recent_.clear();
  kept_.clear();
  shotAt_.reset();
  watched_.clear();
  watchGuns();
  // Objects that came while nobody listened are found by a walk.
  stage_->lookAgain();
}

void ShotReplay::deactivated() {
  if (world().interlude() == this) world().setInterlude(nullptr);
  finish();
}

void ShotReplay::watchGuns() {
  std::vector<Watched> was = std::move(watched_);
  watched_.clear();
  if (!range) return;
  for (const Ref<Object>& entry : range->Guns) {
    const Object* gun = entry.get();
    auto same =
        std::find_if(was.begin(), was.end(), [gun](const Watched& w) { return w.gun == gun; });
    if (same != was.end() && gun != nullptr) {
      watched_.push_back(*same);
      continue;
    }
    Firearm* firearm = gun != nullptr ? gun->get<Firearm>() : nullptr;
    // Shots a gun took before it was watched are not this replay's to show.
    watched_.push_back({gun, firearm, firearm != nullptr ? firearm->shots() : 0});
  }
}

void ShotReplay::watchShots() {
  if (!range) return;
  const auto& guns = range->Guns;
  bool same = guns.size() == watched_.size();
  for (std::size_t i = 0; same && i < guns.size(); ++i) same = guns[i].get() == watched_[i].gun;
  if (!same) watchGuns();
  for (Watched& w : watched_) {
    const Firearm* gun = w.firearm.get();
    if (gun == nullptr || gun->shots() == w.shotsSeen) continue;
    w.shotsSeen = gun->shots();
    const Object& body = gun->object();
    if (!body.activeInScene()) continue;
    shotAt_ = world().now();
    keptCurrent_ = false;
    // The view stays where the shot had it: the gun may kick, the camera does not.
    const glm::vec3 port = gun->shellPos ? gun->shellPos->position() : body.position();
    const glm::quat facing = body.rotation();
    viewAt_ = port + facing * viewOffset;
    // Level with the floor, unless it looks straight up or down.
    const glm::vec3 look = port - viewAt_;
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    viewFacing_ = glm::length(glm::cross(look, up)) > 1e-6f
                      ? glm::quatLookAt(glm::normalize(look), up)
                      : facing;
  }
}

void ShotReplay::frameEnded(World& world) {
  watchShots();
  const Micros now = world.now();
  recent_.dropBefore(now - kWindow);
  stage_->record(world, recent_, now);
  // Once the shot's two seconds are over they are kept aside, so that Play
  // shows them however much later it comes.
  if (shotAt_ && !keptCurrent_ && now >= *shotAt_ + toMicros(kAfter)) {
    std::swap(kept_, recent_);
    recent_.clear();
    keptCurrent_ = true;
  }
  Micros oldest = now;
  for (const FrameRing* ring : {&recent_, &kept_}) {
    if (!ring->empty()) oldest = std::min(oldest, ring->oldest().at);
  }
  stage_->forgetBefore(oldest);
}

void ShotReplay::Play() {
  if (playing_ || !shotAt_ || !stage_ || clip().empty()) return;
  playAt_ = std::max(clip().oldest().at, *shotAt_ - toMicros(kBefore));
  playTo_ = std::min(clip().newest().at, *shotAt_ + toMicros(kAfter));
  stage_->setView(viewAt_, viewFacing_, fieldOfView);
  stage_->setCaption(caption);
  playing_ = true;
}

void ShotReplay::heldFrame(World& world, Micros dt) {
  // A tap anywhere goes back to the range at once.
  if (world.input().fireDown() || world.input().keyPressed("Escape")) {
    finish();
    return;
  }
  playAt_ += static_cast<Micros>(static_cast<double>(dt) * kSlowdown);
  if (playAt_ > playTo_) {
    finish();
    return;
  }
  const FrameRing& frames = clip();
  const std::size_t a = frames.lastAtOrBefore(playAt_);
  const std::size_t b = std::min(a + 1, frames.size() - 1);
  const Micros span = frames[b].at - frames[a].at;
  const float t =
      span > 0 ? std::clamp(static_cast<float>(playAt_ - frames[a].at) / static_cast<float>(span),
                            0.0f, 1.0f)
               : 0.0f;
  stage_->show(frames, a, b, t, world.screenSize());
}

void ShotReplay::finish() {
  playing_ = false;
  if (stage_) stage_->hide();
}

const World& ShotReplay::stage() const {
  return stage_->world();
}

void ShotReplay::objectJoined(Object& object) {
  stage_->objectJoined(object);
}

void ShotReplay::componentJoined(Component& component) {
  stage_->componentJoined(component);
}

void ShotReplay::objectLeft(Object& object) {
  stage_->objectLeft(object);
}

void ShotReplay::activityChanged(Object& object) {
  stage_->activityChanged(object);
}

const Camera& ShotReplay::replayCamera() const {
  return stage_->camera();
}

}  // namespace gunsim
