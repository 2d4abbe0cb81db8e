// Programs run beside a test: started with their standard output on a pipe
// (standard error thrown away), read line by line or to the end, waited for,
// signalled or killed. Header-only, like the rest of the support.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

class Process {
 public:
  // argv[0] is the program's path.
  explicit Process(const std::vector<std::string>& argv) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (::posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    m_fd = fds[0];
  }
  ~Process() {
    Kill();
    if (m_fd >= 0) ::close(m_fd);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Started() const { return m_pid > 0; }

  // Reads until a line beginning with prefix has come (true), the output
  // ended or the time ran out (false).
  bool WaitForLine(const std::string& prefix, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      for (std::size_t i = m_seen; i < m_lines.size(); ++i) {
        if (m_lines[i].rfind(prefix, 0) == 0) {
          m_seen = i + 1;
          return true;
        }
      }
      m_seen = m_lines.size();
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
  }

  // Reads to the end of the output (or until the time ran out) and waits for
  // the program: its exit code, -1 when it did not end by itself.
  int Finish(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      if (!ReadSome(static_cast<int>(left.count()))) break;
    }
    if (m_pid <= 0) return -1;
    int status = 0;
    while (::waitpid(m_pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= end) {
        Kill();
        return -1;
      }
      ::usleep(10000);
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Sends the program a signal; false when it is not running.
  bool Signal(int sig) { return m_pid > 0 && ::kill(m_pid, sig) == 0; }

  void Kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

  const std::vector<std::string>& Lines() const { return m_lines; }

 private:
  // One read of whatever has come within ms; false at the end of the output
  // or when nothing came.
  bool ReadSome(int ms) {
    if (m_fd < 0 || m_ended) return false;
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n <= 0) {
      m_ended = true;
      if (!m_partial.empty()) m_lines.push_back(m_partial);
      m_partial.clear();
      return false;
    }
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == '\n') {
        m_lines.push_back(m_partial);
        m_partial.clear();
      } else {
        m_partial += buffer[i];
      }
    }
    return true;
  }

  pid_t m_pid = -1;
  int m_fd = -1;
  bool m_ended = false;
  std::string m_partial;
  std::vector<std::string> m_lines;
  std::size_t m_seen = 0;
};

}  // namespace testsupport
