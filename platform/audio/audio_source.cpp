/*
 * Keeps the record of what an object sounds, one main voice and a list of one-shots, and has the
 * audio output start, move and stop them. When a voice ends is worked out in advance from the
 * world's clock, not asked of the output, so isPlaying behaves the same when nothing is rendered.
 * Voice number 0 means that there is no main voice.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/sound.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void AudioSource::describe(Describe<AudioSource>& d) {
  d.field("clip", &AudioSource::clip)
      .field("pitch", &AudioSource::pitch)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop);
}

AudioSource::~AudioSource() {
  if (!registered_) return;
  // Stopped before leaving the audio system, since a looping clip would otherwise have no source
  // left to end it.
  stop();
  world().audio().remove(*this);
}

void AudioSource::created() {
  world().audio().add(*this);
  registered_ = true;
}

AudioSource::Voice AudioSource::begin(const Sound& sound, float p, float v, bool looping) {
  AudioSystem& audio = world().audio();
  // The duration is fixed at the start: 3 seconds at pitch 1.5 last 2, and later changes to pitch
  // do not alter it. A pitch of zero or less gives 0, so a voice that does not loop ends at the
  // next advance.
  Voice voice{audio.nextVoice(), &sound, world().now(), p > 0.0f ? toMicros(sound.length / p) : 0};
  if (audio.heard()) audio.output().place(voice.voice, object().position());
  audio.output().start(voice.voice, sound, p, v, looping);
  return voice;
}

void AudioSource::place() {
  AudioOutput& out = world().audio().output();
  const glm::vec3 at = object().position();
  if (main_.voice != 0) out.place(main_.voice, at);
  for (const Voice& v : shots_) out.place(v.voice, at);
}

void AudioSource::play() {
  // The old voice is cut even when clip is null, so play without a clip silences the main voice.
  // One-shots sound on.
  if (main_.voice != 0) world().audio().output().stop(main_.voice);
  main_ = {};
  if (clip == nullptr) return;
  main_ = begin(*clip, pitch, volume, loop);
}

void AudioSource::playOneShot(const Sound& sound, float volumeScale) {
  shots_.push_back(begin(sound, pitch, volume * volumeScale, false));
}

std::vector<const Sound*> AudioSource::oneShots() const {
  std::vector<const Sound*> sounds;
  sounds.reserve(shots_.size());
  for (const Voice& v : shots_) sounds.push_back(v.sound);
  return sounds;
}

void AudioSource::stop() {
  AudioOutput& out = world().audio().output();
  if (main_.voice != 0) out.stop(main_.voice);
  main_ = {};
  for (const Voice& v : shots_) out.stop(v.voice);
  shots_.clear();
}

void AudioSource::advance(Micros now) {
  AudioOutput& out = world().audio().output();
  // loop is read afresh here, so clearing it after the clip's first full length ends the sound at
  // the next advance, even partway through a repeat.
  if (main_.voice != 0 && !loop && now - main_.startedAt >= main_.duration) {
    out.stop(main_.voice);
    main_ = {};
  }
  std::erase_if(shots_, [&](const Voice& v) {
    if (now - v.startedAt < v.duration) return false;
    out.stop(v.voice);
    return true;
  });
}

}  // namespace gunsim
