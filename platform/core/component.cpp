/*
 * Runs a component's timed calls and coroutine sequences on top of the world's scheduler. `start`
 * takes over a sequence's handle and runs its first step; a `Wait` inside it asks the scheduler to
 * resume it later by id, and `resumeSequence` looks that id up again. The component owns the
 * handles in `sequences_` and destroys each once, when it finishes, is ended, or the component
 * dies.
 */
#include "platform/core/component.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/level/component_type.h"

namespace gunsim {

Component::~Component() {
  for (Running& s : sequences_) s.handle.destroy();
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
  // The reference points into `calls_`, so booking another operation may leave it dangling.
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
  // The promise needs its owner and id before the first step, since a `Wait` reached in that step
  // reads both.
  handle.promise().owner = this;
  handle.promise().id = id;
  sequences_.push_back(Running{id, handle, false, false});
  resumeSequence(id);
}

Component::Running* Component::running(std::uint64_t id) {
  // Ids grow with every start and the list keeps its order: it is sorted.
  auto at = std::lower_bound(sequences_.begin(), sequences_.end(), id,
                             [](const Running& s, std::uint64_t wanted) { return s.id < wanted; });
  return at != sequences_.end() && at->id == id ? &*at : nullptr;
}

void Component::resumeSequence(std::uint64_t id) {
  Running* s = running(id);
  // A resume can arrive after its sequence has ended; the id is then not found and nothing
  // happens.
  if (s == nullptr || s->ended) return;
  const Sequence::Handle handle = s->handle;
  s->stepping = true;
  handle.resume();
  // The step may have started or ended other sequences, moving the list.
  s = running(id);
  s->stepping = false;
  // `ended` may have been set during the step by `endSequences`, which left this handle for us to
  // destroy even though the coroutine is not done.
  if (handle.done() || s->ended) {
    handle.destroy();
    sequences_.erase(sequences_.begin() + (s - sequences_.data()));
  }
}

void Component::endSequences() {
  // A sequence in the middle of its step finishes it; the resumer destroys it.
  std::erase_if(sequences_, [](Running& s) {
    s.ended = true;
    // Destroying a coroutine while it is running is undefined, so this one is only marked.
    if (s.stepping) return false;
    s.handle.destroy();
    return true;
  });
}

void Wait::await_suspend(Sequence::Handle handle) const {
  Component& owner = *handle.promise().owner;
  World& w = owner.world();
  w.scheduler().resumeLater(owner, handle.promise().id, w.now() + delay, w.frame());
}

}  // namespace gunsim
