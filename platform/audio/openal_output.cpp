/*
 * Plays voices on OpenAL sources borrowed from a pool. `start` uploads or reuses a sound's buffer,
 * gets a slot from `freeSlot` and sets the source's properties again, because the source still
 * carries the last voice's settings. `stop` turns the gain to 0 and leaves the slot fading;
 * `releaseFinishedFades`, run by `listen` and `freeSlot`, later frees it. A slot is therefore
 * free, held by a voice, or fading, told apart by `voice` and `fadingSince`. Errors are mostly
 * read after groups of calls through `failed`, which counts them and clears the flag for the next
 * group.
 */
#include "platform/audio/openal_output.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/audio/room.h"
#include "platform/audio/sound.h"
#include "platform/core/log.h"

namespace gunsim {

/// The effects extension's calls, found at run time: a device may lack it.
struct OpenAlOutput::Effects {
  LPALGENEFFECTS genEffects = nullptr;
  LPALDELETEEFFECTS deleteEffects = nullptr;
  LPALEFFECTI effecti = nullptr;
  LPALEFFECTF effectf = nullptr;
  LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
  LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
  LPALAUXILIARYEFFECTSLOTI sloti = nullptr;
  LPALCGETINTEGER64VSOFT deviceClock = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

  template <class F>
  static void find(F& f, const char* name) {
    f = reinterpret_cast<F>(alGetProcAddress(name));
  }
  [[nodiscard]] bool complete() const {
    return genEffects && deleteEffects && effecti && effectf && genSlots && deleteSlots && sloti;
  }
};

namespace {

template <class F>
F deviceCall(ALCdevice* device, const char* name) {
  return reinterpret_cast<F>(alcGetProcAddress(device, name));
}

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::make(ALCdevice* device, const ALCint* attributes,
                                                 bool loopback) {
  // Owns `device` from here on: it is closed if the context fails, and otherwise passes to the new
  // object. A null device gives null, so callers can hand over the result of an open call
  // unchecked.
  if (device == nullptr) return nullptr;
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context, loopback));
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::open() {
  return make(alcOpenDevice(nullptr), nullptr, false);
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::openLoopback(int sampleRate) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) return nullptr;
  auto openDevice = deviceCall<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
  if (openDevice == nullptr) return nullptr;
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               0};
  return make(openDevice(nullptr), attributes, true);
}

