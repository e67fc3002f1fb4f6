/*
 * Streams a sound to disk as a WAV file in one forward pass, computing the size fields from the
 * sample count up front so nothing is patched later.
 */
#include "wav_file.h"

#include <cstdint>
#include <fstream>

namespace gunsim {
namespace {

void put32(std::ofstream& out, std::uint32_t v) {
  // Low byte first gives WAV's little-endian order on any host.
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.write(b, 4);
}

void put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

}  // namespace

bool writeWav(const Sound& sound, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const auto bytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(sound.sampleRate);
  out.write("RIFF", 4);
  // Counts everything after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  // The cast keeps the bit pattern: -2 becomes 0xFFFE, stored as FE FF.
  for (std::int16_t s : sound.samples) put16(out, static_cast<std::uint16_t>(s));
  return static_cast<bool>(out);
}

}  // namespace gunsim
