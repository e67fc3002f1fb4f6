/*
 * Turns a clip's JSON into an AnimClip, refusing the first thing that does not fit. readClip reads
 * the length before the tracks, because readTrack needs it to bound the times; the number of times
 * then fixes how many keys readKeys accepts. The JSON pointer is extended on the way down, so a
 * refusal names the exact element, such as /tracks/0/times/2. No partly read clip is returned,
 * since refuse leaves by throwing.
 */
#include "platform/level/clip_reader.h"

#include "platform/level/level_pointer.h"

namespace gunsim {

namespace {

// A number that a float holds, or a refusal at `pointer` saying `expected`.
float readFloat(const Json& j, const std::string& pointer, const char* expected) {
  if (!j.is_number()) refuse(pointer, expected);
  try {
    return codec_detail::toFloat(j);
  } catch (const LevelError& e) {
    // The conversion's own error knows no place in the file, so it is raised again with the
    // pointer.
    refuse(pointer, e.what());
  }
}

std::vector<glm::vec3> readKeys(const Json& j, const std::string& pointer, std::size_t count) {
  if (!j.is_array()) refuse(pointer, "expected a list of [x, y, z]");
  // Key i belongs to time i, so three times with two positions are refused.
  if (j.size() != count) {
    refuse(pointer, "expected one entry per time (" + std::to_string(count) + "), found " +
                        std::to_string(j.size()));
  }
  std::vector<glm::vec3> out;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    const std::string p = pointerTo(pointer, i);
    if (!e.is_array() || e.size() != 3) refuse(p, "expected [x, y, z]");
    glm::vec3 key;
    for (int k = 0; k < 3; ++k) key[k] = readFloat(e[k], pointerTo(p, k), "expected [x, y, z]");
    out.push_back(key);
  }
  return out;
}

AnimTrack readTrack(const Json& j, const std::string& pointer, float length) {
  if (!j.is_object())
    refuse(pointer, R"(expected a track, {"target": "...", "times": [...], ...})");
  // Unknown keys are refused, so a misspelt "rotation" is reported and not silently dropped.
  for (const auto& [key, value] : j.items()) {
    if (key != "target" && key != "times" && key != "positions" && key != "rotations") {
      refuse(pointerTo(pointer, key),
             "unknown key '" + key + "'; a track has target, times, positions, rotations");
    }
  }
  AnimTrack t;
  if (j.contains("target")) {
    if (!j["target"].is_string()) refuse(pointerTo(pointer, "target"), "expected a path or \"\"");
    t.target = j["target"].get<std::string>();
  }
  const std::string timesPointer = pointerTo(pointer, "times");
  if (!j.contains("times") || !j["times"].is_array() || j["times"].empty()) {
    refuse(timesPointer, "expected a list of times in seconds, at least one");
  }
  const Json& times = j["times"];
  for (std::size_t i = 0; i < times.size(); ++i) {
    const std::string p = pointerTo(timesPointer, i);
    const float time = readFloat(times[i], p, "expected a time in seconds");
    if (time < 0.0f || time > length) refuse(p, "a time lies within 0 and the clip's length");
    // Equal neighbours are refused too: 0, 0.5, 0.5 fails at the third entry, so no two keys share
    // a time.
    if (!t.times.empty() && time <= t.times.back()) refuse(p, "times rise from one to the next");
    t.times.push_back(time);
  }
  if (j.contains("positions")) {
    t.positions = readKeys(j["positions"], pointerTo(pointer, "positions"), t.times.size());
  }
  if (j.contains("rotations")) {
    t.rotations = readKeys(j["rotations"], pointerTo(pointer, "rotations"), t.times.size());
  }
  // At least one time is required and the counts must match, so an empty list has already been
  // refused and empty here means the key was left out.
  if (t.positions.empty() && t.rotations.empty()) {
    refuse(pointer, "a track moves nothing: give it positions or rotations");
  }
  return t;
}

}  // namespace

AnimClip readClip(std::string name, const Json& json) {
  AnimClip clip;
  clip.name = std::move(name);
  if (!json.is_object()) refuse("", R"(a clip is {"length": seconds, "tracks": [...]})");
  for (const auto& [key, value] : json.items()) {
    if (key != "length" && key != "tracks") {
      refuse(pointerTo("", key), "unknown key '" + key + "'; a clip has length, tracks");
    }
  }
  const char* length = "expected the clip's length in seconds, more than 0";
  if (!json.contains("length")) refuse("/length", length);
  clip.length = readFloat(json["length"], "/length", length);
  // Written as a negated test so that a NaN would be refused along with zero and negative lengths.
  if (!(clip.length > 0.0f)) refuse("/length", length);
  // A clip without tracks is valid: it has a length and moves nothing.
  if (!json.contains("tracks")) return clip;
  const Json& tracks = json["tracks"];
  if (!tracks.is_array()) refuse("/tracks", "expected a list of tracks");
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    clip.tracks.push_back(readTrack(tracks[i], pointerTo("/tracks", i), clip.length));
  }
  return clip;
}

}  // namespace gunsim