OpenAlOutput::OpenAlOutput(ALCdevice* device, ALCcontext* context, bool loopback)
    : device_(device), context_(context), loopback_(loopback), effects_(new Effects) {
  alGetError();
  Effects& fx = *effects_;
  if (alcIsExtensionPresent(device, "ALC_SOFT_device_clock") == ALC_TRUE) {
    fx.deviceClock = deviceCall<LPALCGETINTEGER64VSOFT>(device, "alcGetInteger64vSOFT");
  }
  if (loopback)
    fx.renderSamples = deviceCall<LPALCRENDERSAMPLESSOFT>(device, "alcRenderSamplesSOFT");
  if (alcIsExtensionPresent(device, "ALC_EXT_EFX") == ALC_TRUE) {
    Effects::find(fx.genEffects, "alGenEffects");
    Effects::find(fx.deleteEffects, "alDeleteEffects");
    Effects::find(fx.effecti, "alEffecti");
    Effects::find(fx.effectf, "alEffectf");
    Effects::find(fx.genSlots, "alGenAuxiliaryEffectSlots");
    Effects::find(fx.deleteSlots, "alDeleteAuxiliaryEffectSlots");
    Effects::find(fx.sloti, "alAuxiliaryEffectSloti");
  }
  if (fx.complete()) {
    fx.genEffects(1, &effect_);
    fx.effecti(effect_, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    fx.genSlots(1, &effectSlot_);
    // Without a room the slot holds no effect: placed voices send to silence.
    if (failed()) {
      // Both ids go back to 0 together; a slot id of 0 is what `start`, `setRoom` and
      // `hasRoomEffects` read as no reverberation. The last error read clears whatever the
      // deletions raised.
      if (effectSlot_ != 0) fx.deleteSlots(1, &effectSlot_);
      if (effect_ != 0) fx.deleteEffects(1, &effect_);
      effect_ = effectSlot_ = 0;
      alGetError();
    }
  }
  // Sounds are heard as they are where they play: no Doppler shift from a
  // casing falling past or a listener turning.
  alDopplerFactor(0.0f);
  for (std::size_t i = 0; i < kVoices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    // A device may offer fewer sources; the pool is then smaller.
    if (alGetError() != AL_NO_ERROR) break;
    alSourcef(source, AL_REFERENCE_DISTANCE, kFullLevelWithin);
    slots_.push_back({source});
  }
}

OpenAlOutput::~OpenAlOutput() {
  // Order matters: OpenAL refuses to delete a buffer or an effect slot that a source still uses,
  // so the sources go first. All of this needs the context, which is destroyed before its device
  // is closed.
  for (Slot& s : slots_) {
    alSourceStop(s.source);
    alSourcei(s.source, AL_BUFFER, 0);
    alDeleteSources(1, &s.source);
  }
  for (auto& [sound, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  if (effectSlot_ != 0) effects_->deleteSlots(1, &effectSlot_);
  if (effect_ != 0) effects_->deleteEffects(1, &effect_);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

bool OpenAlOutput::failed() {
  // OpenAL keeps an error until it is read, so one call here covers the calls since the last read
  // and counts them as one error at most.
  if (alGetError() == AL_NO_ERROR) return false;
  ++errors_;
  return true;
}

std::int64_t OpenAlOutput::clock() const {
  if (effects_->deviceClock != nullptr) {
    ALCint64SOFT ns = 0;
    // This clock moves with the device's mixing, so on a loopback device fades age only as
    // `render` is called. Without the extension the steady clock stands in, also in nanoseconds.
    effects_->deviceClock(device_, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
    return ns;
  }
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void OpenAlOutput::render(std::span<float> stereo) {
  if (!loopback_ || effects_->renderSamples == nullptr) return;
  effects_->renderSamples(device_, stereo.data(), static_cast<ALCsizei>(stereo.size() / 2));
}

void OpenAlOutput::prepare(const Sound& sound) {
  bufferFor(sound);
}

unsigned OpenAlOutput::bufferFor(const Sound& sound) {
  // Keyed by the sound's address and kept until the destructor: a sound must keep its address and
  // its samples while this output may play it. A failed upload returns 0 and is not remembered, so
  // the next call tries again.
  if (auto found = buffers_.find(&sound); found != buffers_.end()) return found->second;
  const std::vector<std::int16_t>& samples = sound.pcm();
  if (samples.empty() || sound.sampleRate <= 0) return 0;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (failed()) return 0;
  alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(samples[0])), sound.sampleRate);
  if (failed()) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.emplace(&sound, buffer);
  return buffer;
}

// Needs a non-empty pool, which `start` checks first. The slot returned has no voice and no
// buffer, whatever it held before.
OpenAlOutput::Slot& OpenAlOutput::freeSlot() {
  releaseFinishedFades();
  auto idle = std::find_if(slots_.begin(), slots_.end(),
                           [](const Slot& s) { return s.voice == 0 && !s.fadingSince; });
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
  // Then the fade that began first, then the oldest voice.
  auto fade = std::min_element(slots_.begin(), slots_.end(), [](const Slot& a, const Slot& b) {
    // Fading slots sort before the others. With fades begun at 900 and 500 and voices of order 1
    // and 2, the fade from 500 goes; without fades, the voice of order 1.
    if (a.fadingSince.has_value() != b.fadingSince.has_value()) return a.fadingSince.has_value();
    return a.fadingSince.has_value() ? *a.fadingSince < *b.fadingSince : a.order < b.order;
  });
  release(*fade);
  return *fade;
}

void OpenAlOutput::start(std::uint64_t voice, const Sound& sound, float pitch, float volume,
                         bool loop) {
  // The model gives a voice at pitch 0 or below no time at all: nothing to hear.
  if (slots_.empty() || pitch <= 0.0f) return;
  const unsigned buffer = bufferFor(sound);
  if (buffer == 0) return;
  Slot& slot = freeSlot();
  const ALuint source = slot.source;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_PITCH, pitch);
  alSourcef(source, AL_GAIN, std::max(volume, 0.0f));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // A placed sound is heard from where it plays and in the room; the others
  // (the interface) sit centred on the listener, dry.
  const glm::vec3 at = placedVoice_ == voice ? placedAt_ : listener_;
  alSourcei(source, AL_SOURCE_RELATIVE, sound.placed ? AL_FALSE : AL_TRUE);
  if (sound.placed) {
    alSource3f(source, AL_POSITION, at.x, at.y, at.z);
  } else {
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }
  // With OpenAL's default distance model the gain at 10 units is 2 / (2 + 0.5 * (10 - 2)), a
  // third; a factor of 0 switches the falloff off.
  alSourcef(source, AL_ROLLOFF_FACTOR, sound.placed ? kRolloff : 0.0f);
  if (effectSlot_ != 0) {
    // The send is cleared for unplaced sounds too, as the source may last have served a placed
    // one.
    const ALint send = sound.placed ? static_cast<ALint>(effectSlot_) : AL_EFFECTSLOT_NULL;
    alSource3i(source, AL_AUXILIARY_SEND_FILTER, send, 0, AL_FILTER_NULL);
  }
  // While paused the source is loaded but not played; `waiting` makes `setPaused` start it on
  // resume.
  if (!paused_) alSourcePlay(source);
  if (failed()) {
    alSourcei(source, AL_BUFFER, 0);
    alGetError();
    return;
  }
  slot.voice = voice;
  slot.order = ++taken_;
  slot.waiting = paused_;
}

void OpenAlOutput::release(Slot& slot) {
  // Stopping comes first: OpenAL does not let the buffer of a playing or paused source be changed.
  alSourceStop(slot.source);
  alSourcei(slot.source, AL_BUFFER, 0);
  slot.voice = 0;
  slot.waiting = false;
  slot.fadingSince.reset();
}

void OpenAlOutput::releaseFinishedFades() {
  const std::int64_t now = clock();
  const auto hold = static_cast<std::int64_t>(kFadeHold * 1e9);
  for (Slot& s : slots_) {
    // 0.1 s is 100,000,000 ns: a fade begun at 2.00 s is released on the first check at 2.10 s or
    // later.
    if (s.fadingSince && now - *s.fadingSince >= hold) release(s);
  }
}

void OpenAlOutput::stop(std::uint64_t voice) {
  Slot* s = find(voice);
  if (s == nullptr) return;
  if (paused_) {
    // A paused source is not mixed, so a fade would make no progress; nothing is heard, and it can
    // go at once.
    release(*s);
  } else {
    // The device moves a source to a new gain over its next mix, so setting
    // it to 0 fades the voice out in a few milliseconds instead of cutting it
    // (a click); its source is stopped once the fade has run out.
    alSourcef(s->source, AL_GAIN, 0.0f);
    // From here `find` no longer matches the voice, and `fadingSince` keeps the slot from being
    // taken as idle.
    s->voice = 0;
    s->fadingSince = clock();
  }
  failed();
}

void OpenAlOutput::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (Slot& s : slots_) {
    if (s.fadingSince) {
      // Pausing would freeze a fade halfway, so it is cut off instead.
      release(s);
      continue;
    }
    if (s.voice == 0) continue;
    // A voice that has played out reads as stopped, so neither branch touches it and a resume does
    // not replay it.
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

void OpenAlOutput::place(std::uint64_t voice, const glm::vec3& position) {
  if (Slot* s = find(voice)) {
    alSource3f(s->source, AL_POSITION, position.x, position.y, position.z);
    failed();
    return;
  }
  // Kept for a `start` that follows. There is room for one voice, so a second early placement
  // replaces the first; a placed sound started without one begins at the listener.
  placedVoice_ = voice;
  placedAt_ = position;
}

void OpenAlOutput::listen(const glm::vec3& position, const glm::quat& rotation) {
  listener_ = position;
  // Unrotated, the listener faces -Z with +Y up; OpenAL takes the two directions as one array of
  // six, forward first.
  const glm::vec3 at = rotation * glm::vec3(0.0f, 0.0f, -1.0f);
  const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  const ALfloat orientation[] = {at.x, at.y, at.z, up.x, up.y, up.z};
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  alListenerfv(AL_ORIENTATION, orientation);
  failed();
  releaseFinishedFades();
}

void OpenAlOutput::setRoom(const Room* room) {
  if (effectSlot_ == 0) return;
  const Effects& fx = *effects_;
  if (room == nullptr) {
    fx.sloti(effectSlot_, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
  } else {
    // Clamped to the ranges the reverb effect accepts, since a value outside is refused as an
    // error: a room decay of 30 is loaded as 20.
    fx.effectf(effect_, AL_REVERB_DECAY_TIME, std::clamp(room->decay, 0.1f, 20.0f));
    fx.effectf(effect_, AL_REVERB_GAIN, std::clamp(room->level, 0.0f, 1.0f));
    fx.effectf(effect_, AL_REVERB_REFLECTIONS_GAIN, std::clamp(room->reflections, 0.0f, 3.16f));
    fx.effectf(effect_, AL_REVERB_REFLECTIONS_DELAY, std::clamp(room->predelay, 0.0f, 0.3f));
    fx.effectf(effect_, AL_REVERB_DECAY_HFRATIO, std::clamp(room->damping, 0.1f, 2.0f));
    // A slot takes a copy of the effect as it stands when loaded.
    fx.sloti(effectSlot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect_));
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
  // The state changes only when the device reports no error, so the result tells what happened and
  // not what was asked.
  if (alcGetError(device_) == ALC_NO_ERROR) devicePaused_ = paused;
  return devicePaused_;
}

OpenAlOutput::Slot* OpenAlOutput::find(std::uint64_t voice) {
  return const_cast<Slot*>(std::as_const(*this).find(voice));
}

const OpenAlOutput::Slot* OpenAlOutput::find(std::uint64_t voice) const {
  // 0 marks slots without a voice, so asking for voice 0 finds nothing instead of a free slot.
  auto found = std::find_if(slots_.begin(), slots_.end(),
                            [voice](const Slot& s) { return voice != 0 && s.voice == voice; });
  return found == slots_.end() ? nullptr : &*found;
}

std::size_t OpenAlOutput::fading() const {
  return static_cast<std::size_t>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.fadingSince; }));
}

std::optional<OpenAlOutput::VoiceState> OpenAlOutput::voice(std::uint64_t voice) const {
  const Slot* s = find(voice);
  if (s == nullptr) return std::nullopt;
  VoiceState v;
  ALint state = AL_STOPPED, looping = AL_FALSE, relative = AL_TRUE;
  alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  alGetSourcei(s->source, AL_LOOPING, &looping);
  alGetSourcei(s->source, AL_SOURCE_RELATIVE, &relative);
  alGetSourcef(s->source, AL_PITCH, &v.pitch);
  alGetSourcef(s->source, AL_GAIN, &v.gain);
  alGetSource3f(s->source, AL_POSITION, &v.position.x, &v.position.y, &v.position.z);
  // A voice that played out but still holds its slot reads as neither sounding nor paused.
  v.sounding = state == AL_PLAYING;
  v.paused = state == AL_PAUSED || s->waiting;
  v.looping = looping == AL_TRUE;
  v.placed = relative == AL_FALSE;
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
