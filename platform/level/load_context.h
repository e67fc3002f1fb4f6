#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace gunsim {

class Object;
class Template;
struct AnimClip;
struct Sound;

/// A refusal of level data; the loader adds the file and JSON path.
class LevelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What a field needs while it is read from level data: the objects of the file
/// being built and the asset registry. Each lookup throws LevelError when the
/// name is unknown.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// An object of the file by path (names joined by '/'; "." is a template's root).
  virtual Object& object(std::string_view path) const = 0;
  virtual const Template& templ(std::string_view name) const = 0;
  virtual const AnimClip& clip(std::string_view name) const = 0;
  virtual const Sound& sound(std::string_view name) const = 0;
};

/// A context for plain values, which need no lookups: every one is refused.
class NoLookups final : public LoadContext {
 public:
  Object& object(std::string_view) const override { throw LevelError("no objects here"); }
  const Template& templ(std::string_view) const override { throw LevelError("no templates here"); }
  const AnimClip& clip(std::string_view) const override { throw LevelError("no clips here"); }
  const Sound& sound(std::string_view) const override { throw LevelError("no sounds here"); }
};

}  // namespace gunsim
