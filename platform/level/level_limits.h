#pragma once

#include <cstddef>

namespace gunsim {

// How much one level file may ask of the loader. Past these a file is refused
// at start-up with its file, JSON pointer and reason, instead of running the
// game out of stack, memory or time. The game's own files stay far inside
// them (about 11 deep, 5 levels of objects, under 250 objects a scene);
// assets/README.md lists them for designers.

/// Lists and objects nested in one file, counted from its outermost value.
/// Copying and comparing JSON recurse once per level.
inline constexpr int kDeepestNesting = 64;

/// Levels of objects in one built tree: each child is one level deeper than
/// its parent, and each template an object starts from counts as one more.
inline constexpr int kDeepestObjects = 24;

/// Objects that one template or one scene builds, the templates it starts
/// from included.
inline constexpr std::size_t kMostObjects = 10'000;

/// Objects that checking the whole level design builds: every template and
/// every scene once. The game's own come to about 800.
inline constexpr std::size_t kMostObjectsInAll = 100'000;

}  // namespace gunsim
