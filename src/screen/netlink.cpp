#include "screen/netlink.h"

#include <array>
#include <deque>

#include "input/controls.h"
#include "platform/clock.h"

namespace {

CControls* gReaderControls[kNetReaders] = {nullptr, nullptr};
std::uint32_t gSeed = plat::GetTickMs();
std::optional<std::uint32_t> gSeedOverride;
std::deque<NetText> gReceivedTexts;
using StateBytes = std::array<std::uint8_t, kNetStateBytes>;
StateBytes gLocalState{};
std::array<StateBytes, 4> gPlayerState{};

bool ValidReader(int reader) { return reader >= 0 && reader < kNetReaders; }

}  // namespace

CControls* NetPlayerControls(int reader) { return ValidReader(reader) ? gReaderControls[reader] : nullptr; }

void SetNetPlayerControls(int reader, CControls* controls) {
  if (ValidReader(reader)) gReaderControls[reader] = controls;
}

int NetOwnSlot(int reader) { return reader == 1 ? 1 : 0; }

std::uint32_t NetSharedSeed() { return gSeed; }

void NetNewSession() {
  gSeed = gSeedOverride ? *gSeedOverride : plat::GetTickMs();
  gReceivedTexts.clear();
}

void SetNetSeedOverride(std::optional<std::uint32_t> seed) {
  gSeedOverride = seed;
  if (seed) gSeed = *seed;
}

void NetWaitForAllPlayers(int) {
  gLocalState.fill(0);
  for (StateBytes& b : gPlayerState) b.fill(0);
}

int NetSendInputFrame(int reader, int resetAfterRead, int) {
  CControls* map = NetPlayerControls(reader);
  if (map) {
    map->Poll();
    FillInputRecord(*map, gInputs[NetOwnSlot(reader)]);
    if (resetAfterRead) map->Reset();
  }
  return -1;
}

int NetReceiveInputFrames() {
  gPlayerState[static_cast<std::size_t>(NetOwnSlot(0))] = gLocalState;
  return -1;
}

void NetSetLocalState(int index, std::uint8_t value) {
  if (index >= 0 && index < kNetStateBytes) gLocalState[static_cast<std::size_t>(index)] = value;
}

// Without a session only the own slot (0) takes part.
bool NetAnyPlayerState(int index, std::uint8_t value) {
  return index >= 0 && index < kNetStateBytes && gPlayerState[0][static_cast<std::size_t>(index)] == value;
}

bool NetAllPlayersState(int index, std::uint8_t value) { return NetAnyPlayerState(index, value); }

int NetFrameNumber() { return 0; }

bool NetIsConnected() { return false; }

void NetSendLeaving() {}

void NetClose() {}

void NetSendText(const char*) {}

bool NetGetNextText(NetText* out) {
  if (gReceivedTexts.empty()) return false;
  *out = std::move(gReceivedTexts.front());
  gReceivedTexts.pop_front();
  return true;
}

void NetDeliverText(int slot, int value, const char* text) {
  gReceivedTexts.push_back(NetText{slot, value, text ? text : ""});
}
