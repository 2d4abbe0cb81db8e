// Machines of one process on a network of their own, for tests and the
// headless driver. They behave as the provider's machines do, but messages
// travel through queues timed by the platform clock (the fake clock in
// tests), with loss, delay, reordering and silent machines on request.
// Single-threaded: every machine is called from the same thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/session.h"

namespace plat {

class CMemoryNetwork {
 public:
  // The seed drives loss and delays, so a run can be repeated exactly.
  explicit CMemoryNetwork(std::uint32_t seed = 1);
  ~CMemoryNetwork();
  CMemoryNetwork(const CMemoryNetwork&) = delete;
  CMemoryNetwork& operator=(const CMemoryNetwork&) = delete;

  // A new machine; machines are numbered 0, 1, 2... in the order made. The
  // object may outlive the network.
  std::unique_ptr<CSession> NewMachine();

  // Each unguaranteed message is lost with this probability.
  void SetLoss(double probability);
  // Every message takes between minMs and maxMs to arrive.
  void SetDelay(std::uint32_t minMs, std::uint32_t maxMs);
  // Unguaranteed messages may overtake earlier ones; guaranteed messages
  // always arrive in the order sent.
  void SetReorder(bool reorder);
  // A silent machine sends and hears nothing: its unguaranteed messages and
  // those to it are lost, guaranteed ones wait until it speaks again.
  void SetSilent(int machine, bool silent);
  // After this much silence a machine is taken out of its session (0: never).
  void SetKeepAlive(std::uint32_t ms);
  // Loses the next `count` unguaranteed messages for which filter holds.
  using Filter = std::function<bool(int fromMachine, int toMachine, std::span<const std::uint8_t> data)>;
  void DropNext(Filter filter, int count = 1);

  struct Counters {
    int sent = 0;  // one per receiving machine
    int lost = 0;
    int delivered = 0;  // taken by Receive, notices included
  };
  Counters Stats() const;

  struct Net;

 private:
  std::shared_ptr<Net> m_net;
};

}  // namespace plat
