/*
 * Sends debug text to standard error or into the newest TraceCapture. Captures form a chain
 * through m_previous with gCapture at its head, and one mutex guards the chain and the captured
 * lines.
 */
#include "platform/trace.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace plat {
namespace {

std::mutex gMutex;
TraceCapture* gCapture = nullptr;

}  // namespace

void OutputDebugString(const char* text) {
  if (!text) return;
  std::lock_guard lock(gMutex);
  if (gCapture) {
    gCapture->m_lines.emplace_back(text);
    return;
  }
  std::size_t n = std::strlen(text);
  if (n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n') {
    std::fwrite(text, 1, n - 2, stderr);
    std::fputc('\n', stderr);
  } else {
    std::fwrite(text, 1, n, stderr);
  }
  std::fflush(stderr);
}

TraceCapture::TraceCapture() {
  std::lock_guard lock(gMutex);
  m_previous = gCapture;
  gCapture = this;
}

TraceCapture::~TraceCapture() {
  std::lock_guard lock(gMutex);
  if (gCapture == this) {
    gCapture = m_previous;
    return;
  }
  // Destroyed out of order: unlink this capture from the chain.
  for (TraceCapture* c = gCapture; c; c = c->m_previous) {
    if (c->m_previous == this) {
      c->m_previous = m_previous;
      break;
    }
  }
}

// Returns a copy, since other threads may add lines once the lock is released.
std::vector<std::string> TraceCapture::Lines() const {
  std::lock_guard lock(gMutex);
  return m_lines;
}

void TraceCapture::Clear() {
  std::lock_guard lock(gMutex);
  m_lines.clear();
}

}  // namespace plat
