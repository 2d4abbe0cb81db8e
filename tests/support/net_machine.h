// Machines of a network game in one test: each has its own session object,
// input records, player records, play mode and screen, on an in-memory
// network timed by the fake clock. Header-only, like the rest of the support.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/netsession.h"
#include "platform/clock.h"
#include "platform/session_memory.h"
#include "platform/testing.h"

namespace testsupport {

inline PlayerRecordBytes MakePlayerRecord(const std::string& name, int nationality, int character, bool human) {
  PlayerRecordBytes r{};
  auto put = [&](int at, std::int32_t v) {
    for (int k = 0; k < 4; ++k)
      r[static_cast<std::size_t>(at + k)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k));
  };
  put(0, nationality);
  for (std::size_t k = 0; k < name.size() && k < 10; ++k) r[4 + k] = static_cast<std::uint8_t>(name[k]);
  r[15] = human ? 1 : 0;
  put(16, character);
  return r;
}

class NetMachine : public CNetHooks {
 public:
  NetMachine() { session.SetHooks(this); }
  ~NetMachine() override { session.SetHooks(nullptr); }

  std::span<std::uint8_t, kInputRecordBytes> SeatInput(int seat) override {
    return inputs[static_cast<std::size_t>(seat)];
  }
  void ReadLocalInput(CNetSession& s) override {
    if (script) inputs[static_cast<std::size_t>(s.m_ownSlot)] = script(s.m_frame);
  }
  PlayerRecordBytes GetPlayerRecord(int seat) override { return players[static_cast<std::size_t>(seat)]; }
  void SetPlayerRecord(int seat, const PlayerRecordBytes& r) override { players[static_cast<std::size_t>(seat)] = r; }
  void SetPlayMode(int mode) override { playMode = mode; }
  void ShowTextScreen(const char* text) override {
    shown.emplace_back(text);
    screenUp = true;
  }
  void DrawTextScreen(const char* text, int tiled) override { drawn.emplace_back(text); }
  void EndLoadingScreen() override {
    ++screensEnded;
    screenUp = false;
  }
  bool IsLoadingScreenUp() override { return loadingUp; }
  bool PumpWindowMessage(bool* activatedAgain) override {
    *activatedAgain = false;
    if (pendingActivation) {
      pendingActivation = false;
      *activatedAgain = true;
      return true;
    }
    if (!escapeWaiting) return false;
    escapeWaiting = false;
    escapeDown = true;
    return true;
  }
  bool IsEscapeDown() override { return escapeDown; }
  void ClearKeysDown() override { escapeDown = false; }
  void Idle(std::uint32_t ms) override { plat::SleepMs(ms); }

  // A key message with Escape held, taken by the next wait that looks.
  void PressEscape() { escapeWaiting = true; }

  CNetSession session;
  std::string name;
  std::array<InputBytes, kNetSeats> inputs{};
  std::array<PlayerRecordBytes, kNetSeats> players{};
  std::function<InputBytes(int frame)> script;
  int playMode = 2;
  std::vector<std::string> shown;
  std::vector<std::string> drawn;
  int screensEnded = 0;
  bool screenUp = false;
  bool loadingUp = false;
  bool escapeWaiting = false;
  bool escapeDown = false;
  bool pendingActivation = false;
};

