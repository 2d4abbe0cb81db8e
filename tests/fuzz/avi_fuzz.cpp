// AVI files as the video screen plays them: opened, their frames drawn by
// the draw handler into an 8-bit or a 16-bit surface at a zoom, position and
// interlacing taken from the input, for up to five seconds of game clock.
#include <cstdint>

#include "display_fuzz_support.h"
#include "media/avidraw.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "platform/window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::OpenDisplayOnce();
  static CDDDib* high = [] {
    plat::SetFakeClock(true);
    plat::SetAudioOutput(plat::AudioOutput::Manual, 22050);
    return new CDDDib(200, 150, 9, 0, 0);
  }();
  const std::uint8_t knob = size > 0 ? data[size - 1] : 0;
  const std::string& path = fuzzsupport::WriteScratch(data, size);
  {
    CAviDraw player;
    if (player.Open(path.c_str(), 0, (knob & 1) ? high : gBackDib) == 0) {
      player.SetZoom((knob & 2) ? 2 : 1);
      player.SetInterlaced((knob >> 2) & 1);
      player.SetPosition((knob >> 3) * 13 - 100, (knob >> 5) * 37 - 60);
      player.Play();
      for (int step = 0; step < 50 && player.IsPlaying(); ++step) {
        player.Wait(100);
        plat::Message m;
        while (plat::PeekMessage(m)) plat::DispatchMessage(m);
      }
    }
  }
  plat::Message m;
  while (plat::PeekMessage(m)) plat::DispatchMessage(m);
  return 0;
}
