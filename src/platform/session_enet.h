// The TCP/IP session provider, over UDP with ENet. The host listens on a
// port of every interface; a search asks one address with a single datagram
// and returns as soon as it is answered. The host gives each machine it lets
// in a random token and announces it to the others, which take a connection
// only from a machine so announced, with its token. A thread of the object's
// own keeps the connections alive between the game's calls.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/session.h"

namespace plat {

inline constexpr std::uint16_t kDefaultSessionPort = 28770;
inline constexpr std::uint32_t kDefaultKeepAliveMs = 15000;
inline constexpr std::uint32_t kDefaultSearchMs = 300;

class CEnetSession final : public CSession {
 public:
  CEnetSession();
  ~CEnetSession() override;
  CEnetSession(const CEnetSession&) = delete;
  CEnetSession& operator=(const CEnetSession&) = delete;

  // "host[:port]"; a host listens on the port (0: any free one, see LocalPort).
  void SetAddress(std::string_view address) override;
  HRESULT EnumSessions(const SessionApp& app, std::uint32_t timeoutMs, std::vector<SessionDesc>* sessions) override;
  HRESULT CreateSession(const SessionApp& app, std::string_view name, int maxPlayers) override;
  HRESULT JoinSession(const SessionApp& app, std::uint64_t instance) override;
  void Close() override;
  HRESULT CreatePlayer(std::string_view shortName, DPID* id) override;
  HRESULT DestroyPlayer(DPID id) override;
  HRESULT Send(DPID from, DPID to, bool guaranteed, std::span<const std::uint8_t> data) override;
  HRESULT Receive(SessionMessage* message) override;
  HRESULT EnableNewPlayers(bool enable) override;
  bool IsHost() const override;
  bool IsInSession() const override;
  DPID HostPlayer() const override;

  // Silence (real time) after which a machine is taken out of the session;
  // applies to connections made afterwards.
  void SetKeepAlive(std::uint32_t ms);
  // The port this machine's socket is bound to; 0 while it has none.
  std::uint16_t LocalPort() const;
  // Stops answering the network, as a machine that hung, until thawed.
  void SetFrozen(bool frozen);

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace plat
