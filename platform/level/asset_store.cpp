/*
 * Looks up loaded assets by name and builds scenes from them. An unknown name throws LevelError,
 * so callers get a reference and have no null to test. The references point into the store's own
 * maps, so they hold only while the store and that entry live.
 */
#include "platform/level/asset_store.h"

#include "platform/core/object.h"
#include "platform/level/tree_builder.h"

namespace gunsim {

const Template& AssetStore::templ(std::string_view name) const {
  auto found = templates.find(name);
  if (found == templates.end()) throw LevelError("no template named '" + std::string(name) + "'");
  return *found->second;
}

const AnimClip& AssetStore::clip(std::string_view name) const {
  auto found = clips.find(name);
  if (found == clips.end()) throw LevelError("no clip named '" + std::string(name) + "'");
  return found->second;
}

const Sound& AssetStore::sound(std::string_view name) const {
  auto found = sounds.find(name);
  if (found == sounds.end()) throw LevelError("no sound named '" + std::string(name) + "'");
  return found->second;
}

std::vector<std::unique_ptr<Object>> AssetStore::buildScene(std::string_view name,
                                                            World& world) const {
  auto found = scenes.find(name);
  if (found == scenes.end()) throw LevelError("no scene named '" + std::string(name) + "'");
  // Each call builds a fresh set of objects, which the caller then owns; the stored layout is only
  // read.
  TreeBuilder builder(world, *this);
  return builder.scene(found->second);
}

}  // namespace gunsim
