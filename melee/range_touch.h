#pragma once

namespace gunsim {

class TouchRay;
class World;

/// Whether the player touches a range weapon now: the fire input is held and
/// the ray from the main camera through the pointer meets a "guntrigger"
/// collider first, within the range's touch reach. `touch` keeps the
/// camera's ray between frames.
[[nodiscard]] bool touchingTrigger(World& world, TouchRay& touch);

}  // namespace gunsim
