#include "frontend/menunet.h"

namespace menunet {
namespace {

int gHost = 0;

// The session layer's code for "no such provider".
constexpr int kUnavailable = 1;

}  // namespace

void SetHost(int isHost) { gHost = isHost ? 1 : 0; }

int IsHost() { return gHost; }

void SetTwoLocalPlayers() {}

int EnumerateProviders(const ProviderFn&) { return 0; }

int OpenProvider(const MenuGuid&, bool* haveObject) {
  if (haveObject) *haveObject = false;
  return kUnavailable;
}

int EnumerateSessions(const SessionFn&) { return kUnavailable; }

int JoinSession(const MenuGuid&) { return kUnavailable; }

void CloseProviderObjects() {}

void CloseSession() {}

const char* ErrorText(int code) { return code == 0 ? "No error" : "Network play is not available"; }

}  // namespace menunet
