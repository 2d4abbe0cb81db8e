/*
 * Checks that a CMixerVolume takes over one mixer line, sets its two channels and puts the earlier
 * values back when it is destroyed. Results are read from the platform mixer through Line or from
 * the object's own getters. The constructor's number picks the line: 0 is CdAudio, 1 WaveOut, 2
 * Synthesizer, and 7 matches none.
 */
#include "media/mixervolume.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::array<std::uint32_t, 2> Line(plat::MixerLine line) {
  std::array<std::uint32_t, 2> v{};
  plat::GetMixerVolume(line, v);
  return v;
}

TEST(MixerVolume, SavesBothChannelsAndPutsThemBack) {
  const std::array<std::uint32_t, 2> before = {1000, 2000};
  plat::SetMixerVolume(plat::MixerLine::CdAudio, before);
  {
    CMixerVolume mixer(0);
    EXPECT_EQ(mixer.GetMaxVolume(), 65535u);
    EXPECT_EQ(mixer.GetChannelCount(), 2);
    mixer.SetVolume(0, 5000);
    EXPECT_EQ(Line(plat::MixerLine::CdAudio), (std::array<std::uint32_t, 2>{5000, 2000}));
    EXPECT_EQ(mixer.GetVolume(1), 2000u);
    // A value above the maximum is clamped, so 99999 reads back as 65535.
    mixer.SetVolume(1, 99999);
    EXPECT_EQ(mixer.GetVolume(1), 65535u);
    EXPECT_EQ(mixer.GetVolume(2), 0u);
    mixer.SetVolume(-1, 3);
  }
  EXPECT_EQ(Line(plat::MixerLine::CdAudio), before);
}

TEST(MixerVolume, SetVolumeLeavesTheOtherChannelAtItsLastValue) {
  CMixerVolume mixer(2);
  mixer.SetVolume(1, 300);
  // Another program changes the line; only a read sees it.
  const std::array<std::uint32_t, 2> outside = {10, 20};
  plat::SetMixerVolume(plat::MixerLine::Synthesizer, outside);
  mixer.SetVolume(0, 400);
  // Channel 1 holds 300, not the 20 set from outside: SetVolume writes both channels and takes the
  // other one from what the object remembers.
  EXPECT_EQ(Line(plat::MixerLine::Synthesizer), (std::array<std::uint32_t, 2>{400, 300}));
  mixer.Restore();
  mixer.SetVolume(0, 1);  // restored: no longer used
  EXPECT_EQ(mixer.GetMaxVolume(), 0u);
}

TEST(MixerVolume, LevelsAreNinthsOfTheRangeRoundedDownFirst) {
  CMixerVolume mixer(1);
  struct Case {
    int level;
    std::uint32_t value;
  } cases[] = {{0, 0}, {5, 36405}, {9, 65529}};
  for (const Case& c : cases) {
    // 65535 / 9 is cut to 7281 before multiplying, so level 5 gives 36405 and level 9 gives 65529,
    // just short of the maximum.
    SetMixerLevel(&mixer, c.level);
    EXPECT_EQ(Line(plat::MixerLine::WaveOut), (std::array<std::uint32_t, 2>{c.value, c.value})) << c.level;
  }
  SetMixerLevel(nullptr, 3);
}

TEST(MixerVolume, UnknownLineLeavesTheObjectUnset) {
  CMixerVolume mixer(7);
  EXPECT_EQ(mixer.GetMaxVolume(), 0u);
  EXPECT_EQ(mixer.GetChannelCount(), 0);
  EXPECT_EQ(mixer.GetVolume(0), 0u);
  SetMixerLevel(&mixer, 9);
}

}  // namespace
