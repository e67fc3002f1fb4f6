// A binary of its own: it replaces the global operator new to count what the
// range's frames allocate once every path has run at least once.
#include <execinfo.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "app/game_kinds.h"
#include "firearms/firearm.h"
#include "firearms/range_gun.h"
#include "flow/names.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/assets.h"
#include "platform/physics/collider.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/render/camera.h"

namespace {

bool counting = false;
std::int64_t allocations = 0;
// Where the first counted allocation came from, kept without allocating.
void* firstAt[32];
int firstDepth = 0;

void* allocate(std::size_t size, std::size_t alignment) {
  if (counting && allocations++ == 0) firstDepth = backtrace(firstAt, 32);
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size, 0);
}
void* operator new[](std::size_t size) {
  return allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

namespace gunsim {
namespace {

struct Gun {
  const char* name;
  int index;
  const char* object;
};

class SteadyFrameTest : public ::testing::TestWithParam<Gun> {};

// The trigger held on the range with the real level data and the store on
// disk: shots, flashes, casings made and cleared, clips posed, the counter
// written, reloads. Only a frame that makes objects (a casing's clone), or
// where such new ones start, may allocate.
TEST_P(SteadyFrameTest, AllocatesNothingOutsideTheFramesThatClone) {
  const Gun gun = GetParam();
  const auto dir = std::filesystem::temp_directory_path() /
                   ("gunsim-steady-" + std::to_string(getpid()) + "-" + gun.name);
  std::filesystem::remove_all(dir);
  Kinds kinds;
  addGameKinds(kinds);
  const Assets assets = loadAssets(GUNSIM_ASSET_DIR, kinds);
  Log storeLog;
  storeLog.setEcho(false);
  {
    SqlitePrefs prefs(dir, storeLog);
    prefs.setInt(kCurrentGunKey, gun.index);
    World world(kinds, prefs);
    world.log().setEcho(false);
    installScenes(world, assets);
    world.loadSceneNow(kGamePlayScene);
    for (int i = 0; i < 180; ++i) world.step();
    ASSERT_NE(world.interlude(), nullptr) << "the range's replay records every frame counted";

    Object& held = *world.findPath(gun.object);
    auto& firearm = dynamic_cast<Firearm&>(*findRangeGun(held));
    const Collider& trigger = *held.find("TriggerTouch")->get<Collider>();
    world.input().pointerDown(
        world.mainCamera()->project(trigger.worldCentre(), world.screenSize()));
    auto frame = [&] {
      world.step();
      // A fresh reserve before it runs dry, so that the gun keeps firing.
      if (firearm.ammo < firearm.clipSize) firearm.pickAmmo(8 * firearm.clipSize);
    };
    // Warm: every path taken at least once, reloads included.
    for (int i = 0; i < 3600; ++i) frame();

    const std::uint64_t shotsBefore = firearm.shots();
    int cloneFrames = 0;
    int reloads = 0;
    bool reloading = firearm.isreloading;
    backtrace(firstAt, 1);  // loads what backtrace needs before counting starts
    for (int i = 0; i < 1200; ++i) {
      const std::uint64_t made = world.objectsMade();
      const std::uint64_t started = world.componentsStarted();
      const std::int64_t before = allocations;
      counting = true;
      frame();
      counting = false;
      // A clone's objects and components are new, and they start on a later
      // frame, once shown.
      const bool cloned = world.objectsMade() != made;
      if (cloned || world.componentsStarted() != started) allocations = before;
      if (cloned) ++cloneFrames;
      if (firearm.isreloading && !reloading) ++reloads;
      reloading = firearm.isreloading;
    }
    EXPECT_GT(firearm.shots() - shotsBefore, 20u);
    EXPECT_GT(cloneFrames, 0);
    EXPECT_GT(reloads, 0);
    if (allocations != 0 && firstDepth > 0) backtrace_symbols_fd(firstAt, firstDepth, 2);
    EXPECT_EQ(allocations, 0) << "the first allocation's calls are above, innermost first";
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryHeldGun, SteadyFrameTest,
                         ::testing::Values(Gun{"pistol", 0, "Pistol"},
                                           Gun{"machinegun", 5, "MachineGun"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gunsim
