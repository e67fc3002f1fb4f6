#include "app/game.h"

#include <SDL.h>

#include "app/game_kinds.h"
#include "app/window_runner.h"
#include "flow/names.h"
#include "platform/files/asset_search.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/sqlite_prefs.h"

namespace gunsim {

namespace {

Kinds& filled(Kinds& kinds) {
  addGameKinds(kinds);
  return kinds;
}

AssetRoot openRoot(const std::filesystem::path& dir) {
  try {
    return AssetRoot(dir);
  } catch (const AssetError& e) {
    throw LevelError(e.what());
  }
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
  return text.empty() ? "none" : text;
}

}  // namespace

Game::Game(const Options& options) : Game(options, nullptr) {}

Game::Game(const Options& options, std::unique_ptr<Prefs> store)
    : assetDir_(chooseAssetDir(
          options,
          assetDirCandidates(executableDir(), GUNSIM_INSTALLED_ASSET_DIR, GUNSIM_ASSET_DIR))),
      files_(openRoot(assetDir_)),
      assets_(Assets::load(files_, filled(kinds_))),
      world_(kinds_, prefs_, options.seed) {
  // Which folder won says whether a moved, installed or source-tree game
  // runs. A note for people on stderr beside the log's lines, not a game
  // event: the World's log and its dump stay the same on every machine.
  SDL_Log("assets: level data from %s",
          assetDir_.empty() ? "the app's packed assets" : assetDir_.c_str());
  if (store) {
    prefs_.open(std::move(store));
  } else {
    // Asked for only when needed: the platform's folder is created on asking.
    const std::filesystem::path dataDir = options.dataDir ? *options.dataDir : defaultDataDir();
    prefs_.open(std::make_unique<SqlitePrefs>(dataDir, world_.log()));
  }
  world_.setScreenSize(landscapeScreen(options.size));
  installScenes(world_, assets_);

  const std::string scene = options.scene.empty() ? std::string(kLaunchScene) : options.scene;
  if (!world_.hasScene(scene)) {
    throw UsageError("there is no scene '" + scene + "' in " + assetDir_.string() +
                     " (scenes: " + joined(assets_.sceneNames()) + ")");
  }
  world_.loadSceneNow(scene);
}

Game::~Game() {
  // The store reports into the World's log: close it while the log is there.
  prefs_.close();
}

}  // namespace gunsim
