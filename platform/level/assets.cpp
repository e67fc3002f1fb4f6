#include "platform/level/assets.h"

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace gunsim {

class AssetStore {};

Assets::Assets(std::unique_ptr<AssetStore> store) : store_(std::move(store)) {}
Assets::Assets(Assets&&) noexcept = default;
Assets& Assets::operator=(Assets&&) noexcept = default;
Assets::~Assets() = default;

Assets Assets::load(const std::filesystem::path& dir, Kinds&) {
  throw LevelError(dir.string() + ": the level loader is not finished yet");
}

const Template* Assets::findTemplate(std::string_view) const {
  return nullptr;
}
const AnimClip* Assets::findClip(std::string_view) const {
  return nullptr;
}
const Sound* Assets::findSound(std::string_view) const {
  return nullptr;
}
std::vector<std::string> Assets::sceneNames() const {
  return {};
}
std::vector<std::string> Assets::templateNames() const {
  return {};
}
std::vector<std::string> Assets::clipNames() const {
  return {};
}
std::vector<std::string> Assets::soundNames() const {
  return {};
}

std::vector<std::unique_ptr<Object>> Assets::buildScene(std::string_view name, World&) const {
  throw LevelError("no scene named '" + std::string(name) + "'");
}

Assets loadAssets(const std::filesystem::path& dir, Kinds& kinds) {
  return Assets::load(dir, kinds);
}

void installScenes(World& world, const Assets& assets) {
  for (const std::string& name : assets.sceneNames()) {
    world.addScene(name, [&assets, name](World& w) { return assets.buildScene(name, w); });
  }
}

}  // namespace gunsim
