#pragma once

#include "platform/level/codec.h"

namespace gunsim {

/// What the gallery's four stat bars show for one weapon: each value is the
/// fill fraction of the bar of the same name (the bar keeps it within 0..1).
struct Gundetails {
  float accuracy = 0.0f;
  float firerate = 0.0f;
  float reloadtime = 0.0f;
  float magazine = 0.0f;
};

/// Level data writes a `Gundetails` as an object with all four numbers:
/// {"accuracy": 0.8, "firerate": 0.4, "reloadtime": 0.6, "magazine": 0.5}.
template <>
struct Codec<Gundetails> {
  static Gundetails read(const Json& j, const LoadContext& ctx);
  static Json write(const Gundetails& v);
};

}  // namespace gunsim
