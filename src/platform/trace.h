// The debugger output: lines go to standard error, or to a capture while a
// test holds one.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Writes text as it is, but a trailing "\r\n" becomes "\n". Null is ignored.
// Safe from any thread.
void OutputDebugString(const char* text);

// While one exists (the newest, when several do), every text passed to
// OutputDebugString is kept here, unchanged, instead of being written.
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  std::vector<std::string> Lines() const;
  void Clear();

 private:
  TraceCapture* m_previous;
  std::vector<std::string> m_lines;
  friend void OutputDebugString(const char* text);
};

}  // namespace plat
