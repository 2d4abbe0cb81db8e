/*
 * Checks that ParseWave finds the format and sample data of a WAV file held in memory, and that it
 * gives a particular error for each kind of malformed or unsupported one. Inputs are either a
 * valid encoded file with a few bytes overwritten, or a file put together chunk by chunk, so that
 * order, size and format fields can be chosen freely. The last test runs a table of bad inputs and
 * also checks that a failed parse leaves the caller's result as it was.
 */
#include "media/wavfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/generator.h"
#include "data/wav.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Overwrites two bytes in place, low byte first as RIFF stores numbers. The buffer does not grow,
// so at + 1 must already lie inside it.
void SetU16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void SetU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 16-bit mono file of ten frames at 22050 Hz: fmt at 12, data at 36.
Bytes Good() {
  datagen::PcmSound s;
  s.samples.assign(10, 1234);
  return datagen::EncodeWav(s);
}

// RIFF header, then the given chunks, with the form size made to fit.
Bytes Riff(const std::vector<std::pair<std::string, Bytes>>& chunks) {
  // The form size is unknown until the chunks are in, so a zero holds its place at offset 4 and is
  // overwritten at the end.
  Bytes out;
  datagen::PutText(out, "RIFF");
  datagen::PutU32(out, 0);
  datagen::PutText(out, "WAVE");
  for (const auto& [id, body] : chunks) {
    datagen::PutText(out, id);
    datagen::PutU32(out, static_cast<std::uint32_t>(body.size()));
    datagen::PutBytes(out, body);
    // RIFF chunks start on even offsets. The pad byte is left out of the chunk's own size but
    // counts towards the form size.
    if (body.size() & 1) out.push_back(0);
  }
  // The form size leaves out the "RIFF" tag and the size field itself, 8 bytes in all.
  SetU32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
  return out;
}

// Rate and alignment are derived from the other fields: 44100 Hz, 2 channels and 16 bits give
// 176400 bytes per second and 4 bytes per frame.
Bytes Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::size_t size = 16) {
  Bytes b;
  datagen::PutU16(b, tag);
  datagen::PutU16(b, channels);
  datagen::PutU32(b, rate);
  datagen::PutU32(b, rate * channels * bits / 8);
  datagen::PutU16(b, static_cast<std::uint32_t>(channels * bits / 8));
  datagen::PutU16(b, bits);
  // A size above 16 adds zeros for extension fields; one below 16 cuts fields off, so 14 loses the
  // bit depth.
  b.resize(size, 0);
  return b;
}

// The tag 0xFFFE defers the real format to the code at offset 24, the only part that varies here.
// The 14 fixed bytes after it fill the chunk to 40.
Bytes Extensible(std::uint16_t subformat) {
  Bytes b = Fmt(0xFFFE, 2, 44100, 16, 40);
  SetU16(b, 16, 22);
  SetU16(b, 18, 16);
  SetU32(b, 20, 3);
  SetU16(b, 24, subformat);
  const std::uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  for (int i = 0; i < 14; ++i) b[26 + static_cast<std::size_t>(i)] = tail[i];
  return b;
}

TEST(WavFile, ReadsTheFormatAndWhereTheDataLies) {
  WaveInfo info;
  ASSERT_EQ(ParseWave(Good(), &info), WaveError::None);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.samplesPerSec, 22050u);
  EXPECT_EQ(info.bitsPerSample, 16);
  EXPECT_EQ(info.dataOffset, 44u);
  EXPECT_EQ(info.dataSize, 20u);
}

TEST(WavFile, FindsChunksInAnyOrderPastOthersAndTrimsPartialFrames) {
  // Data comes before fmt, so its 9 bytes can be cut to whole 4-byte frames, leaving 8, only once
  // the format is known.
  const Bytes file = Riff({{"LIST", Bytes(3, 7)}, {"data", Bytes(9, 0x80)}, {"fmt ", Fmt(1, 2, 8000, 16)}});
  WaveInfo info;
  ASSERT_EQ(ParseWave(file, &info), WaveError::None);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.dataOffset, 12u + 8 + 4 + 8);  // after the padded LIST chunk
  EXPECT_EQ(info.dataSize, 8u);
  ASSERT_EQ(ParseWave(Riff({{"fmt ", Extensible(1)}, {"data", Bytes(4, 0)}}), &info), WaveError::None);
  EXPECT_EQ(info.samplesPerSec, 44100u);
}

