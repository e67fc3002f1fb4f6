#include "platform/core/sequence.h"

#include <array>
#include <new>

namespace gunsim {
namespace {

// Frames are kept by size in steps of kGrain bytes up to kKeptUpTo; larger
// ones come and go as they are.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kKeptUpTo = 4096;

struct FreeFrame {
  FreeFrame* next;
};

// Sequences live on the frame loop's thread; each thread keeps its own lists.
struct FreeFrames {
  std::array<FreeFrame*, kKeptUpTo / kGrain> bySize{};

  ~FreeFrames() {
    for (FreeFrame* at : bySize) {
      while (at != nullptr) ::operator delete(std::exchange(at, at->next));
    }
  }
};
thread_local FreeFrames freeFrames;

std::size_t sizeClass(std::size_t size) {
  return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  if (size > kKeptUpTo) return ::operator new(size);
  FreeFrame*& head = freeFrames.bySize[sizeClass(size)];
  if (head == nullptr) return ::operator new((sizeClass(size) + 1) * kGrain);
  return std::exchange(head, head->next);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (size > kKeptUpTo) {
    ::operator delete(frame);
    return;
  }
  FreeFrame*& head = freeFrames.bySize[sizeClass(size)];
  head = new (frame) FreeFrame{head};
}

}  // namespace gunsim
