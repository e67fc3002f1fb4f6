/*
 * Keeps one click sound across scene loads and plays it on request. Creation and playback both
 * search the world for it, so no stored pointer can outlive it.
 */
#include "platform/ui/click_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

namespace {

// The first match in walk order wins. `besides` lets a new component search without finding
// itself; null excludes nothing.
ClickSound* kept(const World& world, const ClickSound* besides) {
  ClickSound* found = nullptr;
  world.forEachObject([&](Object& o) {
    auto* c = o.get<ClickSound>();
    if (found == nullptr && c != nullptr && c != besides && o.root().survivesLoads()) found = c;
  });
  return found;
}

}  // namespace

void ClickSound::describe(Describe<ClickSound>& d) {
  d.field("sound", &ClickSound::sound).field("volume", &ClickSound::volume);
}

std::string ClickSound::check() const {
  if (sound == nullptr) return "'sound' is required";
  if (object().get<AudioSource>() == nullptr) return "a click sound needs an AudioSource beside it";
  return {};
}

void ClickSound::created() {
  if (kept(world(), this) != nullptr) {
    // Takes the whole root, so everything else placed under it goes too.
    world().destroy(object().root(), 0.0f);
    return;
  }
  world().keepAcrossLoads(object());
}

void ClickSound::play(World& world) {
  ClickSound* click = kept(world, nullptr);
  if (click == nullptr || click->sound == nullptr) return;
  if (auto* source = click->object().get<AudioSource>())
    source->playOneShot(*click->sound, click->volume);
}

}  // namespace gunsim
