#include "platform/platform_kinds.h"

#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/level/kinds.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace gunsim {

void addPlatformKinds(Kinds& kinds) {
  kinds.add<AudioSource>();
  kinds.add<AnimationPlayer>();
  kinds.add<Camera>();
  kinds.add<Mesh>();
  kinds.add<Text>();
  kinds.add<Image>();
  kinds.add<Control>();
}

}  // namespace gunsim
