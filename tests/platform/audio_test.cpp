/*
 * Pulls mixed sound out of the platform layer and compares it with values worked out by hand. Most
 * tests use the manual backend: a buffer is made from literal PCM, started, and moved on only by
 * pulling frames, so positions and samples are exact. The clock test pulls nothing and advances a
 * fake clock instead, and the device test waits in real time for a sound to end. Output mode, gain
 * and the fake clock are settings outside the buffers, so they are set before audio opens and put
 * back afterwards.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <SDL.h>

#include "platform/clock.h"
#include "platform/testing.h"

namespace {

// Sources and the manual output share this rate, so one source frame gives one output frame unless
// a test changes the frequency.
constexpr std::uint32_t kRate = 22050;

// Writes each value as two bytes, low byte first: -2000 is 0xF830 and becomes 0x30, 0xF8. Stereo
// data is made with it too, by listing left and right values in turn.
std::vector<std::uint8_t> Mono16(const std::vector<int>& values) {
  std::vector<std::uint8_t> out;
  for (int v : values) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  return out;
}

// With a level signal the expected sample does not depend on the position read. Each frame is two
// bytes, so 100 frames make 200 bytes.
std::vector<std::uint8_t> Constant16(int value, int frames) { return Mono16(std::vector<int>(frames, value)); }

// The output at the mixer's own rate, pulled by hand.
class ManualAudio : public ::testing::Test {
 protected:
  // The output mode has to be chosen before audio opens. Gains go back to full here because the
  // expected samples assume no scaling.
  void SetUp() override {
    plat::SetAudioOutput(plat::AudioOutput::Manual, kRate);
    plat::SetOutputGain(1.0f, 1.0f);
    plat::OpenAudio();
    ASSERT_EQ(plat::GetAudioBackend(), plat::AudioBackend::Manual);
  }
  // A test's own buffers are already gone when this runs, as locals of the test body. Auto is put
  // back so that a later test does not inherit the manual output.
  void TearDown() override {
    plat::CloseAudio();
    plat::SetAudioOutput(plat::AudioOutput::Auto);
  }
  // The output is interleaved stereo: frame n has its left sample at out[2 * n] and its right one
  // at out[2 * n + 1]. Pulling also moves playback on by that many frames.
  static std::vector<std::int16_t> Pull(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    plat::PullAudio(out);
    return out;
  }
  static plat::PcmFormat Format16(int channels = 1) { return {channels, kRate, 16}; }
};

// A setting v gives a gain of 10^(v / 2000): -600 gives 0.501 and -2000 gives 0.1. A positive pan
// lowers the left side, a negative one the right, on top of the volume: volume -600 with pan -600
// leaves 10^-0.6 = 0.251 on the right.
TEST_F(ManualAudio, VolumeAndPanAttenuateEachSideInHundredthsOfADecibel) {
  const auto data = Constant16(16384, 64);
  struct Case {
    int volume, pan;
    double left, right;  // expected gains
  } cases[] = {
      {0, 0, 1.0, 1.0},      {-600, 0, 0.501, 0.501}, {-2000, 0, 0.1, 0.1}, {-10000, 0, 0.0, 0.0},
      {0, -10000, 1.0, 0.0}, {0, 10000, 0.0, 1.0},    {0, 600, 0.501, 1.0}, {-600, -600, 0.501, 0.251},
  };
  // The buffer is dropped at the end of each pass with 56 of its 64 frames unplayed, so that it
  // does not add to the next case.
  for (const Case& c : cases) {
    auto b = plat::SoundBuffer::Create(Format16(), data);
    ASSERT_TRUE(b);
    b->SetVolume(c.volume);
    b->SetPan(c.pan);
    b->Play(false);
    const auto out = Pull(8);
    // Samples 8 and 9 are the two sides of frame 4; dividing by the source level leaves the gain.
    EXPECT_NEAR(out[8] / 16384.0, c.left, 0.002) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[9] / 16384.0, c.right, 0.002) << c.volume << " " << c.pan;
  }
}

TEST_F(ManualAudio, SettingsAreClampedToTheirRanges) {
  const auto data = Constant16(1000, 8);
  auto b = plat::SoundBuffer::Create(Format16(), data);
  b->SetVolume(-20000);
  EXPECT_EQ(b->GetVolume(), -10000);
  b->SetVolume(300);
  EXPECT_EQ(b->GetVolume(), 0);
  b->SetPan(12000);
  EXPECT_EQ(b->GetPan(), 10000);
  b->SetFrequency(5);
  EXPECT_EQ(b->GetFrequency(), plat::kFrequencyMin);
  // Zero is not clamped to the minimum: it brings back the rate of the buffer's format.
  b->SetFrequency(0);
  EXPECT_EQ(b->GetFrequency(), kRate);
}

// Sample i is 200 * i. At half the rate output frame n reads source position n / 2, so frame 5
// falls between 400 and 600 and gives 500.
TEST_F(ManualAudio, FrequencyResamplesLinearly) {
  std::vector<int> ramp;
  for (int i = 0; i < 100; ++i) ramp.push_back(i * 200);
  const auto data = Mono16(ramp);
  auto b = plat::SoundBuffer::Create(Format16(), data);
  b->SetFrequency(kRate / 2);
  b->Play(false);
  const auto out = Pull(40);
  for (int n = 0; n < 40; ++n) EXPECT_NEAR(out[2 * n], n * 100, 2) << n;
  // Some 80 source frames are still unplayed and would be mixed into the next sound.
  b.reset();

  // Twice the rate: every other sample, and the sound is over in half the frames.
  auto fast = plat::SoundBuffer::Create(Format16(), data);
  fast->SetFrequency(kRate * 2);
  fast->Play(false);
  // The 100 source frames last 50 output frames at this speed: after 49 the sound still plays, and
  // the one pulled next ends it.
  const auto out2 = Pull(49);
  EXPECT_NEAR(out2[2 * 10], 20 * 200, 2);
  EXPECT_TRUE(fast->IsPlaying());
  Pull(1);
  EXPECT_FALSE(fast->IsPlaying());
}

// Positions count bytes, two to a frame, so 60 frames read as 120. Stop keeps that place and Play
// goes on from it, while running off the end rewinds to 0, which is where the looped part starts.
TEST_F(ManualAudio, EndStopsAndRewindsLoopWrapsStopKeepsPosition) {
  const auto data = Constant16(8000, 100);
  auto b = plat::SoundBuffer::Create(Format16(), data);
  b->Play(false);
  Pull(60);
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_EQ(b->GetPosition(), 120u);
  b->Stop();
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_EQ(b->GetPosition(), 120u);
  b->Play(false);
  const auto out = Pull(50);
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_EQ(b->GetPosition(), 0u);
  EXPECT_EQ(out[2 * 39], 8000);
  EXPECT_EQ(out[2 * 40], 0);  // 40 frames were left

  b->Play(true);
  Pull(250);
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_EQ(b->GetPosition(), 100u);  // 250 mod 100 frames, in bytes
}

// Byte 7 lies inside the frame that starts at 6. A position past the end goes to the start of
// frame 9, at byte 18.
TEST_F(ManualAudio, PositionIsInBytesRoundedToWholeFrames) {
  const auto data = Constant16(1, 10);
  auto b = plat::SoundBuffer::Create(Format16(), data);
  b->SetPosition(7);
  EXPECT_EQ(b->GetPosition(), 6u);
  b->SetPosition(1000);
  EXPECT_EQ(b->GetPosition(), 18u);  // the last frame
}

// Eight-bit samples are unsigned around 128, so 192 becomes (192 - 128) * 256 = 16384, and a mono
// source reaches both sides.
TEST_F(ManualAudio, EightBitAndStereoSources) {
  const std::vector<std::uint8_t> eight = {192, 192, 192, 192};
  auto b8 = plat::SoundBuffer::Create({1, kRate, 8}, eight);
  b8->Play(false);
  auto out = Pull(2);
  EXPECT_NEAR(out[0], 16384, 2);
  EXPECT_NEAR(out[1], 16384, 2);
  b8.reset();

  const auto stereo = Mono16({1000, -2000, 1000, -2000, 1000, -2000});
  auto b = plat::SoundBuffer::Create(Format16(2), stereo);
  b->Play(false);
  out = Pull(2);
  EXPECT_EQ(out[0], 1000);
  EXPECT_EQ(out[1], -2000);
}

// The sum of 40000 must stop at the 16-bit limit of 32767 and not wrap to a negative sample.
TEST_F(ManualAudio, VoicesAddUpAndClip) {
  const auto data = Constant16(20000, 16);
  auto a = plat::SoundBuffer::Create(Format16(), data);
  auto b = a->Duplicate();
  a->Play(false);
  EXPECT_EQ(Pull(1)[0], 20000);
  b->Play(false);
  EXPECT_EQ(Pull(1)[0], 32767);
}

TEST_F(ManualAudio, DuplicateSharesDataTakesSettingsAndHasItsOwnPosition) {
  const auto data = Constant16(10000, 100);
  auto a = plat::SoundBuffer::Create(Format16(), data);
  a->SetVolume(-600);
  a->SetFrequency(11025);
  a->SetPosition(40);
  auto d = a->Duplicate();
  EXPECT_EQ(d->GetVolume(), -600);
  EXPECT_EQ(d->GetFrequency(), 11025u);
  EXPECT_EQ(d->GetPosition(), 0u);
  EXPECT_EQ(d->DataBytes(), a->DataBytes());
  d->Play(false);
  EXPECT_FALSE(a->IsPlaying());
  // Only the duplicate sounds, at 10000 * 0.501; had the original started as well, the sample
  // would be about twice that.
  EXPECT_NEAR(Pull(1)[0], 5010, 3);
}

TEST_F(ManualAudio, OutputGainScalesEverything) {
  const auto data = Constant16(16000, 16);
  auto b = plat::SoundBuffer::Create(Format16(), data);
  plat::SetOutputGain(0.5f, 0.25f);
  b->Play(false);
  const auto out = Pull(1);
  EXPECT_NEAR(out[0], 8000, 2);
  EXPECT_NEAR(out[1], 4000, 2);
  // TearDown does not restore the gain, so the test does.
  plat::SetOutputGain(1.0f, 1.0f);
}

// In turn: three channels, 24 bits, a rate of 50, and three bytes where a stereo 16-bit frame
// needs four.
TEST_F(ManualAudio, UnplayableBuffersAreRefused) {
  const auto data = Constant16(1, 4);
  EXPECT_FALSE(plat::SoundBuffer::Create({3, kRate, 16}, data));
  EXPECT_FALSE(plat::SoundBuffer::Create({1, kRate, 24}, data));
  EXPECT_FALSE(plat::SoundBuffer::Create({1, 50, 16}, data));
  EXPECT_FALSE(plat::SoundBuffer::Create({2, kRate, 16}, std::span(data).first(3)));
}

// The odd fifth byte is kept until the rest of its sample arrives, so the two pieces make four
// frames and no sample is split. Silence given out when the queue is dry does not count as played.
TEST_F(ManualAudio, StreamPlaysWhatIsQueuedAndWaitsWhenDry) {
  plat::AudioStream stream(Format16());
  const auto part = Mono16({100, 200, 300, 400});
  stream.Queue(std::span(part).first(5));  // two frames and half of a third
  EXPECT_EQ(stream.QueuedFrames(), 2u);
  stream.Queue(std::span(part).subspan(5));
  EXPECT_EQ(stream.QueuedFrames(), 4u);
  auto out = Pull(6);
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[6], 400);
  EXPECT_EQ(out[8], 0);
  EXPECT_EQ(stream.PlayedFrames(), 4u);
  EXPECT_EQ(stream.QueuedFrames(), 0u);

  stream.Queue(part);
  stream.SetPaused(true);
  Pull(10);
  EXPECT_EQ(stream.PlayedFrames(), 4u);
  stream.SetPaused(false);
  // A silent stream still uses up its queue: two more frames make six.
  stream.SetVolume(-10000);
  out = Pull(2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(stream.PlayedFrames(), 6u);
  stream.Clear();
  EXPECT_EQ(stream.QueuedFrames(), 0u);
  EXPECT_EQ(stream.PlayedFrames(), 0u);
}

// Without a device the clock moves playback, so a fake clock drives it.
TEST(ClockAudio, PlaybackFollowsTheClock) {
  plat::SetFakeClock(true);
  plat::SetAudioOutput(plat::AudioOutput::Clock);
  plat::OpenAudio();
  ASSERT_EQ(plat::GetAudioBackend(), plat::AudioBackend::Clock);
  const std::uint32_t rate = plat::GetOutputRate();
  // 22050 / 10 = 2205 frames. After 60 ms about 1323 have gone by; at 99 ms the sound still runs
  // and at 101 ms it is over.
  const auto data = Constant16(1, static_cast<int>(kRate / 10));  // 100 ms
  auto b = plat::SoundBuffer::Create({1, kRate, 16}, data);
  b->Play(false);
  plat::AdvanceFakeClock(60);
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_NEAR(b->GetPosition() / 2.0, kRate * 0.06, 2);
  plat::AdvanceFakeClock(39);
  EXPECT_TRUE(b->IsPlaying());
  plat::AdvanceFakeClock(2);
  EXPECT_FALSE(b->IsPlaying());

  b->SetFrequency(kRate * 2);
  b->Play(true);
  // At double rate this is about 158 million source frames, so the position has to wrap many
  // thousand times in a single update.
  plat::AdvanceFakeClock(3600u * 1000u);  // an hour in one step
  EXPECT_TRUE(b->IsPlaying());
  b->Stop();

  plat::AudioStream stream({1, kRate, 16});
  stream.Queue(data);
  plat::AdvanceFakeClock(50);
  EXPECT_NEAR(static_cast<double>(stream.PlayedFrames()), kRate * 0.05, 2);
  (void)rate;
  b.reset();
  plat::CloseAudio();
  plat::SetAudioOutput(plat::AudioOutput::Auto);
  plat::SetFakeClock(false);
}

// SDL's dummy driver runs the callback in real time: a short sound ends.
TEST(DeviceAudio, DummyDeviceRunsSoundsToTheirEnd) {
  plat::OpenAudio();
  if (plat::GetAudioBackend() != plat::AudioBackend::Device) {
    plat::CloseAudio();
    GTEST_SKIP() << "no audio device";
  }
  // 22050 / 50 = 441 frames.
  const auto data = Constant16(1000, static_cast<int>(kRate / 50));  // 20 ms
  auto b = plat::SoundBuffer::Create({1, kRate, 16}, data);
  b->Play(false);
  bool ended = false;
  for (int i = 0; i < 1000 && !ended; ++i) {  // at most ten seconds
    ended = !b->IsPlaying();
    if (!ended) SDL_Delay(10);
  }
  EXPECT_TRUE(ended);
  b.reset();
  plat::CloseAudio();
  EXPECT_EQ(plat::GetAudioBackend(), plat::AudioBackend::None);
}

}  // namespace
