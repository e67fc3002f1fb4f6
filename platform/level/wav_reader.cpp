/*
 * Decodes the bytes of a WAV file into a mono 16-bit Sound. It walks the chunks once, remembering
 * where the format and sample data lie, and checks the format only after the walk, so the two may
 * come in either order. Anything it cannot read ends in a LevelError.
 */
#include "platform/level/wav_reader.h"

#include <cstring>

#include "platform/level/load_context.h"

namespace gunsim {

namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kExtensible = 0xFFFE;

std::uint32_t u32(const std::uint8_t* p) {
  // The top byte is widened before the shift, since 128 or more shifted by 24 would not fit a
  // signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t u16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

[[noreturn]] void refuse(const std::string& reason) {
  throw LevelError(reason);
}

}  // namespace

Sound readWav(std::string name, const std::vector<std::uint8_t>& bytes) {
  const std::uint8_t* data = bytes.data();
  const std::size_t size = bytes.size();
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    refuse("not a WAV file (no RIFF/WAVE header)");
  }

  const std::uint8_t* format = nullptr;
  std::size_t formatSize = 0;
  const std::uint8_t* samples = nullptr;
  std::size_t samplesSize = 0;
  std::size_t at = 12;
  while (at + 8 <= size) {
    const std::string id(reinterpret_cast<const char*>(data + at), 4);
    const std::size_t chunkSize = u32(data + at + 4);
    const std::size_t body = at + 8;
    // body is at most size here, so the subtraction cannot wrap, while adding chunkSize to body
    // could where size_t has 32 bits.
    if (chunkSize > size - body) refuse("chunk '" + id + "' runs past the end of the file");
    if (id == "fmt ") {
      format = data + body;
      formatSize = chunkSize;
    } else if (id == "data") {
      samples = data + body;
      samplesSize = chunkSize;
    }
    // Chunks are padded to an even length: a 5-byte chunk moves on by 6. If the last pad byte is
    // absent, the position just passes the end and the loop stops.
    at = body + chunkSize + (chunkSize & 1);
  }
  // The fields read below reach up to byte 16.
  if (format == nullptr || formatSize < 16) refuse("no format chunk");
  if (samples == nullptr) refuse("no data chunk");

  std::uint16_t code = u16(format);
  // The extensible header carries the real format in its first two GUID bytes.
  if (code == kExtensible && formatSize >= 26) code = u16(format + 24);
  const std::uint16_t channels = u16(format + 2);
  const std::uint32_t rate = u32(format + 4);
  const std::uint16_t bits = u16(format + 14);
  if (code != kPcm)
    refuse("only PCM WAV files are read (this one is format " + std::to_string(code) + ")");
  if (bits != 16)
    refuse("only 16-bit samples are read (this file has " + std::to_string(bits) + "-bit)");
  if (channels != 1 && channels != 2) {
    refuse("only mono or stereo is read (this file has " + std::to_string(channels) + " channels)");
  }
  if (rate == 0 || rate > 384'000)
    refuse("sample rate " + std::to_string(rate) + " is out of range");

  Sound s;
  s.name = std::move(name);
  s.sampleRate = static_cast<int>(rate);
  // Division drops an incomplete last frame: 10 bytes of stereo give 2 frames.
  const std::size_t frames = samplesSize / (2u * channels);
  s.samples.reserve(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    const std::uint8_t* frame = samples + f * 2u * channels;
    int value = static_cast<std::int16_t>(u16(frame));
    // The sum is taken in int, so two samples of 32767 average to 32767 without overflow.
    if (channels == 2) value = (value + static_cast<std::int16_t>(u16(frame + 2))) / 2;
    s.samples.push_back(static_cast<std::int16_t>(value));
  }
  s.length = static_cast<float>(frames) / static_cast<float>(rate);
  return s;
}

}  // namespace gunsim
