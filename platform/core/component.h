#pragma once

#include <coroutine>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/sequence.h"

namespace gunsim {

class ComponentType;
class Object;
class World;
struct OperationInfo;

/// A behaviour on an object. The engine runs its lifecycle steps in one fixed
/// order (World::step documents it): `created` once when it enters the world,
/// `activated` each time its object becomes active in the scene, `started` once
/// before its first tick, `tick` every frame while active, and `deactivated`
/// each time it becomes inactive, is destroyed, or its scene goes away.
class Component {
 public:
  Component() = default;
  virtual ~Component();
  // Components live in one place, on their object; copies would dangle.
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void created() {}
  virtual void activated() {}
  virtual void started() {}
  virtual void tick() {}
  virtual void deactivated() {}

  /// Why this component's level data cannot work (a reference of the wrong
  /// kind, a name it does not know), or "" when it can. The loader refuses
  /// the file with this reason.
  [[nodiscard]] virtual std::string check() const { return {}; }

  [[nodiscard]] Object& object() const { return *object_; }
  [[nodiscard]] World& world() const;
  [[nodiscard]] const ComponentType& type() const { return *type_; }
  [[nodiscard]] const std::string& kind() const;
  [[nodiscard]] bool activeInScene() const;
  [[nodiscard]] bool hasStarted() const { return started_; }

  /// The first component of kind T on this component's own object, or null.
  template <class T>
  [[nodiscard]] T* get() const;

  /// Arms a timed call of this component's operation `op` after `delaySeconds`
  /// (0 runs it on the next frame). At most 8 calls of one name are pending; a
  /// ninth is dropped. Returns whether it was armed.
  bool armCall(std::string_view op, float delaySeconds);

  /// Removes every pending timed call of `op` on this component.
  void cancelCalls(std::string_view op);

  /// Timed calls of `op` now pending on this component.
  [[nodiscard]] int pendingCalls(std::string_view op) const;

  /// Starts a timed sequence: its first step runs now, inside this call. Refused
  /// with a log line when the object is not active in the scene.
  void start(Sequence sequence);

  /// Sequences of this component still running.
  [[nodiscard]] std::size_t runningSequences() const { return sequences_.size(); }

 private:
  friend class Object;
  friend class World;
  friend class Scheduler;

  struct CallBook {
    const OperationInfo* op;
    int pending;
    std::uint32_t epoch;
  };
  struct Running {
    std::uint64_t id;
    Sequence::Handle handle;
    bool stepping;
    bool ended;
  };

  CallBook& book(const OperationInfo& op);
  // The running sequence with this id, or null; a step may move the list.
  Running* running(std::uint64_t id);
  void resumeSequence(std::uint64_t id);
  void endSequences();

  Object* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  bool started_ = false;
  bool enabled_ = false;      // `activated` ran and `deactivated` has not since
  bool ticksListed_ = false;  // in the World's tick list
  std::vector<CallBook> calls_;
  std::vector<Running> sequences_;  // few at a time: a list keeps its room
};

}  // namespace gunsim

#include "platform/core/object.h"

namespace gunsim {
template <class T>
T* Component::get() const {
  return object_->get<T>();
}
}  // namespace gunsim
