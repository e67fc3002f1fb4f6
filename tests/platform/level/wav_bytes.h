#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gunsim::testing {

/// The bytes of a WAV file with one format chunk and one data chunk holding
/// `samples` as 16-bit values (interleaved when there are two channels).
inline std::string wavBytes(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                            std::uint16_t bits, const std::vector<std::int16_t>& samples) {
  std::string out;
  auto u16 = [&](std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  out += "RIFF";
  u32(36 + dataSize);
  out += "WAVEfmt ";
  u32(16);
  u16(format);
  u16(channels);
  u32(rate);
  u32(rate * channels * bits / 8);
  u16(channels * bits / 8);
  u16(bits);
  out += "data";
  u32(dataSize);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace gunsim::testing
