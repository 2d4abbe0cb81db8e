/*
 * Tests CSoundSystem on generated wave files, with the audio output in manual mode so that
 * playback moves by the frames a test pulls. A sound goes through AllocSlot, LoadWave and Play,
 * and is then judged by the mixed samples, by the state of its buffers or by IsPlaying. The last
 * two tests turn on the game clock, where IsPlaying follows AdvanceGameClock instead of the pulled
 * audio. Many checks stop one frame or one millisecond before the expected end and then take the
 * last step, which pins the end exactly.
 */
#include "media/soundsystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/generator.h"
#include "data/wav.h"
#include "platform/audio.h"
#include "platform/testing.h"
#include "support/temp_dir.h"

namespace {

constexpr std::uint32_t kRate = 22050;
// At two bytes a frame the sound holds 200 bytes, and bytes are what Play and GetPosition count
// positions in.
constexpr int kFrames = 100;  // every test sound: 100 frames of 16-bit mono

class SoundSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetAudioOutput(plat::AudioOutput::Manual, kRate);
    plat::SetOutputGain(1.0f, 1.0f);
    datagen::PcmSound s;
    s.rate = kRate;
    s.samples.assign(kFrames, 16384);
    datagen::WriteWav(m_dir.Path() / "sub" / "level.wav", s);
    // The length is given because the text contains zero bytes; without it the view would end
    // after the fifth character. The result is a RIFF header with no chunks behind it.
    datagen::WriteFile(m_dir.Path() / "bad.wav", std::string_view("RIFF\x04\0\0\0WAVE", 12));
    m_sound.Enable(1);
  }
  // The test framework calls this before the fixture's members are destroyed, so m_sound still
  // exists when the output changes.
  void TearDown() override { plat::SetAudioOutput(plat::AudioOutput::Auto); }

  // Windows-style, in the wrong letter case: the resolver finds it.
  std::string Level() const { return m_dir.Path().string() + "\\SUB\\Level.WAV"; }
  std::string Bad() const { return m_dir.File("bad.wav"); }

  // The copies come first here, but LoadWave takes the streamed flag before the copies. The slot
  // stays allocated until the test frees it.
  int Loaded(int copies = 1, int streamed = 0) {
    const int slot = m_sound.AllocSlot();
    m_sound.LoadWave(slot, Level().c_str(), streamed, copies, 0);
    return slot;
  }
  static std::vector<std::int16_t> Pull(int frames) {
    // Output is interleaved stereo: frame i has its left sample at 2 * i and its right one at 2 *
    // i + 1.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    plat::PullAudio(out);
    return out;
  }

  testsupport::TempDir m_dir;
  CSoundSystem m_sound{0};
};

TEST_F(SoundSystem, HundredSlotsAndTheFreedOneComesBack) {
  for (int i = 0; i < kSoundSlots; ++i) EXPECT_EQ(m_sound.AllocSlot(), i);
  EXPECT_EQ(m_sound.AllocSlot(), -1);
  m_sound.FreeSlot(7);
  EXPECT_EQ(m_sound.GetCopies(7), 0);
  EXPECT_EQ(m_sound.AllocSlot(), 7);
  // An allocated slot with nothing loaded answers -1, while a free slot or a number out of range
  // answers 0.
  EXPECT_EQ(m_sound.GetCopies(7), -1);
}

TEST_F(SoundSystem, CopiesAreClampedAndStreamsHaveOne) {
  struct Case {
    int copies, streamed, expected;
  } cases[] = {{5, 0, 3}, {0, 0, 1}, {-4, 0, 1}, {2, 0, 2}, {3, 1, 1}};
  // The count is held between 1 and 3, so 5 becomes 3 and -4 becomes 1. Streaming overrides it: 3
  // copies asked for still give 1.
  for (const Case& c : cases) {
    const int slot = Loaded(c.copies, c.streamed);
    EXPECT_EQ(m_sound.GetCopies(slot), c.expected) << c.copies << " " << c.streamed;
    m_sound.FreeSlot(slot);
  }
}

