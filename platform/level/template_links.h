#pragma once

#include <vector>

#include "platform/level/tree_builder.h"

namespace gunsim {

class AssetStore;

/// Points every "template" of the store's templates and scenes at the
/// template of that name, and refuses a layout that would never finish
/// building or would build too much: a template that contains itself,
/// objects nested deeper than kDeepestObjects, more than kMostObjects in one
/// build, or more than kMostObjectsInAll for the loader to check. Each
/// template is measured once, however often it is used.
/// Throws LevelError "<file>: <JSON pointer>: <reason>".
void linkTemplates(AssetStore& store);

/// Refuses a template that can build itself again, through the templates it
/// starts from and the templates its fields name (`spawns`, from building
/// each template once), however long the chain: each build would bring
/// another, without end.
void refuseSpawnLoops(const AssetStore& store, const std::vector<Spawn>& spawns);

}  // namespace gunsim
