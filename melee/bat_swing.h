#pragma once

#include <vector>

namespace gunsim {

class AnimationPlayer;
class AudioSource;
class Random;
struct AnimClip;
struct Sound;

/// One swing of a bat: a sound drawn from `sounds` plays on `voice` at pitch
/// 0.98 + 0.1·u, and a clip drawn from `clips`, independently, becomes the
/// player's default clip and plays. Both lists hold at least one entry.
void playSwing(AnimationPlayer& player, AudioSource& voice, const std::vector<const Sound*>& sounds,
               const std::vector<const AnimClip*>& clips, Random& random);

}  // namespace gunsim
