#include "platform/core/component.h"

#include "platform/core/world.h"
#include "platform/level/component_type.h"

namespace gunsim {

Component::~Component() {
  for (auto& [id, s] : sequences_) s.handle.destroy();
}

World& Component::world() const {
  return object_->world();
}

const std::string& Component::kind() const {
  return type_->kind;
}

bool Component::activeInScene() const {
  return object_->activeInScene();
}

Component::CallBook& Component::book(const OperationInfo& op) {
  for (auto& b : calls_) {
    if (b.op == &op) return b;
  }
  return calls_.emplace_back(CallBook{&op, 0, 0});
}

bool Component::armCall(std::string_view op, float delaySeconds) {
  const OperationInfo* info = type_->operation(op);
  if (info == nullptr) {
    world().log().line(kind() + " has no operation '" + std::string(op) + "' to call later");
    return false;
  }
  World& w = world();
  return w.scheduler().arm(*this, *info, w.now() + toMicros(delaySeconds), w.frame());
}

void Component::cancelCalls(std::string_view op) {
  if (const OperationInfo* info = type_->operation(op)) world().scheduler().cancel(*this, *info);
}

int Component::pendingCalls(std::string_view op) const {
  for (const auto& b : calls_) {
    if (b.op->name == op) return b.pending;
  }
  return 0;
}

void Component::start(Sequence sequence) {
  if (!activeInScene()) {
    world().log().line(kind() + " on " + object_->path() +
                       " cannot start a sequence while inactive");
    return;
  }
  Sequence::Handle handle = sequence.release();
  const std::uint64_t id = world().nextSequenceId();
  handle.promise().owner = this;
  handle.promise().id = id;
  sequences_.emplace(id, Running{handle, false, false});
  resumeSequence(id);
}

void Component::resumeSequence(std::uint64_t id) {
  auto found = sequences_.find(id);
  if (found == sequences_.end() || found->second.ended) return;
  // The record stays where it is while the step starts other sequences.
  Running& s = found->second;
  s.stepping = true;
  s.handle.resume();
  s.stepping = false;
  if (s.handle.done() || s.ended) {
    s.handle.destroy();
    sequences_.erase(id);
  }
}

void Component::endSequences() {
  // A sequence in the middle of its step finishes it; the resumer destroys it.
  for (auto at = sequences_.begin(); at != sequences_.end();) {
    Running& s = at->second;
    s.ended = true;
    if (s.stepping) {
      ++at;
      continue;
    }
    s.handle.destroy();
    at = sequences_.erase(at);
  }
}

void Wait::await_suspend(Sequence::Handle handle) const {
  Component& owner = *handle.promise().owner;
  World& w = owner.world();
  w.scheduler().resumeLater(owner, handle.promise().id, w.now() + delay, w.frame());
}

}  // namespace gunsim
