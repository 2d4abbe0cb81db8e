/*
 * Brings the game up in a private temporary directory, ready for an event screen to be made, and
 * takes it down again. The clock, audio and settings file are redirected and the data generated
 * before GameInit, which then starts on them; the screen it leaves is deleted, and the phase,
 * event and speed globals are set last. Seats are filled separately, before each new event screen.
 */
#include "event_bench.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/startup.h"
#include "data/generator.h"
#include "display/display.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "screen/players.h"

namespace eventbench {

CEventBench::CEventBench(const EventSetUp& setUp) {
  std::string pattern = plat::TempDirectory() + "/zembrak-bench-XXXXXX";
  if (!::mkdtemp(pattern.data())) std::abort();
  m_dir = pattern;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  plat::SetFakeClock(true);
  plat::SetAudioOutput(plat::AudioOutput::Clock);
  plat::SetSettingsFile((m_dir / "settings.ini").string());
  const std::vector<std::string> names(setUp.generators.begin(), setUp.generators.end());
  datagen::Generate(datagen::Tree{m_dir}, names);
  datagen::WriteDefaultSettings(datagen::Tree{m_dir});
  GameInit();
  delete gCurrentScreen;
  gCurrentScreen = nullptr;
  if (setUp.setDisplayMode) SetDisplayMode(640, 480, 8, 2, 0);
  gPhase = kPhaseEvent;
  gEventNumber = setUp.eventNumber;
  gSpeedCode = kSpeedRocket;
  gPlayMode = kPlayAlone;
}

CEventBench::~CEventBench() {
  gPlayMode = kPlayAlone;
  GameShutdown();
  plat::SetSettingsFile("");
  std::error_code ec;
  std::filesystem::remove_all(m_dir, ec);
}

// Each record is reset first, so nothing carries over from the previous event. The default
// humanSeat of -1 matches no seat.
void SeatPlayers(const std::array<int, 4>& characters, SeatNames names, int humanSeat) {
  for (int k = 0; k < kPlayerCount; ++k) {
    gPlayers[k] = PlayerRecord{};
    gPlayers[k].character = characters[k];
    if (names == SeatNames::Character)
      SetPlayerName(gPlayers[k], CharacterName(characters[k]));
    else
      std::strncpy(gPlayers[k].name, "CPU", kPlayerNameSize - 1);
    if (k == humanSeat) gPlayers[k].human = 1;
    InitPlayerRecord(k);
  }
}

}  // namespace eventbench
