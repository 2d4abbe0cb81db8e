// What a session object has received and the game has not taken yet, with
// a bound, so that a peer sending faster than a busy machine takes cannot
// grow it without end. Past the bound the oldest unguaranteed message gives
// way first; guaranteed ones are kept up to a share per sender, beyond which
// that sender's further ones are refused. Notices are always kept: there is
// at most one of each kind per machine.
#pragma once

#include <cstddef>
#include <deque>
#include <map>

#include "platform/session.h"

namespace plat {

class CSessionInbox {
 public:
  static constexpr std::size_t kDefaultLimit = 1024;
  static constexpr std::size_t kDefaultGuaranteedShare = 256;

  explicit CSessionInbox(std::size_t limit = kDefaultLimit, std::size_t guaranteedShare = kDefaultGuaranteedShare)
      : m_limit(limit), m_share(guaranteedShare) {}

  void PushNotice(SessionMessage message);
  // False when the message was refused.
  bool PushData(SessionMessage message, bool guaranteed);
  bool Pop(SessionMessage* message);
  void Clear();
  std::size_t Size() const { return m_entries.size(); }

 private:
  struct Entry {
    SessionMessage message;
    bool guaranteed = false;
  };
  void Forget(const Entry& e);

  std::size_t m_limit;
  std::size_t m_share;
  std::deque<Entry> m_entries;
  std::size_t m_data = 0;
  std::map<DPID, std::size_t> m_guaranteedBy;
};

}  // namespace plat
