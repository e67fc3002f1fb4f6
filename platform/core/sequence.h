#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/game_time.h"

namespace gunsim {

class Component;

/// A timed sequence: a coroutine member of a component, started with
/// `Component::start`. Its first step runs at once, inside that call; each
/// `co_await seconds(s)` or `co_await nextFrame()` ends a step. All sequences of
/// a component end when its object is deactivated or destroyed.
class Sequence {
 public:
  struct promise_type {
    Component* owner = nullptr;
    std::uint64_t id = 0;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    // Suspended until `start` binds it to its component and runs the first step.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Kept until its component sees it done and destroys it.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }

    // Frames come from lists of freed frames of their size, so that the
    // sequences a shot starts allocate nothing once the first few have run.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&&) = delete;
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine over; the Sequence no longer owns it.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  Handle handle_;
};

/// What a sequence awaits: resume once `delay` has passed, never in the same frame.
struct Wait {
  Micros delay;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

/// Wait this many seconds of game time; 0 resumes on the next frame.
inline Wait seconds(float s) {
  return Wait{toMicros(s)};
}

/// Wait one frame.
inline Wait nextFrame() {
  return Wait{0};
}

}  // namespace gunsim