// The input record machine m sends for frame f: different for every
// machine and frame.
inline InputBytes ScriptedInput(int machine, int frame) {
  InputBytes b{};
  for (int k = 0; k < kInputRecordBytes; ++k)
    b[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((machine * 37 + frame * 11 + k * 3) & 0xFF);
  return b;
}

// A network of machines with one session: machine 0 hosts, the others join
// through the selection's messages (254, 253, 34) and take seats 1, 2, 3.
class NetGame {
 public:
  explicit NetGame(int machines, std::uint32_t seed = 7) : network(seed) {
    for (int k = 0; k < machines; ++k) {
      all.push_back(std::make_unique<NetMachine>());
      all.back()->session.SetDirectPlay(network.NewMachine());
      all.back()->script = [k](int frame) { return ScriptedInput(k, frame); };
    }
  }

  NetMachine& operator[](int k) { return *all[static_cast<std::size_t>(k)]; }
  int Size() const { return static_cast<int>(all.size()); }

  // Every machine takes what has arrived, the fake clock moving on until
  // nothing is on its way.
  void Settle(int ms = 50) {
    for (int t = 0; t < ms; ++t) {
      for (auto& m : all) {
        while (m->session.m_connected && m->session.Receive(0) != 0) {}
      }
      plat::AdvanceFakeClock(1);
    }
  }

  // Host and joiners as the selection screen leaves them, the game started.
  void Form() {
    NetMachine& host = (*this)[0];
    host.session.m_isHost = 1;
    ASSERT_EQ(host.session.CreateSession("GAME"), plat::DP_OK);
    ASSERT_EQ(host.session.CreatePlayer("HOST"), plat::DP_OK);
    host.session.m_playerCount = 1;
    host.session.SetSeatsOpen(true);
    host.players[0] = MakePlayerRecord("HOST", 2, 0, true);
    for (int k = 1; k < Size(); ++k) {
      NetMachine& m = (*this)[k];
      m.session.m_isHost = 0;
      std::vector<plat::SessionDesc> found;
      ASSERT_EQ(m.session.DirectPlay()->EnumSessions(CNetSession::kApplication, 0, &found), plat::DP_OK);
      ASSERT_EQ(found.size(), 1u);
      ASSERT_EQ(m.session.DirectPlay()->JoinSession(CNetSession::kApplication, found[0].instance), plat::DP_OK);
      std::string name = "P" + std::to_string(k);
      ASSERT_EQ(m.session.CreatePlayer(name.c_str()), plat::DP_OK);
      m.session.SendSelection(name.c_str(), 0, -1);
      JoinOnHost();
      Settle();
      ASSERT_EQ(m.session.m_ownSlot, k);
      host.players[static_cast<std::size_t>(k)] = MakePlayerRecord(name, k, k, true);
      host.session.ExchangeSetup(0);
      Settle();
    }
    host.session.SetSeatsOpen(false);
    host.session.ExchangeSetup(1);
    Settle();
    for (auto& m : all) m->session.m_connected = 2;
  }

  // What the host's selection does with a new joiner's 254.
  void JoinOnHost() {
    NetMachine& host = (*this)[0];
    for (int t = 0; t < 50; ++t) {
      int type = host.session.Receive(0);
      if (type == kNetSelection && host.session.LastSelection().code == -1) {
        host.session.SendJoinAnswer();
        host.session.m_playerCount += 1;
        host.session.ExchangeSetup(0);
        return;
      }
      plat::AdvanceFakeClock(1);
    }
    ADD_FAILURE() << "no join message reached the host";
  }

  // Every machine through the start-of-event barrier, then frame 0 sent.
  bool Barrier(int maxMs = 20000) {
    for (auto& m : all) m->session.BeginWaitForAllPlayers(1);
    std::vector<bool> done(all.size(), false);
    for (int t = 0; t < maxMs; ++t) {
      bool all_done = true;
      for (std::size_t k = 0; k < all.size(); ++k) {
        if (!done[k]) done[k] = all[k]->session.PollWaitForAllPlayers() < 0;
        all_done = all_done && done[k];
      }
      if (all_done) {
        for (auto& m : all) m->session.SendInputFrame(0);
        return true;
      }
      plat::AdvanceFakeClock(1);
    }
    return false;
  }

  std::vector<std::unique_ptr<NetMachine>> all;
  plat::CMemoryNetwork network;
};

// Runs the lockstep from where every running machine has sent frame
// m_frame: each waits for frame f, keeps the four input records (and the
// state bytes and human flags) it then has and sends frame f + 1, until each
// has kept `frames` frames. A machine that is through sends no more, but
// goes on waiting so that it answers resend requests; at the end every
// running machine is at frame m_frame + frames and has not sent it.
// Machines listed in `stopped` are not run at all.
struct LockstepRun {
  std::vector<std::vector<std::array<InputBytes, kNetSeats>>> history;
  std::vector<std::vector<std::array<StateBytes, kNetSeats>>> states;
  std::vector<std::vector<std::array<int, kNetSeats>>> humans;
  std::vector<std::vector<int>> results;
  bool finished = false;
};

// What a run does besides: after machine k sent frame f (as a person's
// machine, between its send and its next wait), and once every millisecond.
struct LockstepHooks {
  std::function<void(int machine, int frame)> afterSend;
  std::function<void()> each;
};

inline LockstepRun RunLockstep(NetGame& game, int frames, const std::vector<int>& stopped = {}, int maxMs = 600000,
                               const LockstepHooks& hooks = {}) {
  LockstepRun run;
  int n = game.Size();
  run.history.resize(static_cast<std::size_t>(n));
  run.states.resize(static_cast<std::size_t>(n));
  run.humans.resize(static_cast<std::size_t>(n));
  run.results.resize(static_cast<std::size_t>(n));
  auto isStopped = [&](int k) { return std::find(stopped.begin(), stopped.end(), k) != stopped.end(); };
  for (int k = 0; k < n; ++k) {
    if (!isStopped(k) && game[k].session.m_connected) game[k].session.BeginReceiveInputFrames();
  }
  auto through = [&](int k) { return static_cast<int>(run.history[static_cast<std::size_t>(k)].size()) >= frames; };
  for (int t = 0; t < maxMs; ++t) {
    bool allThrough = true;
    for (int k = 0; k < n; ++k) {
      if (isStopped(k)) continue;
      NetMachine& m = game[k];
      auto kk = static_cast<std::size_t>(k);
      if (!m.session.m_connected) continue;
      int result = 0;
      if (!through(k) && m.session.PollReceiveInputFrames(&result) < 0) {
        run.results[kk].push_back(result);
        run.history[kk].push_back(m.inputs);
        run.states[kk].push_back(m.session.m_playerState);
        std::array<int, kNetSeats> human{};
        for (int s = 0; s < kNetSeats; ++s)
          human[static_cast<std::size_t>(s)] = m.players[static_cast<std::size_t>(s)][15];
        run.humans[kk].push_back(human);
        if (!through(k)) {
          m.session.SendInputFrame(0);
          if (hooks.afterSend) hooks.afterSend(k, m.session.m_frame);
        } else {
          // Waiting on without a frame of its own: what sending would reset.
          for (int s = 0; s < kNetSeats; ++s) {
            if (m.session.m_ids[static_cast<std::size_t>(s)] && s != m.session.m_ownSlot)
              m.session.m_frameDone[static_cast<std::size_t>(s)] = 0;
          }
        }
        m.session.BeginReceiveInputFrames();
      } else if (through(k)) {
        m.session.PollReceiveInputFrames(&result);
      }
      allThrough = allThrough && through(k);
    }
    if (allThrough) {
      run.finished = true;
      return run;
    }
    if (hooks.each) hooks.each();
    plat::AdvanceFakeClock(1);
  }
  return run;
}

// Every listed machine sends its frame of the current number.
inline void SendFrames(NetGame& game, const std::vector<int>& machines, std::uint8_t end = 0) {
  for (int k : machines) game[k].session.SendInputFrame(end);
}

}  // namespace testsupport
