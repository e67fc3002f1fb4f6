/*
 * Walks the registered sources to advance and place their voices, passes the listener and the room
 * on to one output, and skips sources that are idle or whose object is destroyed.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"

namespace gunsim {

void AudioSystem::add(AudioSource& source) {
  sources_.push_back(&source);
}

void AudioSystem::remove(AudioSource& source) {
  std::erase(sources_, &source);
}

void AudioSystem::setOutput(AudioOutput* output) {
  // A null output falls back to the silent one, so the pointer stays usable; the new output is
  // handed the current room.
  output_ = output == nullptr ? &silent_ : output;
  output_->setRoom(room_);
}

void AudioSystem::setRoom(const Room* room) {
  room_ = room;
  output_->setRoom(room);
}

void AudioSystem::listen(const glm::vec3& position, const glm::quat& rotation) {
  output_->listen(position, rotation);
  for (AudioSource* s : sources_) {
    if (s->isPlaying() && !s->object().destroyed()) s->place();
  }
}

void AudioSystem::advance(Micros now) {
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    AudioSource* s = sources_[i];
    if (s->isPlaying() && !s->object().destroyed()) s->advance(now);
  }
}

}  // namespace gunsim
