/*
 * Turns a sound recipe in JSON into 16-bit mono samples, in two stages. `readSound` checks the
 * recipe, mostly through `Fields`, refuses one that would cost too much to render, and stores a
 * function that keeps what it read by value. The first `Sound::pcm` call runs that function:
 * `render` mixes the layers in list order, `finish` saturates, filters, fades and levels the mix,
 * and the result is rounded to integers. Noise seeds come only from the recipe's seed and the
 * indices of layer and sounding, so a recipe repeats itself. `makeSound` runs both stages at once.
 */
#include "platform/audio/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/layer_renderer.h"
#include "platform/audio/sound_layer.h"

namespace gunsim {
namespace {

// Caps that keep the bank quick to make: the longest recipe the game ships is
// 2.5 s with 20 layers, and the whole bank renders about 100 s of layer sound.
constexpr float kLongestSound = 5.0f;
constexpr std::size_t kMostLayers = 32;
// Seconds of layer sound one recipe renders in all: every sounding of a layer
// counts its whole span (a ring once per partial), a tail the sound's length.
constexpr double kMostRendering = 60.0;
// Attack, hold, decay and duration of one layer, each.
constexpr float kLongestTime = 10.0f;
// Cut ends are faded over this long.
constexpr float kEndFade = 0.005f;
// The mix is high-passed here, so that no sound carries a DC offset (a thump's
// first half-cycle, a saturated burst); the deepest thump the game has falls
// to 22 Hz.
constexpr float kDcCutoff = 10.0f;

/// Reads the fields of one JSON object, refusing any it does not know.
class Fields {
 public:
  // Unknown keys are refused here, before any field is read, so a misspelt name is an error and
  // not a silent default. `where` opens every message.
  Fields(const Json& j, std::string where, const std::vector<std::string_view>& known)
      : j_(j), where_(std::move(where)) {
    if (!j.is_object()) fail("must be an object");
    for (const auto& [key, value] : j.items()) {
      if (std::find(known.begin(), known.end(), key) == known.end()) {
        fail("has an unknown field \"" + key + "\"");
      }
    }
  }

  // Being `noreturn`, it lets the readers below go on after a failed check without a return of
  // their own.
  [[noreturn]] void fail(const std::string& why) const { throw LevelError(where_ + " " + why); }

  bool has(const char* key) const { return j_.contains(key); }

  /// A number in [lo, hi], or `fallback` when absent.
  float number(const char* key, float fallback, float lo, float hi) const {
    if (!j_.contains(key)) return fallback;
    return check(j_[key], key, lo, hi);
  }

  /// One number or a non-empty list of them, each in [lo, hi].
  std::vector<float> numbers(const char* key, std::vector<float> fallback, float lo,
                             float hi) const {
    // The fallback is returned unchecked, so it may be empty or out of range; an empty list
    // written in the recipe is refused.
    if (!j_.contains(key)) return fallback;
    const Json& v = j_[key];
    if (v.is_number()) return {check(v, key, lo, hi)};
    if (!v.is_array() || v.empty()) fail(quote(key) + " must be a number or a list of numbers");
    std::vector<float> out;
    for (const Json& e : v) out.push_back(check(e, key, lo, hi));
    return out;
  }

  bool flag(const char* key) const {
    if (!j_.contains(key)) return false;
    if (!j_[key].is_boolean()) fail(quote(key) + " must be true or false");
    return j_[key].get<bool>();
  }

 private:
  static std::string quote(const char* key) { return std::string("\"") + key + "\""; }

  float check(const Json& v, const char* key, float lo, float hi) const {
    if (!v.is_number()) fail(quote(key) + " must be a number");
    const double d = v.get<double>();
    // Compared as a double before narrowing, and negated so that NaN is refused as well.
    if (!(d >= lo && d <= hi)) {
      fail(quote(key) + " must be in " + trim(lo) + ".." + trim(hi) + ", not " + trim(d));
    }
    return static_cast<float>(d);
  }