TEST_F(SoundSystem, CopiesPlayInRotation) {
  const int two = Loaded(2);
  EXPECT_NE(m_sound.GetBuffer(two, 2), nullptr);  // two or three copies: always three buffers
  // Play moves on to the next copy before it starts one. The count begins at 0, so the first play
  // uses copy 1, and with two copies the third buffer is never reached.
  const int expected[] = {1, 0, 1};
  for (int e : expected) {
    EXPECT_EQ(m_sound.Play(two, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0), 0);
    EXPECT_EQ(m_sound.GetLastCopy(two), e);
  }
  EXPECT_TRUE(m_sound.GetBuffer(two, 1)->IsPlaying());
  EXPECT_TRUE(m_sound.GetBuffer(two, 0)->IsPlaying());
  EXPECT_FALSE(m_sound.GetBuffer(two, 2)->IsPlaying());

  const int one = Loaded(1);
  EXPECT_EQ(m_sound.GetBuffer(one, 1), nullptr);
  m_sound.Play(one, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
  EXPECT_EQ(m_sound.GetLastCopy(one), 0);
}

TEST_F(SoundSystem, FailedLoadLeavesTheSlotAllocatedAndSilent) {
  for (const std::string& path : {Bad(), m_dir.File("missing.wav")}) {
    const int slot = m_sound.AllocSlot();
    m_sound.LoadWave(slot, path.c_str(), 0, 2, 0);
    EXPECT_EQ(m_sound.GetCopies(slot), 2);
    EXPECT_EQ(m_sound.GetWaveInfo(slot), nullptr);
    // Play returns 0 here just as it does for a sound that starts, so the result can't tell the
    // two apart; IsPlaying can.
    EXPECT_EQ(m_sound.Play(slot, 0, 0, 0, 0, 1), 0);
    EXPECT_EQ(m_sound.IsPlaying(slot), 0);
    EXPECT_EQ(m_sound.GetVolume(slot), 0);
    EXPECT_EQ(m_sound.GetLengthMs(slot), 0u);
    // A new allocation gets another number, which shows that the failed load did not release the
    // slot.
    EXPECT_NE(m_sound.AllocSlot(), slot);
  }
  m_sound.LoadWave(0, static_cast<const char*>(nullptr), 0, 1, 0);
}

TEST_F(SoundSystem, SlotNumbersOutsideTheHundredAreIgnored) {
  for (int slot : {-1, 100, 1000}) {
    m_sound.LoadWave(slot, Level().c_str(), 0, 1, 0);
    EXPECT_EQ(m_sound.Play(slot, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(m_sound.IsPlaying(slot), 0);
    EXPECT_EQ(m_sound.GetVolume(slot), 0);
    m_sound.SetVolume(slot, -100);
    m_sound.Stop(slot);
    m_sound.Unload(slot);
    m_sound.FreeSlot(slot);
    m_sound.CreateBuffers(slot, 1);
    EXPECT_EQ(m_sound.GetCopies(slot), 0);
  }
  // The first slot is still free, so none of the calls above took one.
  EXPECT_EQ(m_sound.AllocSlot(), 0);
}

TEST_F(SoundSystem, SwitchedOffPlaysNothingAndComesBackWithoutReloading) {
  const int slot = Loaded();
  m_sound.Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 1);
  EXPECT_EQ(m_sound.IsPlaying(slot), 1);
  m_sound.Enable(0);
  EXPECT_EQ(m_sound.IsEnabled(), 0);
  EXPECT_EQ(m_sound.IsPlaying(slot), 0);
  m_sound.Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
  EXPECT_EQ(m_sound.IsPlaying(slot), 0);
  EXPECT_EQ(m_sound.GetBuffer(slot, 0), nullptr);
  const int later = Loaded();  // loading while off makes no buffers yet
  EXPECT_EQ(m_sound.GetBuffer(later, 0), nullptr);
  // Switching on builds the buffers of both slots, including the one loaded while off. The second
  // call must change nothing.
  m_sound.Enable(1);
  m_sound.Enable(1);
  EXPECT_EQ(m_sound.IsPlaying(slot), 0);  // rebuilt buffers start stopped
  m_sound.Play(later, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
  EXPECT_EQ(m_sound.IsPlaying(later), 1);
  // The full sample value means that one sound is heard; the earlier looped one would add to it if
  // it had come back playing.
  EXPECT_EQ(Pull(1)[0], 16384);
}

TEST_F(SoundSystem, VolumePanAndFrequencyShowInTheMixedOutput) {
  const int slot = Loaded();
  // After the slot and position, Play takes pan, volume, frequency and the loop flag. Volume is in
  // hundredths of a decibel: -600 is -6 dB, a factor of 10^(-6/20) = 0.501.
  m_sound.Play(slot, 0, -10000, -600, 11025, 0);  // left only, half the level, half speed
  auto out = Pull(10);
  EXPECT_NEAR(out[2 * 5], 16384 * 0.501, 20);
  EXPECT_EQ(out[2 * 5 + 1], 0);
  // With the 10 frames above this makes 199 of 200, so the sound is still on its last one.
  Pull(189);
  EXPECT_EQ(m_sound.IsPlaying(slot), 1);
  Pull(1);
  EXPECT_EQ(m_sound.IsPlaying(slot), 0);  // 100 frames at half speed last 200

  // A frequency of 0 selects the file's own rate, unlike kSoundUnchanged, which would keep the
  // 11025 set before.
  m_sound.Play(slot, 0, 10000, kSoundUnchanged, 0, 0);  // right only, the file's rate
  out = Pull(99);
  EXPECT_EQ(out[0], 0);
  EXPECT_NEAR(out[1], 16384 * 0.501, 20);  // the volume stayed
  EXPECT_EQ(m_sound.IsPlaying(slot), 1);
  Pull(1);
  EXPECT_EQ(m_sound.IsPlaying(slot), 0);
}

TEST_F(SoundSystem, UnchangedValuesAndPositionMinusOneKeepWhatTheCopyHas) {
  const int slot = Loaded();
  // At 44100 Hz each output frame uses two frames of the sound, so 10 pulled frames move it 20
  // frames, or 40 bytes.
  m_sound.Play(slot, 0, 2000, -1200, 44100, 0);
  Pull(10);  // 20 frames in
  m_sound.Stop(slot);
  plat::SoundBuffer* b = m_sound.GetBuffer(slot, 0);
  EXPECT_EQ(b->GetPosition(), 40u);
  m_sound.Play(slot, kSoundKeepPosition, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
  EXPECT_EQ(b->GetPosition(), 40u);
  EXPECT_EQ(b->GetPan(), 2000);
  EXPECT_EQ(b->GetVolume(), -1200);
  EXPECT_EQ(b->GetFrequency(), 44100u);
  // 80 frames of the sound are left, which last 40 output frames at double speed.
  Pull(39);
  EXPECT_EQ(m_sound.IsPlaying(slot), 1);
  Pull(1);
  EXPECT_EQ(m_sound.IsPlaying(slot), 0);
  // A position beyond the sound leaves the position as it is.
  m_sound.Play(slot, 30, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
  m_sound.Stop(slot);
  m_sound.Play(slot, 5000, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
  EXPECT_EQ(b->GetPosition(), 30u);
}

TEST_F(SoundSystem, LoopPlaysUntilStoppedAndVolumeIsTheFirstCopys) {
  const int slot = Loaded(3);
  m_sound.Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 1);  // copy 1
  Pull(kFrames * 5);
  EXPECT_EQ(m_sound.IsPlaying(slot), 1);
  // SetVolume and GetVolume work on copy 0 alone. Copy 1, the one playing, keeps its volume of 0,
  // which is full level.
  m_sound.SetVolume(slot, -10000);
  EXPECT_EQ(m_sound.GetVolume(slot), -10000);
  EXPECT_EQ(m_sound.GetBuffer(slot, 1)->GetVolume(), 0);
  m_sound.StopAll();
  EXPECT_EQ(m_sound.IsPlaying(slot), 0);
}

TEST_F(SoundSystem, StreamedSlotPlaysFromItsPositionAndLoopsOnlyWhenAsked) {
  const int slot = Loaded(3, 1);
  // Byte 100 is frame 50, so 50 frames remain to be heard.
  m_sound.Play(slot, 100, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
  Pull(49);
  EXPECT_EQ(m_sound.IsPlaying(slot), 1);
  Pull(1);
  EXPECT_EQ(m_sound.IsPlaying(slot), 0);
  // A position past the end is moved back to the last byte for a stream, whereas a buffered sound
  // ignores it and stays where it is.
  m_sound.Play(slot, 1 << 30, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 1);  // the last byte
  m_sound.UpdateStreams();
  Pull(kFrames * 3);
  EXPECT_EQ(m_sound.IsPlaying(slot), 1);
  m_sound.Stop(slot);
  m_sound.Play(slot, kSoundKeepPosition, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
  Pull(kFrames * 3);
  EXPECT_EQ(m_sound.IsPlaying(slot), 1);  // the stream's own loop flag stays
}

TEST_F(SoundSystem, LengthAtTheFilesOwnRate) {
  const int slot = Loaded();
  // 100 * 1000 / 22050 is 4.5 ms, cut to 4.
  EXPECT_EQ(m_sound.GetLengthMs(slot), 4u);  // 100 frames at 22050 Hz
  const WaveInfo* w = m_sound.GetWaveInfo(slot);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->dataSize, 200u);
}

// The game clock makes IsPlaying the same on every machine that makes the
// same calls, whatever its device does.
TEST_F(SoundSystem, GameClockAnswersFromPlaysAndGameTime) {
  datagen::PcmSound s;
  s.rate = 1000;
  s.samples.assign(500, 1);  // half a second
  datagen::WriteWav(m_dir.Path() / "half.wav", s);
  const int slot = m_sound.AllocSlot();
  m_sound.LoadWave(slot, m_dir.File("half.wav").c_str(), 0, 2, 0);
  m_sound.UseGameClock(true);
  m_sound.Enable(0);  // this machine's device is off

  m_sound.Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
  // The rotation of copies goes on with the device off, so every machine picks the same copy.
  EXPECT_EQ(m_sound.GetLastCopy(slot), 1);
  m_sound.AdvanceGameClock(499);
  EXPECT_EQ(m_sound.IsPlaying(slot), 1);
  m_sound.AdvanceGameClock(1);
  EXPECT_EQ(m_sound.IsPlaying(slot), 0);

  m_sound.Play(slot, 0, kSoundUnchanged, kSoundUnchanged, 2000, 0);  // copy 0, twice as fast
  // At 2000 Hz, 100 ms use up 200 of the 500 samples. Stop keeps that point, and the 1000 ms that
  // follow do not move it.
  m_sound.AdvanceGameClock(100);
  m_sound.Stop(slot);
  m_sound.AdvanceGameClock(1000);
  EXPECT_EQ(m_sound.IsPlaying(slot), 0);
  m_sound.Play(slot, kSoundKeepPosition, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);  // copy 1
  m_sound.Play(slot, kSoundKeepPosition, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);  // copy 0 goes on
  // Copy 0 has 300 samples left at 2000 Hz and ends after 150 ms. Copy 1 ran to its end before, so
  // it starts over and needs 500 ms: 149 + 1 + 350. The slot counts as playing while either copy
  // does.
  m_sound.AdvanceGameClock(149);
  EXPECT_EQ(m_sound.IsPlaying(slot), 1);
  m_sound.AdvanceGameClock(1);
  EXPECT_EQ(m_sound.IsPlaying(slot), 1);  // copy 1 plays at the file's rate
  m_sound.AdvanceGameClock(350);
  EXPECT_EQ(m_sound.IsPlaying(slot), 0);

  m_sound.Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 1);
  // A looped sound has no end on the game clock, however far it advances; here it takes Unload to
  // finish it.
  m_sound.AdvanceGameClock(100000);
  EXPECT_EQ(m_sound.IsPlaying(slot), 1);
  m_sound.Enable(1);
  EXPECT_EQ(m_sound.IsPlaying(slot), 1);
  m_sound.Unload(slot);
  EXPECT_EQ(m_sound.IsPlaying(slot), 0);
}

// The device goes off when the window loses the focus: what is heard stops,
// what the game clock answers does not.
TEST_F(SoundSystem, SwitchingTheDeviceOffAndOnLeavesTheGameClocksAnswers) {
  datagen::PcmSound s;
  s.rate = 1000;
  s.samples.assign(500, 1);
  datagen::WriteWav(m_dir.Path() / "half.wav", s);
  const int once = m_sound.AllocSlot(), loop = m_sound.AllocSlot();
  m_sound.LoadWave(once, m_dir.File("half.wav").c_str(), 0, 1, 0);
  m_sound.LoadWave(loop, m_dir.File("half.wav").c_str(), 0, 1, 0);
  m_sound.UseGameClock(true);
  m_sound.Play(once, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
  m_sound.Play(loop, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 1);
  m_sound.AdvanceGameClock(200);
  m_sound.Enable(0);
  EXPECT_EQ(m_sound.IsPlaying(once), 1);
  EXPECT_EQ(m_sound.IsPlaying(loop), 1);
  // 200 ms before the switch and 299 ms during it make 499 of 500, so time spent with the device
  // off counts in full.
  m_sound.AdvanceGameClock(299);
  m_sound.Enable(1);
  EXPECT_EQ(m_sound.IsPlaying(once), 1);
  m_sound.AdvanceGameClock(1);
  EXPECT_EQ(m_sound.IsPlaying(once), 0);  // ended when it would have on every machine
  EXPECT_EQ(m_sound.IsPlaying(loop), 1);
  m_sound.Stop(loop);
  EXPECT_EQ(m_sound.IsPlaying(loop), 0);
}

}  // namespace
