#include "platform/audio/openal_output.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <utility>

#include "platform/audio/sound.h"
#include "platform/core/log.h"

namespace gunsim {

std::unique_ptr<OpenAlOutput> OpenAlOutput::open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context));
}

OpenAlOutput::OpenAlOutput(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {
  alGetError();
  for (std::size_t i = 0; i < kVoices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    // A device may offer fewer sources; the pool is then smaller.
    if (alGetError() != AL_NO_ERROR) break;
    // Voices are heard as they are, centred: the game places nothing in space.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    slots_.push_back({source});
  }
}

OpenAlOutput::~OpenAlOutput() {
  for (Slot& s : slots_) {
    alSourceStop(s.source);
    alSourcei(s.source, AL_BUFFER, 0);
    alDeleteSources(1, &s.source);
  }
  for (auto& [sound, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

bool OpenAlOutput::failed() {
  if (alGetError() == AL_NO_ERROR) return false;
  ++errors_;
  return true;
}

void OpenAlOutput::prepare(const Sound& sound) {
  bufferFor(sound);
}

unsigned OpenAlOutput::bufferFor(const Sound& sound) {
  if (auto found = buffers_.find(&sound); found != buffers_.end()) return found->second;
  if (sound.samples.empty() || sound.sampleRate <= 0) return 0;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (failed()) return 0;
  alBufferData(buffer, AL_FORMAT_MONO16, sound.samples.data(),
               static_cast<ALsizei>(sound.samples.size() * sizeof(sound.samples[0])),
               sound.sampleRate);
  if (failed()) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.emplace(&sound, buffer);
  return buffer;
}

OpenAlOutput::Slot& OpenAlOutput::freeSlot() {
  auto idle =
      std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.voice == 0; });
  if (idle != slots_.end()) return *idle;
  // Next best: a voice the device has already played out.
  for (Slot& s : slots_) {
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
      release(s);
      return s;
    }
  }
  Slot& oldest = *std::min_element(slots_.begin(), slots_.end(),
                                   [](const Slot& a, const Slot& b) { return a.order < b.order; });
  release(oldest);
  return oldest;
}

void OpenAlOutput::start(std::uint64_t voice, const Sound& sound, float pitch, float volume,
                         bool loop) {
  // The model gives a voice at pitch 0 or below no time at all: nothing to hear.
  if (slots_.empty() || pitch <= 0.0f) return;
  const unsigned buffer = bufferFor(sound);
  if (buffer == 0) return;
  Slot& slot = freeSlot();
  alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(slot.source, AL_PITCH, pitch);
  alSourcef(slot.source, AL_GAIN, std::max(volume, 0.0f));
  alSourcei(slot.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  if (!paused_) alSourcePlay(slot.source);
  if (failed()) {
    alSourcei(slot.source, AL_BUFFER, 0);
    alGetError();
    return;
  }
  slot.voice = voice;
  slot.order = ++taken_;
  slot.waiting = paused_;
}

void OpenAlOutput::release(Slot& slot) {
  alSourceStop(slot.source);
  alSourcei(slot.source, AL_BUFFER, 0);
  slot.voice = 0;
  slot.waiting = false;
}

void OpenAlOutput::stop(std::uint64_t voice) {
  if (Slot* s = find(voice)) release(*s);
  failed();
}

void OpenAlOutput::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (Slot& s : slots_) {
    if (s.voice == 0) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) {
      alSourcePause(s.source);
    } else if (!paused && (state == AL_PAUSED || s.waiting)) {
      alSourcePlay(s.source);
      s.waiting = false;
    }
  }
  failed();
}

bool OpenAlOutput::pauseDevice(bool paused) {
  if (paused == devicePaused_) return devicePaused_;
  if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") == ALC_FALSE) return devicePaused_;
  const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
  auto call = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, name));
  if (call == nullptr) return devicePaused_;
  call(device_);
  if (alcGetError(device_) == ALC_NO_ERROR) devicePaused_ = paused;
  return devicePaused_;
}

OpenAlOutput::Slot* OpenAlOutput::find(std::uint64_t voice) {
  return const_cast<Slot*>(std::as_const(*this).find(voice));
}

const OpenAlOutput::Slot* OpenAlOutput::find(std::uint64_t voice) const {
  auto found = std::find_if(slots_.begin(), slots_.end(),
                            [voice](const Slot& s) { return voice != 0 && s.voice == voice; });
  return found == slots_.end() ? nullptr : &*found;
}

std::optional<OpenAlOutput::VoiceState> OpenAlOutput::voice(std::uint64_t voice) const {
  const Slot* s = find(voice);
  if (s == nullptr) return std::nullopt;
  VoiceState v;
  ALint state = AL_STOPPED, looping = AL_FALSE;
  alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  alGetSourcei(s->source, AL_LOOPING, &looping);
  alGetSourcef(s->source, AL_PITCH, &v.pitch);
  alGetSourcef(s->source, AL_GAIN, &v.gain);
  v.sounding = state == AL_PLAYING;
  v.paused = state == AL_PAUSED || s->waiting;
  v.looping = looping == AL_TRUE;
  return v;
}

std::string OpenAlOutput::deviceName() const {
  const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
  return name == nullptr ? std::string() : std::string(name);
}

std::unique_ptr<AudioOutput> openAudioOutput(Log& log) {
  if (auto out = OpenAlOutput::open()) return out;
  log.line("audio: no sound device opened; the game runs without sound");
  return std::make_unique<NullAudioOutput>();
}

}  // namespace gunsim
