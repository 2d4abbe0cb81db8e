/*
 * Plays small generated AVI files through plat::Movie and checks what reaches its draw procedure,
 * its sound output and its notify window. The fixture swaps in a fake clock and a manually pulled
 * sound output, so time moves only when a test moves it. RecordingProc, reached through gRecorder,
 * logs messages and frames into the fixture's Recorder and takes its answers from there, so a test
 * sets those answers before it opens the movie and reads the log afterwards.
 */
#include "platform/movie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/avi.h"
#include "data/generator.h"
#include "data/synth.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "support/temp_dir.h"

namespace {

using datagen::AviCodec;
using datagen::CanvasRgb;
using datagen::Rgb;

constexpr int kW = 16, kH = 12;

// Frame i: the top half red, the bottom half a colour of its own.
Rgb Colour(int i) { return Rgb{static_cast<std::uint8_t>(8 * i), static_cast<std::uint8_t>(255 - 16 * i), 200}; }
// The frame's own colour fills the whole canvas before red covers the top half, so the bottom half
// tells which frame arrived. The largest count used is 10, where Colour(9) is 72, 111, 200, so no
// channel wraps.
std::vector<CanvasRgb> Frames(int count) {
  std::vector<CanvasRgb> frames;
  for (int i = 0; i < count; ++i) {
    CanvasRgb c(kW, kH, Colour(i));
    c.FillRect(datagen::Rect{0, 0, kW, kH / 2}, Rgb{248, 0, 0});
    frames.push_back(c);
  }
  return frames;
}

// A copy of one ICM_DRAW call; data stays empty when the call brought no picture.
struct Drawn {
  std::uint32_t flags;
  std::int32_t timeMs;
  std::vector<std::uint8_t> data;
};

// A draw procedure that notes what it is asked.
struct Recorder {
  std::vector<std::uint32_t> messages;
  std::vector<Drawn> frames;
  plat::DibFormat begun;
  // kIcBadFormat here makes the movie go on to ask for a format of the procedure's choice.
  std::intptr_t queryAnswer = plat::kIcOk;
  std::intptr_t beginAnswer = plat::kIcOk;
  std::uint16_t suggestBits = 16;
};
// Set only between SetUp and TearDown, and RecordingProc does not check it. A movie sends
// DRV_CLOSE as it is destroyed, so it must go before TearDown, as the tests' local movies do.
Recorder* gRecorder = nullptr;

std::intptr_t RecordingProc(std::uintptr_t id, std::uintptr_t, std::uint32_t message, std::intptr_t p1, std::intptr_t) {
  Recorder& r = *gRecorder;
  r.messages.push_back(message);
  switch (message) {
    // The value returned on open must come back as the id of later messages, which ICM_DRAW_BEGIN
    // checks.
    case plat::DRV_OPEN: return 42;
    case plat::ICM_DRAW_QUERY: return r.queryAnswer;
    // Starts from the source format so that its size carries over; only depth and compression
    // change, which makes the movie unpack to plain RGB.
    case plat::ICM_DRAW_SUGGESTFORMAT: {
      auto* s = reinterpret_cast<plat::DrawSuggest*>(p1);
      *s->out = *s->in;
      s->out->bitCount = r.suggestBits;
      s->out->compression = plat::kBiRgb;
      return 0;
    }
    case plat::ICM_DRAW_BEGIN:
      EXPECT_EQ(id, 42u);
      r.begun = *reinterpret_cast<const plat::DrawBegin*>(p1)->format;
      return r.beginAnswer;
    case plat::ICM_DRAW: {
      const auto* f = reinterpret_cast<const plat::DrawFrame*>(p1);
      Drawn d{f->flags, f->timeMs, {}};
      if (f->data) d.data.assign(f->data, f->data + f->size);
      r.frames.push_back(std::move(d));
      return 0;
    }
    default: return 0;
  }
}

std::vector<std::intptr_t> gNotices;
std::intptr_t NoticeProc(plat::HWND, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message == plat::MM_MCINOTIFY && wParam == plat::kMciNotifySuccessful) gNotices.push_back(lParam);
  return 0;
}
void DispatchPosted() {
  plat::Message m;
  while (plat::PeekMessage(m)) plat::DispatchMessage(m);
}

class MovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetFakeClock(true);
    plat::SetAudioOutput(plat::AudioOutput::Manual, 22050);
    gRecorder = &m_rec;
    gNotices.clear();
  }
  void TearDown() override {
    gRecorder = nullptr;
    plat::SetAudioOutput(plat::AudioOutput::Auto);
    plat::SetFakeClock(false);
  }
  // A soundMs of 0 passes an empty sound, which gives a file whose movie has no sound.
  std::string Write(const std::string& name, AviCodec codec, int count, int fps, int soundMs = 0) {
    const auto sound = soundMs ? datagen::synth::Tone(440, soundMs) : datagen::synth::Sound{};
    datagen::WriteAvi(m_dir.Path() / name, Frames(count), fps, codec, sound);
    return m_dir.File(name);
  }
  std::unique_ptr<plat::Movie> OpenOk(const std::string& path) {
    // Starts at a value Open must overwrite, so a success that leaves it alone fails the check.
    int error = -1;
    auto movie = plat::Movie::Open(path, &error);
    EXPECT_NE(movie, nullptr);
    EXPECT_EQ(error, 0);
    if (movie) movie->SetDrawProcedure(RecordingProc);
    return movie;
  }
  // Runs in 100 ms steps, as the video screen does, until the play ends.
  int RunToEnd(plat::Movie& movie, int maxSteps = 100) {
    // Each step moves the fake clock by 100 ms, so the limit of 100 covers 10 seconds of film, and
    // a play that never ends cannot hang the test.
    int steps = 0;
    while (movie.IsPlaying() && steps < maxSteps) {
      movie.Run(100);
      ++steps;
    }
    return steps;
  }

  testsupport::TempDir m_dir;
  Recorder m_rec;
};

TEST_F(MovieTest, RefusesWhatIsNoPlayableVideo) {
  int error = 0;
  EXPECT_EQ(plat::Movie::Open(m_dir.File("missing.avi"), &error), nullptr);
  EXPECT_EQ(error, plat::kMovieFileNotFound);

  const std::string good = Write("good.avi", AviCodec::Zmbv555, 4, 4);
  const auto bytes = *plat::ReadWholeFile(good);
  struct Bad {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> noise(4000);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 7919 >> 3);
  std::vector<std::uint8_t> wav = datagen::synth::ToWav(datagen::synth::Tone(440, 100));
  // The header whole, but every picture's data spoiled.
  std::vector<std::uint8_t> spoiled = bytes;
  for (std::size_t i = 0; i + 8 <= spoiled.size(); ++i)
    if (std::equal(spoiled.begin() + static_cast<std::ptrdiff_t>(i),
                   spoiled.begin() + static_cast<std::ptrdiff_t>(i) + 4, "00dc"))
      std::fill_n(spoiled.begin() + static_cast<std::ptrdiff_t>(i) + 8, 4, 0xFF);
  // The cases fail in different ways: no bytes, no structure, a sound file, a movie cut after 200
  // bytes, and pictures that do not decode. All must give the same error.
  for (const Bad& b : {Bad{"empty.avi", {}}, Bad{"noise.avi", noise}, Bad{"sound.avi", wav},
                       Bad{"head.avi", std::vector(bytes.begin(), bytes.begin() + 200)}, Bad{"spoiled.avi", spoiled}}) {
    datagen::WriteFile(m_dir.Path() / b.name, b.bytes);
    error = 0;
    EXPECT_EQ(plat::Movie::Open(m_dir.File(b.name), &error), nullptr) << b.name;
    EXPECT_EQ(error, plat::kMovieInvalidFile) << b.name;
  }
}

