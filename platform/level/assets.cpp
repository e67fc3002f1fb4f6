#include "platform/level/assets.h"

#include <algorithm>
#include <set>

#include "platform/audio/sound_recipe.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/files/asset_root.h"
#include "platform/level/asset_store.h"
#include "platform/level/clip_reader.h"
#include "platform/level/level_file_reader.h"
#include "platform/level/level_json.h"
#include "platform/level/level_pointer.h"
#include "platform/level/template_links.h"
#include "platform/level/tree_builder.h"
#include "platform/level/wav_reader.h"
#include "platform/prefs/prefs.h"

namespace gunsim {

namespace fs = std::filesystem;

namespace {

// The one file of sounds/ that is not a sound.
constexpr const char* kSoundCategories = "categories";

/// One file of a folder: how the index and messages name it, its asset name.
struct AssetFile {
  std::string shown;  ///< "sounds/pistol_fire.json"
  std::string name;   ///< "pistol_fire"
  std::string extension;
};

// The indexed files of a folder of the asset root, sorted, so that the first
// error reported is the same on every machine. A folder the index leaves out
// holds nothing; a file of any other extension is refused, since it is most
// likely a typo.
std::vector<AssetFile> filesIn(const AssetRoot& root, const std::string& folder,
                               const std::set<std::string>& extensions) {
  std::vector<AssetFile> out;
  for (const std::string& shown : root.filesIn(folder)) {
    const fs::path path(shown);
    const std::string fileName = path.filename().string();
    if (fileName.empty() || path.parent_path() != folder) {
      throw LevelError(shown + ": only files are read here, no folders");
    }
    // Editors' hidden files and notes for people are not level data.
    if (fileName.front() == '.' || path.extension() == ".md") continue;
    std::string extension = path.extension().string();
    if (!extensions.contains(extension)) {
      std::string wanted;
      for (const auto& e : extensions) wanted += (wanted.empty() ? "" : " or ") + e;
      throw LevelError(shown + ": not a " + wanted + " file");
    }
    out.push_back({shown, path.stem().string(), std::move(extension)});
  }
  return out;
}

std::vector<std::uint8_t> readBytes(const AssetRoot& root, const AssetFile& file) {
  try {
    return root.read(file.shown);
  } catch (const AssetError& e) {
    throw LevelError(e.what());
  }
}

Json readJson(const AssetRoot& root, const AssetFile& file) {
  const auto bytes = readBytes(root, file);
  try {
    return parseLevelJson(bytes);
  } catch (const LevelError& e) {
    throw LevelError(file.shown + ": " + e.what());
  }
}

// Runs `read` on one file, naming the file in whatever it refuses.
template <class Read>
auto guarded(const AssetFile& file, Read read) {
  try {
    return read();
  } catch (const LevelError& e) {
    const std::string why = e.what();
    if (why.rfind(file.shown + ":", 0) == 0) throw;
    throw LevelError(file.shown + ": " + why);
  } catch (const Json::exception& e) {
    throw LevelError(file.shown + ": " + e.what());
  }
}

template <class Value>
void addOnce(std::map<std::string, Value, std::less<>>& to, const AssetFile& file, Value value,
             const char* what) {
  if (to.contains(file.name)) {
    throw LevelError(file.shown + ": a second " + what + " named '" + file.name + "'");
  }
  to.emplace(file.name, std::move(value));
}

}  // namespace

Assets::Assets(std::unique_ptr<AssetStore> store) : store_(std::move(store)) {}
Assets::Assets(Assets&&) noexcept = default;
Assets& Assets::operator=(Assets&&) noexcept = default;
Assets::~Assets() = default;

Assets Assets::load(const fs::path& dir, Kinds& kinds) {
  try {
    return load(AssetRoot(dir), kinds);
  } catch (const AssetError& e) {
    throw LevelError(e.what());
  }
}

Assets Assets::load(const AssetRoot& root, Kinds& kinds) {
  auto store = std::make_unique<AssetStore>();

  // sounds/categories.json is the mix the recipes name their levels from.
  const std::vector<AssetFile> soundFiles = filesIn(root, "sounds", {".json", ".wav"});
  auto isMix = [](const AssetFile& f) {
    return f.name == kSoundCategories && f.extension == ".json";
  };
  SoundCategories categories;
  for (const AssetFile& f : soundFiles) {
    if (isMix(f)) categories = guarded(f, [&] { return SoundCategories::read(readJson(root, f)); });
  }
  for (const AssetFile& f : soundFiles) {
    if (isMix(f)) continue;
    Sound sound = guarded(f, [&] {
      return f.extension == ".wav" ? readWav(f.name, readBytes(root, f))
                                   : readSound(f.name, readJson(root, f), categories);
    });
    addOnce(store->sounds, f, std::move(sound), "sound");
  }
  for (const AssetFile& f : filesIn(root, "clips", {".json"})) {
    addOnce(store->clips, f, guarded(f, [&] { return readClip(f.name, readJson(root, f)); }),
            "clip");
  }
  for (const AssetFile& f : filesIn(root, "templates", {".json"})) {
    LevelFile layout =
        guarded(f, [&] { return readTemplateFile(f.shown, f.name, readJson(root, f), kinds); });
    store->templates.emplace(f.name,
                             std::make_unique<LevelTemplate>(f.name, std::move(layout), *store));
  }
  for (const AssetFile& f : filesIn(root, "scenes", {".json"})) {
    store->scenes.emplace(
        f.name, guarded(f, [&] { return readSceneFile(f.shown, readJson(root, f), kinds); }));
  }

  linkTemplates(*store);

  // Build everything once in a world of its own: field values, references
  // and each component's own checks are only known on built objects.
  MemoryPrefs prefs;
  World trial(kinds, prefs);
  std::vector<Spawn> spawns;
  for (const auto& [name, t] : store->templates) {
    TreeBuilder builder(trial, *store);
    auto built = builder.templ(*t);
    builder.check();
    spawns.insert(spawns.end(), builder.spawns().begin(), builder.spawns().end());
    // Clones in the game copy what this build read.
    t->prepare(*built, builder);
  }
  refuseSpawnLoops(*store, spawns);
  for (const auto& [name, scene] : store->scenes) {
    TreeBuilder builder(trial, *store);
    auto built = builder.scene(scene);
    builder.check();
  }
  return Assets(std::move(store));
}

const Template* Assets::findTemplate(std::string_view name) const {
  auto found = store_->templates.find(name);
  return found == store_->templates.end() ? nullptr : found->second.get();
}

const AnimClip* Assets::findClip(std::string_view name) const {
  auto found = store_->clips.find(name);
  return found == store_->clips.end() ? nullptr : &found->second;
}

const Sound* Assets::findSound(std::string_view name) const {
  auto found = store_->sounds.find(name);
  return found == store_->sounds.end() ? nullptr : &found->second;
}

namespace {
template <class Map>
std::vector<std::string> namesOf(const Map& map) {
  std::vector<std::string> out;
  for (const auto& [name, value] : map) out.push_back(name);
  return out;
}
}  // namespace

std::vector<std::string> Assets::sceneNames() const {
  return namesOf(store_->scenes);
}
std::vector<std::string> Assets::templateNames() const {
  return namesOf(store_->templates);
}
std::vector<std::string> Assets::clipNames() const {
  return namesOf(store_->clips);
}
std::vector<std::string> Assets::soundNames() const {
  return namesOf(store_->sounds);
}

std::vector<std::unique_ptr<Object>> Assets::buildScene(std::string_view name, World& world) const {
  return store_->buildScene(name, world);
}

Assets loadAssets(const fs::path& dir, Kinds& kinds) {
  return Assets::load(dir, kinds);
}

void installScenes(World& world, const Assets& assets) {
  const AssetStore* store = assets.store_.get();
  for (const auto& [name, scene] : store->scenes) {
    world.addScene(name, [store, name = name](World& w) { return store->buildScene(name, w); });
  }
}

}  // namespace gunsim
