#pragma once

#include "platform/files/asset_root.h"

namespace gunsim::testing {

/// The game's own assets of this source tree, by their index.
inline const AssetRoot& shippedAssets() {
  static const AssetRoot root(GUNSIM_ASSET_DIR);
  return root;
}

}  // namespace gunsim::testing
