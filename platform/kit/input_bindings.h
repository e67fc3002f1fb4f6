#pragma once

#include <array>
#include <string_view>

namespace gunsim {

/// The kit's named inputs.
inline constexpr std::string_view kAimInput = "Aim";
inline constexpr std::string_view kThrowGrenadeInput = "ThrowGrenade";

/// A desktop button or key and the named input it holds. Keys go by their
/// names as the window reports them; the mouse buttons are "Mouse Left" and
/// "Mouse Right".
struct InputBinding {
  std::string_view button;
  std::string_view input;
};

inline constexpr std::array kInputBindings{
    InputBinding{"Mouse Left", "Fire1"},
    InputBinding{"Mouse Right", kAimInput},
    InputBinding{"G", kThrowGrenadeInput},
};

/// The named input `button` holds, or "" when it holds none.
constexpr std::string_view boundInput(std::string_view button) {
  for (const InputBinding& b : kInputBindings) {
    if (b.button == button) return b.input;
  }
  return {};
}

}  // namespace gunsim