TEST_F(MovieTest, RawFramesReachTheDrawProcedureAsTheyAreUntilTheEnd) {
  // Five frames at 5 fps last 1000 ms, the same as the sound, which gives the 10 steps and the 200
  // ms spacing checked below.
  const std::string path = Write("raw.avi", AviCodec::RawBgr24, 5, 5, 1000);
  // Found by a Windows-style name in another letter case.
  auto movie = OpenOk(m_dir.Path().string() + "\\RAW.AVI");
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->SourceFormat().width, kW);
  EXPECT_EQ(movie->SourceFormat().height, kH);
  EXPECT_EQ(movie->SourceFormat().bitCount, 24);
  EXPECT_EQ(movie->SourceFormat().compression, plat::kBiRgb);
  EXPECT_TRUE(movie->HasSound());
  EXPECT_EQ(movie->LengthMs(), 1000u);
  const plat::HWND window = plat::CreateMessageWindow(NoticeProc);
  movie->SetNotifyWindow(window);

  const std::uint32_t start = plat::GetTickMs();
  ASSERT_TRUE(movie->Play());
  EXPECT_EQ(RunToEnd(*movie), 10);
  EXPECT_EQ(plat::GetTickMs() - start, 1000u);
  EXPECT_FALSE(movie->IsPlaying());
  EXPECT_FALSE(movie->Play());  // at its end

  // The procedure accepts the source format, so no suggestion is asked for between the query and
  // the begin.
  const std::vector<std::uint32_t> head(m_rec.messages.begin(), m_rec.messages.begin() + 3);
  EXPECT_EQ(head, (std::vector<std::uint32_t>{plat::DRV_OPEN, plat::ICM_DRAW_QUERY, plat::ICM_DRAW_BEGIN}));
  EXPECT_EQ(m_rec.messages.back(), plat::ICM_DRAW_END);
  EXPECT_EQ(m_rec.begun.bitCount, 24);
  ASSERT_EQ(m_rec.frames.size(), 5u);
  // Rows are padded to whole 32-bit words: 16 * 3 = 48 bytes is already a multiple of 4, so a
  // frame is 48 * 12 = 576 bytes.
  const int stride = (kW * 3 + 3) & ~3;
  for (int i = 0; i < 5; ++i) {
    const Drawn& d = m_rec.frames[static_cast<std::size_t>(i)];
    EXPECT_EQ(d.timeMs, 200 * i);
    EXPECT_EQ(d.flags & plat::kIcDrawHurryUp, 0u);
    ASSERT_EQ(d.data.size(), static_cast<std::size_t>(stride * kH));
    // Bottom-up: the last row in memory is the red top of the picture.
    const std::uint8_t* top = d.data.data() + stride * (kH - 1);
    EXPECT_EQ(top[0], 0);
    EXPECT_EQ(top[2], 248);
    const Rgb c = Colour(i);
    EXPECT_EQ(d.data[0], c.b);
    EXPECT_EQ(d.data[1], c.g);
    EXPECT_EQ(d.data[2], c.r);
  }
  // The notice is posted, not sent, so it arrives only once the queue is drained. A single entry
  // also shows that the refused second Play added none.
  DispatchPosted();
  EXPECT_EQ(gNotices, (std::vector<std::intptr_t>{movie->DeviceId()}));
  movie.reset();
  EXPECT_EQ(m_rec.messages.back(), plat::DRV_CLOSE);
  plat::DestroyWindow(window);
}

