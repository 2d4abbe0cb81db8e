/*
 * Turns the menu's requests into calls on gNetSession, which holds the session object that
 * OpenProvider makes. The order matters: a provider is listed, then opened, and only then can its
 * sessions be listed and joined; without an object those two calls return DPERR_INVALIDOBJECT.
 * Provider numbers and session instances travel through the menu packed into a MenuGuid and are
 * unpacked here again.
 */
#include "frontend/menunet.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/registry.h"
#include "base/str.h"
#include "net/netsession.h"
#include "platform/session.h"
#include "screen/settings.h"
#include "screen/sharedart.h"

namespace menunet {
namespace {

// Room for a session's name as the menu shows it.
constexpr std::size_t kSessionNameRoom = 256;

// Lowest byte first, the other twelve bytes zero: 0x0102 is stored as 2, 1, 0, 0. ProviderId must
// read the same order back.
MenuGuid ProviderGuid(int id) {
  MenuGuid g{};
  for (int k = 0; k < 4; ++k)
    g[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(id) >> (8 * k));
  return g;
}

int ProviderId(const MenuGuid& g) {
  std::uint32_t id = 0;
  // Widened to unsigned before the shift, since a high byte moved up by 24 would not fit a signed
  // int.
  for (int k = 0; k < 4; ++k) id |= static_cast<std::uint32_t>(g[static_cast<std::size_t>(k)]) << (8 * k);
  return static_cast<int>(id);
}

MenuGuid InstanceGuid(std::uint64_t instance) {
  MenuGuid g{};
  for (int k = 0; k < 8; ++k) g[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(instance >> (8 * k));
  return g;
}

std::uint64_t Instance(const MenuGuid& g) {
  std::uint64_t instance = 0;
  for (int k = 0; k < 8; ++k) instance |= static_cast<std::uint64_t>(g[static_cast<std::size_t>(k)]) << (8 * k);
  return instance;
}

// The host's address: the NETADDRESS setting, "host[:port]".
std::string HostAddress() {
  char address[256] = "127.0.0.1";
  RegReadString(HKEY_LOCAL_MACHINE, kConfigKey, "NETADDRESS", address, sizeof address);
  // A setting that is present but empty also falls back to the local machine.
  return address[0] ? address : "127.0.0.1";
}

}  // namespace

void SetHost(int isHost) { gNetSession.m_isHost = isHost ? 1 : 0; }

int IsHost() { return gNetSession.m_isHost ? 1 : 0; }

void SetTwoLocalPlayers() {
  gNetSession.m_playerCount = 2;
  gNetSession2.m_ownSlot = 1;
  gNetSession2.m_playerCount = 2;
}

int EnumerateProviders(const ProviderFn& each) {
  for (const plat::ServiceProvider& p : plat::EnumServiceProviders()) {
    if (!each(p.name.c_str(), ProviderGuid(p.id))) break;
  }
  return plat::DP_OK;
}

int OpenProvider(const MenuGuid& provider, bool* haveObject) {
  // The old object goes before the new one is made, so a failure leaves none and later calls
  // cannot work on the previous provider.
  gNetSession.SetDirectPlay(nullptr);
  std::unique_ptr<plat::CSession> session = plat::CreateSessionObject(ProviderId(provider));
  const bool made = session != nullptr;
  if (made) {
    // The address has to be set before the move below, which leaves this pointer empty.
    session->SetAddress(HostAddress());
    gNetSession.SetDirectPlay(std::move(session));
  }
  if (haveObject) *haveObject = made;
  return made ? plat::DP_OK : plat::DPERR_UNAVAILABLE;
}

int EnumerateSessions(const SessionFn& each) {
  plat::CSession* session = gNetSession.DirectPlay();
  if (!session) return plat::DPERR_INVALIDOBJECT;
  std::vector<plat::SessionDesc> found;
  const plat::HRESULT hr = session->EnumSessions(CNetSession::kApplication, 0, &found);
  if (hr != plat::DP_OK) return hr;
  for (const plat::SessionDesc& d : found) {
    char name[kSessionNameRoom] = {};
    // Copies at most 255 bytes; the zeroed array supplies the terminator. The buffer is fresh for
    // each session, so the callback may change it freely.
    std::memcpy(name, d.name.data(), std::min(d.name.size(), sizeof name - 1));
    if (!each(name, InstanceGuid(d.instance))) break;
  }
  return plat::DP_OK;
}

int JoinSession(const MenuGuid& instance) {
  plat::CSession* session = gNetSession.DirectPlay();
  if (!session) return plat::DPERR_INVALIDOBJECT;
  return session->JoinSession(CNetSession::kApplication, Instance(instance));
}

void CloseProviderObjects() { gNetSession.SetDirectPlay(nullptr); }

void CloseSession() { gNetSession.Close(); }

const char* ErrorText(int code) {
  // Static, so the returned pointer outlives the call, but the next call overwrites the text.
  static CStr text;
  CNetSession::GetDirectPlayErrorText(code, text);
  return text.Text();
}

}  // namespace menunet