TEST(WavFile, RefusesWhatItCannotPlaySafely) {
  struct Case {
    const char* what;
    std::function<Bytes()> make;
    WaveError error;
  } cases[] = {
      {"empty", [] { return Bytes(); }, WaveError::NotRiff},
      {"not RIFF",
       [] {
         Bytes b = Good();
         b[0] = 'X';
         return b;
       },
       WaveError::NotRiff},
      {"no form type",
       [] {
         Bytes b = Good();
         SetU32(b, 4, 2);
         return b;
       },
       WaveError::NotRiff},
      {"form past the end",
       [] {
         Bytes b = Good();
         SetU32(b, 4, 1000);
         return b;
       },
       WaveError::ChunkPastEnd},
      {"form size wraps",
       [] {
         Bytes b = Good();
         // Adding the 8 header bytes in 32 bits would give 7, which looks as if it fits.
         SetU32(b, 4, 0xFFFFFFFFu);
         return b;
       },
       WaveError::ChunkPastEnd},
      {"cut short",
       [] {
         Bytes b = Good();
         b.resize(40);
         return b;
       },
       WaveError::ChunkPastEnd},
      {"data past the form",
       [] {
         Bytes b = Good();
         // The data starts at 44 and the form ends at 64, so 21 bytes run one past it.
         SetU32(b, 40, 21);
         return b;
       },
       WaveError::ChunkPastEnd},
      {"huge chunk",
       [] {
         Bytes b = Good();
         // This is the fmt chunk's size. Added to its body offset of 20 in 32 bits, it would wrap
         // to 4.
         SetU32(b, 16, 0xFFFFFFF0u);
         return b;
       },
       WaveError::ChunkPastEnd},
      {"no fmt",
       [] {
         return Riff({{"data", Bytes(4, 0)}});
       },
       WaveError::NoFormat},
      {"short fmt",
       [] {
         return Riff({{"fmt ", Fmt(1, 1, 22050, 8, 14)}, {"data", Bytes(4, 0)}});
       },
       WaveError::NoFormat},
      {"ADPCM",
       [] {
         return Riff({{"fmt ", Fmt(2, 1, 22050, 4, 20)}, {"data", Bytes(4, 0)}});
       },
       WaveError::NotPcm},
      {"float",
       [] {
         return Riff({{"fmt ", Fmt(3, 1, 22050, 32)}, {"data", Bytes(4, 0)}});
       },
       WaveError::NotPcm},
      {"extensible float",
       [] {
         return Riff({{"fmt ", Extensible(3)}, {"data", Bytes(4, 0)}});
       },
       WaveError::NotPcm},
      {"short extensible",
       [] {
         // At 24 bytes the chunk ends just where the subformat code would begin.
         return Riff({{"fmt ", Fmt(0xFFFE, 1, 22050, 16, 24)}, {"data", Bytes(4, 0)}});
       },
       WaveError::NotPcm},
      {"three channels",
       [] {
         return Riff({{"fmt ", Fmt(1, 3, 22050, 16)}, {"data", Bytes(12, 0)}});
       },
       WaveError::UnsupportedPcm},
      {"no channels",
       [] {
         return Riff({{"fmt ", Fmt(1, 0, 22050, 16)}, {"data", Bytes(12, 0)}});
       },
       WaveError::UnsupportedPcm},
      {"24 bits",
       [] {
         return Riff({{"fmt ", Fmt(1, 1, 22050, 24)}, {"data", Bytes(12, 0)}});
       },
       WaveError::UnsupportedPcm},
      {"rate 0",
       [] {
         return Riff({{"fmt ", Fmt(1, 1, 0, 16)}, {"data", Bytes(12, 0)}});
       },
       WaveError::UnsupportedPcm},
      {"no data",
       [] {
         return Riff({{"fmt ", Fmt(1, 1, 22050, 16)}});
       },
       WaveError::NoData},
      {"less than a frame",
       [] {
         // A stereo 16-bit frame takes 4 bytes, so 3 bytes trim down to nothing.
         return Riff({{"fmt ", Fmt(1, 2, 22050, 16)}, {"data", Bytes(3, 0)}});
       },
       WaveError::NoData},
  };
  for (const Case& c : cases) {
    WaveInfo info;
    // A marker value that shows whether a failed parse wrote to the result.
    info.dataSize = 77;
    EXPECT_EQ(ParseWave(c.make(), &info), c.error) << c.what;
    EXPECT_EQ(info.dataSize, 77u) << c.what;
    EXPECT_STRNE(WaveErrorText(c.error), "unknown error");
  }
}

}  // namespace