TEST_F(MovieTest, CompressedFramesComeInTheSuggestedFormat) {
  const std::string path = Write("packed.avi", AviCodec::Zmbv555, 3, 10);
  for (std::uint16_t bits : {16, 24}) {
    // Assigning keeps the address, so gRecorder still points at it, and the movie of the last
    // round is already gone.
    m_rec = Recorder{};
    m_rec.queryAnswer = plat::kIcBadFormat;
    m_rec.suggestBits = bits;
    auto movie = OpenOk(path);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->SourceFormat().bitCount, 16);
    EXPECT_NE(movie->SourceFormat().compression, plat::kBiRgb);
    EXPECT_FALSE(movie->HasSound());
    ASSERT_TRUE(movie->Play());
    RunToEnd(*movie);
    EXPECT_NE(std::find(m_rec.messages.begin(), m_rec.messages.end(), plat::ICM_DRAW_SUGGESTFORMAT),
              m_rec.messages.end());
    EXPECT_EQ(m_rec.begun.bitCount, bits);
    EXPECT_EQ(m_rec.begun.compression, plat::kBiRgb);
    ASSERT_EQ(m_rec.frames.size(), 3u);
    const Drawn& last = m_rec.frames[2];
    const Rgb c = Colour(2);
    if (bits == 16) {
      // The first two bytes are the bottom left pixel, low byte first. Colour(2) is 16, 223, 200,
      // which gives 2 << 10 | 27 << 5 | 25 = 2937.
      const int v = last.data[0] | last.data[1] << 8;
      EXPECT_EQ(v, (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    } else {
      // Through 15 bits and back: each channel keeps its top five bits.
      EXPECT_EQ(last.data[2] & 0xF8, c.r & 0xF8);
      EXPECT_EQ(last.data[1] & 0xF8, c.g & 0xF8);
    }
  }
}

TEST_F(MovieTest, StopAndPlayGoOnWhereTheyStopped) {
  const std::string path = Write("pause.avi", AviCodec::Raw555, 6, 5, 1200);
  auto movie = OpenOk(path);
  ASSERT_NE(movie, nullptr);
  ASSERT_TRUE(movie->Play());
  movie->Run(300);  // frames at 0 and 200
  movie->Stop();
  EXPECT_EQ(movie->PositionMs(), 300u);
  EXPECT_EQ(m_rec.messages.back(), plat::ICM_DRAW_END);
  // Time that passes while stopped must not count: the position stays at 300, so the next frame
  // due is the one at 400.
  plat::AdvanceFakeClock(5000);
  movie->Run(100);  // stopped: nothing happens
  EXPECT_EQ(m_rec.frames.size(), 2u);
  ASSERT_TRUE(movie->Play());
  RunToEnd(*movie);
  ASSERT_EQ(m_rec.frames.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m_rec.frames[static_cast<std::size_t>(i)].timeMs, 200 * i);
  // Playing again begins drawing anew but keeps the driver opened the first time.
  EXPECT_EQ(std::count(m_rec.messages.begin(), m_rec.messages.end(), plat::ICM_DRAW_BEGIN), 2);
  EXPECT_EQ(std::count(m_rec.messages.begin(), m_rec.messages.end(), plat::DRV_OPEN), 1);
}

TEST_F(MovieTest, LateFramesAreHurried) {
  const std::string path = Write("late.avi", AviCodec::Zmbv555, 5, 5);
  m_rec.queryAnswer = plat::kIcBadFormat;
  auto movie = OpenOk(path);
  ASSERT_NE(movie, nullptr);
  ASSERT_TRUE(movie->Play());
  // At 650 ms the frames at 0, 200, 400 and 600 are all due. Run(0) adds no time; it hands over
  // the first three flagged as hurried and without data, and only the one at 600 with its picture.
  plat::AdvanceFakeClock(650);
  movie->Run(0);
  ASSERT_EQ(m_rec.frames.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(m_rec.frames[static_cast<std::size_t>(i)].flags & plat::kIcDrawHurryUp, 0u);
    EXPECT_TRUE(m_rec.frames[static_cast<std::size_t>(i)].data.empty());
  }
  EXPECT_EQ(m_rec.frames[3].flags & plat::kIcDrawHurryUp, 0u);
  EXPECT_FALSE(m_rec.frames[3].data.empty());
}

TEST_F(MovieTest, ARefusedBeginDoesNotPlay) {
  const std::string path = Write("refused.avi", AviCodec::RawBgr24, 2, 5);
  m_rec.beginAnswer = plat::kIcBadFormat;
  auto movie = OpenOk(path);
  ASSERT_NE(movie, nullptr);
  EXPECT_FALSE(movie->Play());
  EXPECT_FALSE(movie->IsPlaying());
  movie->SetDrawProcedure(nullptr);
  EXPECT_FALSE(movie->Play());
}

TEST_F(MovieTest, TheSoundPlaysWhileThePictureDoes) {
  const std::string path = Write("sound.avi", AviCodec::Zmbv555, 4, 4, 1000);
  m_rec.queryAnswer = plat::kIcBadFormat;
  auto movie = OpenOk(path);
  ASSERT_NE(movie, nullptr);
  // 100 ms of stereo at 22050 Hz: 2205 samples for each of two channels.
  std::vector<std::int16_t> out(2 * 2205);
  auto loud = [&] {
    plat::PullAudio(out);
    return std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s > 1000 || s < -1000; });
  };
  EXPECT_FALSE(loud());  // not yet playing
  ASSERT_TRUE(movie->Play());
  movie->Run(100);
  EXPECT_TRUE(loud());
  movie->Stop();
  EXPECT_FALSE(loud());
}

TEST_F(MovieTest, AFileCutShortPlaysWhatItHas) {
  const std::string path = Write("whole.avi", AviCodec::Raw555, 10, 5, 2000);
  const auto bytes = *plat::ReadWholeFile(path);
  // Keeps two fifths of the bytes, so the header still promises 10 frames while the data ends
  // early.
  datagen::WriteFile(m_dir.Path() / "cut.avi", std::span(bytes.data(), bytes.size() * 2 / 5));
  auto movie = OpenOk(m_dir.File("cut.avi"));
  ASSERT_NE(movie, nullptr);
  ASSERT_TRUE(movie->Play());
  RunToEnd(*movie);
  EXPECT_FALSE(movie->IsPlaying());
  EXPECT_GE(m_rec.frames.size(), 1u);
  EXPECT_LT(m_rec.frames.size(), 10u);
}

}  // namespace
