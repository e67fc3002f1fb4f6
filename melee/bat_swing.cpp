/*
 * Starts one bat swing by drawing a sound, a pitch and a clip from the caller's random source.
 */
#include "melee/bat_swing.h"

#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"

namespace gunsim {

namespace {

template <class T>
const T& drawFrom(const std::vector<const T*>& list, Random& random) {
  return *list[static_cast<std::size_t>(random.range(0, static_cast<int>(list.size())))];
}

}  // namespace

void playSwing(AnimationPlayer& player, AudioSource& voice, const std::vector<const Sound*>& sounds,
               const std::vector<const AnimClip*>& clips, Random& random) {
  // The draws run in the order sound, pitch, clip; reordering them changes what a given random
  // state produces.
  voice.clip = &drawFrom(sounds, random);
  voice.pitch = 0.98f + 0.1f * random.u();
  voice.play();
  // The clip is made the default first because play is called without a name.
  player.setDefault(drawFrom(clips, random));
  player.play();
}

}  // namespace gunsim
