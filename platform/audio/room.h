#pragma once

namespace gunsim {

/// The reverberation of the room the listener stands in, added by the output
/// to every sound heard from a place (the interface stays dry).
struct Room {
  float decay = 0.8f;        ///< seconds for the reverberation to fall 60 dB, 0.1..20
  float level = 0.3f;        ///< the reverberation's level beside the dry sound, 0..1
  float reflections = 0.3f;  ///< the first reflections' level, 0..3
  float predelay = 0.012f;   ///< seconds from the sound to its first reflection, 0..0.3
  float damping = 0.6f;      ///< how fast the highs die against the lows, 0.1..2 (1: alike)
};

}  // namespace gunsim
