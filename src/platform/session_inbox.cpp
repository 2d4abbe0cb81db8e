/*
 * Queues data and notices in arrival order and keeps two counts beside the queue, all data and
 * guaranteed data per sender. PushData raises them and Forget lowers them; notices enter neither.
 * An entry must pass through Forget before it is removed, or the limits drift; Clear resets the
 * counts instead.
 */
#include "platform/session_inbox.h"

#include <algorithm>
#include <utility>

namespace plat {

void CSessionInbox::PushNotice(SessionMessage message) { m_entries.push_back(Entry{std::move(message), true}); }

bool CSessionInbox::PushData(SessionMessage message, bool guaranteed) {
  if (guaranteed && m_guaranteedBy[message.from] >= m_share) return false;
  if (m_data >= m_limit) {
    auto oldest = std::find_if(m_entries.begin(), m_entries.end(),
                               [](const Entry& e) { return e.message.event == SessionEvent::Data && !e.guaranteed; });
    // With only guaranteed data left to evict, a guaranteed message is still taken, so the data
    // may exceed m_limit.
    if (oldest != m_entries.end()) {
      Forget(*oldest);
      m_entries.erase(oldest);
    } else if (!guaranteed) {
      return false;
    }
  }
  ++m_data;
  if (guaranteed) ++m_guaranteedBy[message.from];
  m_entries.push_back(Entry{std::move(message), guaranteed});
  return true;
}

bool CSessionInbox::Pop(SessionMessage* message) {
  if (m_entries.empty()) return false;
  Forget(m_entries.front());
  *message = std::move(m_entries.front().message);
  m_entries.pop_front();
  return true;
}

void CSessionInbox::Clear() {
  m_entries.clear();
  m_data = 0;
  m_guaranteedBy.clear();
}

void CSessionInbox::Forget(const Entry& e) {
  if (e.message.event != SessionEvent::Data) return;
  --m_data;
  if (!e.guaranteed) return;
  auto it = m_guaranteedBy.find(e.message.from);
  if (it != m_guaranteedBy.end() && --it->second == 0) m_guaranteedBy.erase(it);
}

}  // namespace plat
