/*
 * Checks the two-channel volume of the mixer lines, first as numbers set and read back, then by
 * its effect on samples pulled from a manually driven sound output.
 */
#include "platform/mixer.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/audio.h"
#include "platform/testing.h"

namespace {

TEST(Mixer, LinesHoldTwoChannelsUpToTheMaximum) {
  std::array<std::uint32_t, 2> v{};
  ASSERT_TRUE(plat::GetMixerVolume(plat::MixerLine::CdAudio, v));
  // 70000 is past the 16-bit maximum, so it must come back clamped to 65535, not refused.
  const std::array<std::uint32_t, 2> set = {100, 70000};
  ASSERT_TRUE(plat::SetMixerVolume(plat::MixerLine::CdAudio, set));
  ASSERT_TRUE(plat::GetMixerVolume(plat::MixerLine::CdAudio, v));
  EXPECT_EQ(v[0], 100u);
  EXPECT_EQ(v[1], 65535u);
  EXPECT_FALSE(plat::SetMixerVolume(static_cast<plat::MixerLine>(3), set));
  EXPECT_FALSE(plat::GetMixerVolume(static_cast<plat::MixerLine>(-1), v));
}

TEST(Mixer, WaveLineScalesTheSoundOutput) {
  plat::SetAudioOutput(plat::AudioOutput::Manual, 22050);
  plat::OpenAudio();
  const std::vector<std::uint8_t> data(64, 0x40);  // 16-bit 0x4040
  auto b = plat::SoundBuffer::Create({1, 22050, 16}, data);
  const std::array<std::uint32_t, 2> half = {32768, 65535};
  plat::SetMixerVolume(plat::MixerLine::WaveOut, half);
  b->Play(false);
  std::vector<std::int16_t> out(2);
  plat::PullAudio(out);
  // 32768 / 65535 is about 0.5, and squared about 0.25, so 16448 comes out near 4112.
  EXPECT_NEAR(out[0], 0x4040 / 4, 2);  // half the control is a quarter of the level
  EXPECT_EQ(out[1], 0x4040);
  // The volume belongs to the line, not to the buffer, so it is set back to full by hand.
  const std::array<std::uint32_t, 2> full = {65535, 65535};
  plat::SetMixerVolume(plat::MixerLine::WaveOut, full);
  b.reset();
  plat::CloseAudio();
  plat::SetAudioOutput(plat::AudioOutput::Auto);
}

}  // namespace