  // Shortens the six decimals of `to_string`: 0.5 goes from "0.500000" to "0.5", and 20 from
  // "20.000000" through "20." to "20". The point stops the erasing, so the zeros of a whole number
  // survive.
  static std::string trim(double d) {
    std::string s = std::to_string(d);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }

  // Borrowed, not copied: the JSON must outlive this reader.
  const Json& j_;
  std::string where_;
};

// Runs before a layer's `Fields` is made, because the type decides which keys that reader knows.
SoundLayer::Type typeOf(const Json& layer, const std::string& where) {
  if (!layer.is_object() || !layer.contains("type") || !layer["type"].is_string()) {
    throw LevelError(where + " needs a \"type\": noise, thump, click, ring or tail");
  }
  const std::string t = layer["type"].get<std::string>();
  if (t == "noise") return SoundLayer::Type::Noise;
  if (t == "thump") return SoundLayer::Type::Thump;
  if (t == "click") return SoundLayer::Type::Click;
  if (t == "ring") return SoundLayer::Type::Ring;
  if (t == "tail") return SoundLayer::Type::Tail;
  throw LevelError(where + " has an unknown type \"" + t +
                   "\" (noise, thump, click, ring or tail)");
}

// Reads one layer in two passes, first the fields shared by the sounding types and then those of
// its own type. `index` counts from 0 and serves the messages; `top` is the highest frequency
// allowed.
SoundLayer readLayer(const Json& j, std::size_t index, float length, float top) {
  const std::string where = "layer " + std::to_string(index);
  SoundLayer l;
  l.type = typeOf(j, where);
  // A tail works on the mix and not on soundings of its own, so it has no start times or envelope
  // keys and returns before they are read.
  if (l.type == SoundLayer::Type::Tail) {
    Fields f(j, where + " (tail)", {"type", "gain", "decay", "tone", "delay"});
    l.gain = f.number("gain", 0.3f, 0.0f, 10.0f);
    l.decay = f.number("decay", 0.8f, 0.01f, kLongestTime);
    l.tone = f.number("tone", 4'000.0f, 20.0f, top);
    l.delay = f.number("delay", 0.01f, 0.0f, length);
    return l;
  }

  std::vector<std::string_view> known{"type", "at",    "gain",     "attack",
                                      "hold", "decay", "duration", "reverse"};
  const char* kind = "";
  switch (l.type) {
    case SoundLayer::Type::Noise:
      kind = " (noise)";
      known.insert(known.end(), {"low", "high", "lowEnd", "highEnd", "resonance"});
      break;
    case SoundLayer::Type::Thump:
      kind = " (thump)";
      known.insert(known.end(), {"from", "to", "drop"});
      break;
    case SoundLayer::Type::Click:
      kind = " (click)";
      known.insert(known.end(), {"freq", "noise"});
      break;
    case SoundLayer::Type::Ring:
      kind = " (ring)";
      known.insert(known.end(), {"freqs", "gains", "damping"});
      break;
    // Tails have returned above; the case is here so that the switch names every type.
    case SoundLayer::Type::Tail:
      break;
  }
  Fields f(j, where + kind, known);

  l.at = f.numbers("at", {0.0f}, 0.0f, length);
  // The range check above lets a start equal to `length` through, but nothing could sound there,
  // so it is refused here.
  for (float t : l.at) {
    if (t >= length) f.fail("starts at the sound's end or past it");
  }
  l.gain = f.number("gain", 1.0f, 0.0f, 10.0f);
  const bool click = l.type == SoundLayer::Type::Click;
  l.attack = f.number("attack", click ? 0.0f : 0.001f, 0.0f, kLongestTime);
  l.hold = f.number("hold", 0.0f, 0.0f, kLongestTime);
  // Read only when present: 0 stands for "no cut" and stays the default, while a written duration
  // must be at least 0.0005 s.
  if (f.has("duration")) l.duration = f.number("duration", 0.0f, 0.0005f, kLongestTime);
  l.reverse = f.flag("reverse");

  switch (l.type) {
    case SoundLayer::Type::Noise:
      l.decay = f.number("decay", 0.1f, 0.001f, kLongestTime);
      l.low = f.number("low", 20.0f, 20.0f, top);
      l.high = f.number("high", 18'000.0f, 20.0f, top);
      // The band's end defaults to its start, so a noise layer sweeps only when the recipe asks
      // for it. `low` and `high` must therefore be read first.
      l.lowEnd = f.number("lowEnd", l.low, 20.0f, top);
      l.highEnd = f.number("highEnd", l.high, 20.0f, top);
      l.resonance = f.number("resonance", 0.707f, 0.5f, 20.0f);
      if (l.low >= l.high) f.fail("needs \"low\" below \"high\"");
      break;
    case SoundLayer::Type::Thump:
      l.decay = f.number("decay", 0.15f, 0.001f, kLongestTime);
      l.from = f.number("from", 150.0f, 10.0f, top);
      l.to = f.number("to", 50.0f, 10.0f, top);
      l.drop = f.number("drop", 0.03f, 0.001f, kLongestTime);
      break;
    case SoundLayer::Type::Click:
      l.decay = f.number("decay", 0.006f, 0.0005f, 1.0f);
      l.freq = f.number("freq", 3'000.0f, 20.0f, top);
      l.noise = f.number("noise", 0.5f, 0.0f, 1.0f);
      break;
    case SoundLayer::Type::Ring:
      l.decay = f.number("decay", 0.3f, 0.001f, kLongestTime);
      if (!f.has("freqs")) f.fail("needs \"freqs\", a list of partials in Hz");
      l.freqs = f.numbers("freqs", {}, 20.0f, top);
      l.gains = f.numbers("gains", {}, 0.0f, 10.0f);
      l.damping = f.number("damping", 0.5f, 0.0f, 4.0f);
      if (l.freqs.size() > 16) f.fail("has more than 16 \"freqs\"");
      // Gains may be left out altogether, and `gains` then stays empty; when given, they pair with
      // the partials one to one.
      if (!l.gains.empty() && l.gains.size() != l.freqs.size()) {
        f.fail("needs as many \"gains\" as \"freqs\"");
      }
      break;
    case SoundLayer::Type::Tail:
      break;
  }
  return l;
}

/// Seconds of layer sound the recipe renders, each sounding in full.
double renderingSeconds(const std::vector<SoundLayer>& layers, float length) {
  // For example, a ring with 3 start times, 4 partials and a span of 0.5 s counts 3 * 4 * 0.5 = 6
  // s. Soundings that run past the sound's end still count whole, since `render` makes them in
  // full before cutting them.
  double total = 0.0;
  for (const SoundLayer& l : layers) {
    if (l.type == SoundLayer::Type::Tail) {
      total += length;
      continue;
    }
    const double passes =
        l.type == SoundLayer::Type::Ring ? static_cast<double>(l.freqs.size()) : 1.0;
    total += static_cast<double>(l.at.size()) * passes * layerSeconds(l);
  }
  return total;
}

/// A seed for one sounding of one layer: layers keep their noise when others
/// are added or retuned.
std::uint64_t soundingSeed(std::uint64_t recipe, std::size_t layer, std::size_t sounding) {
  // The layer's index goes in from bit 20 up and the sounding's below it, which keeps the two
  // apart. Appending a layer leaves the seeds of those before it unchanged.
  return recipe * 0x100000001B3ull ^ (static_cast<std::uint64_t>(layer) << 20) ^ sounding;
}

/// Fades the last few milliseconds to silence: a cut, played either way, never clicks.
void fadeOut(std::span<float> samples, float rate) {
  // At 44100 Hz this is 220 samples; a shorter buffer is faded over its whole length. The loop
  // walks back from the end: the last sample is multiplied by 0, the one before it by 1/220, and
  // so on.
  const std::size_t fade = std::min(samples.size(), static_cast<std::size_t>(kEndFade * rate));
  for (std::size_t i = 0; i < fade; ++i) {
    samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
}

/// A rounded saturation (a rational fit of tanh, flat past +-3): much cheaper
/// than tanh for every sample of the bank.
float softClip(float x) {
  if (x >= 3.0f) return 1.0f;
  if (x <= -3.0f) return -1.0f;
  // The curve meets the flat parts without a step: at 3 it gives 3 * 36 / 108 = 1. In between, 1
  // gives 28 / 36, about 0.78.
  const float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

/// The loudest sample's level.
float loudestOf(const std::vector<float>& mix) {
  float loudest = 0.0f;
  for (float v : mix) loudest = std::max(loudest, std::abs(v));
  return loudest;
}

/// A one-pole high-pass (a DC blocker), run in place.
void removeDc(std::vector<float>& mix, float rate) {
  // The share of the output kept from one sample to the next, about 0.9986 at 44100 Hz. A constant
  // input adds no difference, so what it left in `out` dies away.
  const float keep = std::exp(-2.0f * std::numbers::pi_v<float> * kDcCutoff / rate);
  float previousIn = 0.0f, out = 0.0f;
  for (float& v : mix) {
    out = v - previousIn + keep * out;
    // The unfiltered input has to be saved before `v` is overwritten, as the next difference is
    // taken from it.
    previousIn = v;
    v = out;
  }
}

/// Saturates the mix by `drive` (0: none), takes out its DC and sets its
/// loudest sample to `peak`.
void finish(std::vector<float>& mix, float peak, float drive, float rate) {
  float loudest = loudestOf(mix);
  // A silent mix stays silent; going on would divide by zero.
  if (loudest <= 0.0f) return;
  if (drive > 0.0f) {
    // Scaling the loudest sample to 1 first makes `drive` act alike on quiet and loud mixes. With
    // a drive of 2 that sample enters the clip at 2 and leaves it at 62 / 63, about 0.98.
    const float norm = 1.0f / loudest;
    for (float& v : mix) v = softClip(drive * norm * v);
  }
  removeDc(mix, rate);
  fadeOut(mix, rate);
  // Saturation, filter and fade all change the levels, so the peak is measured again after them.
  // It can be zero by now, when the only sound was in the last sample, which the fade silences.
  loudest = loudestOf(mix);
  if (loudest <= 0.0f) return;
  for (float& v : mix) v *= peak / loudest;
}

/// What a recipe makes once it is read: every layer and the mix's finish.
struct Recipe {
  std::vector<SoundLayer> layers;
  std::uint64_t seed = 1;
  float peak = 0.9f;
  float drive = 0.0f;
};

// Layers are added in list order and a tail is given the mix as it stands, so moving a tail in the
// list changes what it reverberates.
std::vector<std::int16_t> render(const Recipe& r, float length, float rate) {
  std::vector<float> mix(static_cast<std::size_t>(std::lround(length * rate)), 0.0f);
  std::vector<float> one;
  for (std::size_t i = 0; i < r.layers.size(); ++i) {
    const SoundLayer& l = r.layers[i];
    if (l.type == SoundLayer::Type::Tail) {
      addTail(l, rate, mix);
      continue;
    }
    for (std::size_t k = 0; k < l.at.size(); ++k) {
      const auto start = static_cast<std::size_t>(std::lround(l.at[k] * rate));
      // Rounding can push a start just inside the sound to its very end: in 0.5 s, or 22050
      // samples, a start at 0.49999 s rounds to 22050. The subtraction further down relies on
      // `start` being smaller than the mix.
      if (start >= mix.size()) continue;
      one.resize(layerSamples(l, rate));
      renderLayer(l, soundingSeed(r.seed, i, k), rate, one);
      // Faded before the reversal, so that a reversed layer begins at the silenced cut and rises
      // from there. Without a duration there is no cut to hide.
      if (l.duration > 0.0f) fadeOut(one, rate);
      if (l.reverse) std::reverse(one.begin(), one.end());
      // Whatever runs past the end of the sound is dropped; the fade in `finish` softens that
      // edge.
      const std::size_t n = std::min(one.size(), mix.size() - start);
      for (std::size_t t = 0; t < n; ++t) mix[start + t] += l.gain * one[t];
    }
  }
  finish(mix, r.peak, r.drive, rate);

  std::vector<std::int16_t> samples(mix.size());
  std::transform(mix.begin(), mix.end(), samples.begin(), [](float v) {
    // Scaling by 32767 on both sides keeps the range symmetric. The cast truncates, so half a step
    // away from zero is added first: 0.5 becomes 16383.5, then 16384, and -0.5 becomes -16384.
    const float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(scaled + (scaled < 0.0f ? -0.5f : 0.5f));
  });
  return samples;
}

}  // namespace

Sound readSound(std::string name, const Json& recipe, const SoundCategories& categories) {
  Sound s;
  s.name = std::move(name);
  const float rate = static_cast<float>(s.sampleRate);
  const float nyquist = 0.5f * rate;
  // `length` is required, but `Fields::number` would quietly return its fallback for a missing
  // one, so its presence is checked first.
  if (!recipe.is_object() || !recipe.contains("length") || !recipe["length"].is_number()) {
    throw LevelError("a sound recipe needs a \"length\" in seconds");
  }
  Recipe r;
  Fields f(recipe, "the recipe", {"length", "seed", "peak", "category", "drive", "layers"});
  s.length = f.number("length", 0.0f, 0.001f, kLongestSound);
  r.peak = f.number("peak", 0.9f, 0.0f, 1.0f);
  if (recipe.contains("category")) {
    const Json& j = recipe["category"];
    if (!j.is_string()) f.fail("\"category\" must be a category's name");
    const SoundCategory* c = categories.find(j.get<std::string>());
    if (c == nullptr) {
      f.fail("has an unknown category \"" + j.get<std::string>() + "\" (" + categories.names() +
             ")");
    }
    // A category sets the peak, so a recipe giving both is refused and neither silently wins.
    if (f.has("peak")) f.fail("takes its peak from its category: leave out \"peak\"");
    s.category = j.get<std::string>();
    s.placed = c->placed;
    r.peak = c->peak;
  }
  r.drive = f.number("drive", 0.0f, 0.0f, 10.0f);
  if (recipe.contains("seed")) {
    const Json& j = recipe["seed"];
    // An unsigned value is accepted without the signed read, so seeds above the signed 64-bit
    // range are not mistaken for negative ones.
    if (!j.is_number_integer() || (!j.is_number_unsigned() && j.get<std::int64_t>() < 0)) {
      f.fail("\"seed\" must be a whole number, 0 or more");
    }
    r.seed = j.get<std::uint64_t>();
  }
  if (recipe.contains("layers")) {
    const Json& list = recipe["layers"];
    if (!list.is_array()) f.fail("\"layers\" must be a list");
    if (list.size() > kMostLayers) {
      f.fail("has " + std::to_string(list.size()) + " layers, more than " +
             std::to_string(kMostLayers));
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Half the sample rate, 22050 Hz here, is the top for every frequency in a layer.
      r.layers.push_back(readLayer(list[i], i, s.length, nyquist));
    }
  }
  // The cost is worked out from the layers' spans alone, so an excessive recipe is refused before
  // any sample is made. This must also come before `r` is moved into the function below.
  const double rendering = renderingSeconds(r.layers, s.length);
  if (!(rendering <= kMostRendering)) {
    f.fail("makes " + std::to_string(std::lround(rendering)) +
           " s of layer sound in all, more than " + std::to_string(std::lround(kMostRendering)) +
           " s: shorten the decays or durations, or use fewer layers or start times");
  }
  // Everything is captured by value, because the function may run long after the JSON and the
  // categories are gone.
  s.make = [r = std::move(r), length = s.length, rate] { return render(r, length, rate); };
  return s;
}

Sound makeSound(std::string name, const Json& recipe, const SoundCategories& categories) {
  // Asking for the samples once makes them now; they stay in the sound, so the returned reference
  // is not needed.
  Sound s = readSound(std::move(name), recipe, categories);
  (void)s.pcm();
  return s;
}

}  // namespace gunsim
