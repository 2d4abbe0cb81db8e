#include "screen/netlink.h"

#include <deque>

#include "input/controls.h"
#include "platform/clock.h"

namespace {

CControls* gReaderControls[kNetReaders] = {nullptr, nullptr};
std::uint32_t gSeed = plat::GetTickMs();
std::optional<std::uint32_t> gSeedOverride;
std::deque<NetText> gReceivedTexts;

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

void NetWaitForAllPlayers(int) {}

int NetSendInputFrame(int reader, int resetAfterRead, int) {
  CControls* map = NetPlayerControls(reader);
  if (map) {
    map->Poll();
    FillInputRecord(*map, gInputs[NetOwnSlot(reader)]);
    if (resetAfterRead) map->Reset();
  }
  return -1;
}

int NetReceiveInputFrames() { return -1; }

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
