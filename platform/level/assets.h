#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/level/load_context.h"

namespace gunsim {

class Kinds;
class Object;
class Template;
class World;
struct AnimClip;
struct Sound;
class AssetStore;
class AssetRoot;

/// Every scene, template, clip and sound of the level design, read from an
/// asset root by its index and checked whole at start-up:
///   scenes/NAME.json, templates/NAME.json, clips/NAME.json,
///   sounds/NAME.json (a recipe) or sounds/NAME.wav (16-bit PCM).
/// The file name is the asset's name. Movable; what it hands out (templates,
/// clips, sounds, scene builders) stays valid while it lives, so keep it
/// alive as long as any World that uses it.
class Assets {
 public:
  /// Reads and checks every indexed file of `root`. Throws LevelError with
  /// "<file>: <JSON pointer>: <reason>" for the first bad one, and for a file
  /// the index names that cannot be read. The component kinds are taken from
  /// `kinds`, which must be the Worlds' kinds too.
  static Assets load(const AssetRoot& root, Kinds& kinds);
  /// The same for the asset root at `dir`; a root without an index is refused
  /// as LevelError too.
  static Assets load(const std::filesystem::path& dir, Kinds& kinds);

  Assets(Assets&&) noexcept;
  Assets& operator=(Assets&&) noexcept;
  ~Assets();

  /// The template, clip or sound of that name, or null.
  [[nodiscard]] const Template* findTemplate(std::string_view name) const;
  [[nodiscard]] const AnimClip* findClip(std::string_view name) const;
  [[nodiscard]] const Sound* findSound(std::string_view name) const;

  /// Names of every scene, template, clip and sound, sorted.
  [[nodiscard]] std::vector<std::string> sceneNames() const;
  [[nodiscard]] std::vector<std::string> templateNames() const;
  [[nodiscard]] std::vector<std::string> clipNames() const;
  [[nodiscard]] std::vector<std::string> soundNames() const;

  /// Builds the top-level objects of a scene, detached, fields set, no step
  /// run (what World::addScene wants). Throws LevelError for an unknown name.
  [[nodiscard]] std::vector<std::unique_ptr<Object>> buildScene(std::string_view name,
                                                                World& world) const;

 private:
  friend void installScenes(World& world, const Assets& assets);
  explicit Assets(std::unique_ptr<AssetStore> store);
  std::unique_ptr<AssetStore> store_;
};

/// The same as `Assets::load`.
Assets loadAssets(const std::filesystem::path& dir, Kinds& kinds);

/// Registers every scene of `assets` with `world` under its name.
void installScenes(World& world, const Assets& assets);

}  // namespace gunsim
