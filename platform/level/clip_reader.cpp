#include "platform/level/clip_reader.h"

#include <cmath>

#include "platform/level/level_pointer.h"

namespace gunsim {

namespace {

std::vector<glm::vec3> readKeys(const Json& j, const std::string& pointer, std::size_t count) {
  if (!j.is_array()) refuse(pointer, "expected a list of [x, y, z]");
  if (j.size() != count) {
    refuse(pointer, "expected one entry per time (" + std::to_string(count) + "), found " +
                        std::to_string(j.size()));
  }
  std::vector<glm::vec3> out;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    if (!e.is_array() || e.size() != 3 || !e[0].is_number() || !e[1].is_number() ||
        !e[2].is_number()) {
      refuse(pointerTo(pointer, i), "expected [x, y, z]");
    }
    out.emplace_back(e[0].get<float>(), e[1].get<float>(), e[2].get<float>());
  }
  return out;
}

AnimTrack readTrack(const Json& j, const std::string& pointer, float length) {
  if (!j.is_object())
    refuse(pointer, R"(expected a track, {"target": "...", "times": [...], ...})");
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
    if (!times[i].is_number()) refuse(p, "expected a time in seconds");
    const float time = times[i].get<float>();
    if (time < 0.0f || time > length) refuse(p, "a time lies within 0 and the clip's length");
    if (!t.times.empty() && time <= t.times.back()) refuse(p, "times rise from one to the next");
    t.times.push_back(time);
  }
  if (j.contains("positions")) {
    t.positions = readKeys(j["positions"], pointerTo(pointer, "positions"), t.times.size());
  }
  if (j.contains("rotations")) {
    t.rotations = readKeys(j["rotations"], pointerTo(pointer, "rotations"), t.times.size());
  }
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
  if (!json.contains("length") || !json["length"].is_number() ||
      !(json["length"].get<float>() > 0.0f) || !std::isfinite(json["length"].get<float>())) {
    refuse("/length", "expected the clip's length in seconds, more than 0");
  }
  clip.length = json["length"].get<float>();
  if (!json.contains("tracks")) return clip;
  const Json& tracks = json["tracks"];
  if (!tracks.is_array()) refuse("/tracks", "expected a list of tracks");
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    clip.tracks.push_back(readTrack(tracks[i], pointerTo("/tracks", i), clip.length));
  }
  return clip;
}

}  // namespace gunsim
