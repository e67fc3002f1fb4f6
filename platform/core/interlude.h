#pragma once

#include "platform/core/game_time.h"

namespace gunsim {

class Component;
class Object;
class World;

/// Something that takes the frames over for a while, such as a slow-motion
/// replay. It hears the end of every frame (to record what it may show later);
/// while it holds, `World::step` takes the frame's input and runs only
/// `heldFrame`: the clock, the scene and every service stand still, and the
/// renderer draws its stage in place of the world.
class Interlude {
 public:
  virtual ~Interlude() = default;
  /// The end of a frame of `world`, after its destruction and before a load.
  virtual void frameEnded(World& world) = 0;
  /// Whether the world is held now.
  [[nodiscard]] virtual bool holding() const = 0;
  /// One frame of `dt` while holding; `world`'s input of the frame is taken.
  virtual void heldFrame(World& world, Micros dt) = 0;
  /// What the renderer draws while the world is held.
  [[nodiscard]] virtual const World& stage() const = 0;

  // What the world's changes were, so that a recording need neither walk the
  // scene nor look at every object every frame. They may note, not change.
  /// An object entered the game: a spawn, a load, a child added to one in it.
  virtual void objectJoined(Object& /*object*/) {}
  /// A component was added to an object already in the game.
  virtual void componentJoined(Component& /*component*/) {}
  /// An object left the game (destroyed, or its scene unloaded); its memory
  /// goes at the end of the frame.
  virtual void objectLeft(Object& /*object*/) {}
  /// An object's own flag shown or hid it, and its subtree with it.
  virtual void activityChanged(Object& /*object*/) {}
};

}  // namespace gunsim
