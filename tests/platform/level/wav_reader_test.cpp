/*
 * Feeds WAV files built in memory to readWav and checks the sound that comes back, or the message
 * of the LevelError thrown. Good input goes straight to readWav, while bad input goes through
 * refusal(), which turns the exception into text. Broken files are made by cutting a good one
 * short or by giving wavBytes odd header values.
 */
#include "platform/level/wav_reader.h"

#include <gtest/gtest.h>

#include "platform/level/load_context.h"
#include "tests/platform/level/wav_bytes.h"

namespace gunsim {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) {
  return {s.begin(), s.end()};
}

// Gives the message of the refusal, or "" where the bytes are read. Only LevelError is caught, so
// another exception leaves here and fails the test.
std::string refusal(const std::string& bytes) {
  try {
    (void)readWav("x", bytesOf(bytes));
  } catch (const LevelError& e) {
    return e.what();
  }
  return "";
}

TEST(WavReaderTest, MonoIsReadAsItsSamplesAndLastsFramesOverRate) {
  // Holds both ends of the 16-bit range, so a wrong sign or byte order would show. Four frames at
  // 8000 a second last 0.0005 s.
  Sound s = readWav("click", bytesOf(testing::wavBytes(1, 1, 8'000, 16, {1, -2, 32767, -32768})));
  EXPECT_EQ(s.name, "click");
  EXPECT_EQ(s.sampleRate, 8'000);
  EXPECT_EQ(s.samples, (std::vector<std::int16_t>{1, -2, 32767, -32768}));
  EXPECT_FLOAT_EQ(s.length, 4.0f / 8'000.0f);
}

// A frame becomes the mean of its two channels: (100 + 300) / 2 = 200. The second pair adds up to
// -65536, which doesn't fit 16 bits, so the sum needs a wider type. The length counts two frames,
// not four values.
TEST(WavReaderTest, StereoIsMixedDownToMonoFramePerFrame) {
  Sound s =
      readWav("boom", bytesOf(testing::wavBytes(1, 2, 8'000, 16, {100, 300, -32768, -32768})));
  EXPECT_EQ(s.samples, (std::vector<std::int16_t>{200, -32768}));
  EXPECT_FLOAT_EQ(s.length, 2.0f / 8'000.0f);
}

// Byte 36 is where the format chunk ends: 12 bytes of RIFF header, 8 of chunk header, 16 of
// format. The inserted chunk says 3 bytes but takes 4 with its padding; a reader that skipped only
// 3 would look for "data" one byte early. The string's length, 12, is given since the text has
// zero bytes in it.
TEST(WavReaderTest, ChunksBeforeTheDataAreSkippedWithTheirPadding) {
  std::string wav = testing::wavBytes(1, 1, 8'000, 16, {5, 6});
  // An odd-sized "LIST" chunk between format and data, padded to even.
  wav.insert(36, std::string("LIST\x03\0\0\0abc\0", 12));
  EXPECT_EQ(readWav("x", bytesOf(wav)).samples, (std::vector<std::int16_t>{5, 6}));
}

TEST(WavReaderTest, AnythingButSixteenBitPcmMonoOrStereoIsRefusedWithWhy) {
  const std::string good = testing::wavBytes(1, 1, 8'000, 16, {1, 2, 3, 4});
  struct Case {
    std::string bytes;
    const char* expected;
  };
  // The good file has 44 bytes of headers and 8 of samples. Two bytes less leaves 6 where the data
  // chunk claims 8, the first 36 bytes end after the format chunk, and the first 12 hold no chunk.
  const Case cases[] = {
      {"", "not a WAV file"},
      {std::string("RIFF\x10\0\0\0AVI LIST", 16), "not a WAV file"},
      {testing::wavBytes(3, 1, 8'000, 16, {1, 2}),
       "only PCM WAV files are read (this one is format 3)"},
      {testing::wavBytes(1, 1, 8'000, 8, {1, 2}),
       "only 16-bit samples are read (this file has 8-bit)"},
      {testing::wavBytes(1, 3, 8'000, 16, {1, 2, 3}), "this file has 3 channels"},
      {testing::wavBytes(1, 1, 0, 16, {1}), "sample rate 0 is out of range"},
      {good.substr(0, good.size() - 2), "chunk 'data' runs past the end of the file"},
      {good.substr(0, 36), "no data chunk"},
      {good.substr(0, 12), "no format chunk"},
  };
  for (const Case& c : cases) {
    // Looks for a part of the message, so the wording around it may change.
    EXPECT_NE(refusal(c.bytes).find(c.expected), std::string::npos) << refusal(c.bytes);
  }
  // Tries the 52 shorter lengths from 0 to 51. What is said doesn't matter here, only that the
  // reader returns or throws a LevelError.
  for (std::size_t cut = 0; cut < good.size(); ++cut) (void)refusal(good.substr(0, cut));
}

}  // namespace
}  // namespace gunsim
