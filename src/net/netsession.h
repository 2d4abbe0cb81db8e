// CNetSession: the session of a network game of up to four machines, its
// messages, and the lockstep exchange of the input records. gNetSession is
// also the local player's input reader in every play mode; gNetSession2 reads
// the second local player's controls when two play at one machine and never
// opens a session.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "net/netmsg.h"
#include "net/netresult.h"
#include "platform/session.h"

class CControls;
class CNetSession;
class CStr;

// What a session reaches outside itself: the input records and controls,
// the player records, the play mode, the current screen's text pages and
// the window. The base reads and writes gInputs, the control map and the key
// tables, takes window messages from the queue, keeps player records of its
// own and does without screens and the play mode; the game binds the rest,
// tests bind one simulated machine each.
class CNetHooks {
 public:
  virtual ~CNetHooks() = default;

  // gInputs: the ten bytes of a seat's input record (seat 0..3).
  virtual std::span<std::uint8_t, kInputRecordBytes> SeatInput(int seat);
  // Polls session.m_controls into the record of session.m_ownSlot, and
  // resets the map when session.m_resetControls is set.
  virtual void ReadLocalInput(CNetSession& session);

  // gPlayers, each record in its wire form.
  virtual PlayerRecordBytes GetPlayerRecord(int seat);
  virtual void SetPlayerRecord(int seat, const PlayerRecordBytes& record);
  // human := 0.
  virtual void SetComputerPlayer(int seat);
  virtual std::string PlayerName(int seat);
  virtual bool IsHumanPlayer(int seat);

  // gPlayMode := mode (only ever 0, when a network game falls to one player).
  virtual void SetPlayMode(int mode) {}

  // The current screen's CScreen::ShowTextScreen, DrawTextScreen (the free
  // function), CScreen::EndLoadingScreen and its m_loadingShown.
  virtual void ShowTextScreen(const char* text) {}
  virtual void DrawTextScreen(const char* text, int tiled) {}
  virtual void EndLoadingScreen() {}
  virtual bool IsLoadingScreenUp() { return false; }

  // Takes one waiting window message, translates and dispatches it; false
  // when none was waiting. *activatedAgain: it was WM_ACTIVATEAPP that made
  // the application active.
  virtual bool PumpWindowMessage(bool* activatedAgain);
  virtual bool IsAppActive() { return true; }
  // IsKeyDown (Escape) and ClearKeysDown of the key tables.
  virtual bool IsEscapeDown();
  virtual void ClearKeysDown();

  // Gives up the processor while a wait has nothing to do.
  virtual void Idle(std::uint32_t ms);

 private:
  std::array<PlayerRecordBytes, kNetSeats> m_players{};
};

class CNetSession {
 public:
  static constexpr int kNoSlot = 17;

  CNetSession();
  ~CNetSession();
  CNetSession(const CNetSession&) = delete;
  CNetSession& operator=(const CNetSession&) = delete;

  // What the constructor does, again: frame 0, not connected, own slot 0, no
  // players, host, reset controls, a new seed from the clock, no texts, ids,
  // heard flags and state bytes cleared. The control map, the hooks, the
  // session object and the other fields stay.
  void Reset();

  void SetHooks(CNetHooks* hooks);
  CNetHooks& Hooks() const { return *m_hooks; }

  // The session object (DirectPlay's) the menu made; the session owns it
  // from then on and Close releases it. Present while not null.
  void SetDirectPlay(std::unique_ptr<plat::CSession> session);
  plat::CSession* DirectPlay() const { return m_directPlay.get(); }

  // This program's sessions.
  static const plat::SessionApp kApplication;

  plat::HRESULT CreateSession(const char* name);
  plat::HRESULT CreatePlayer(const char* name);
  void Close();

  // Sends the message in m_msg (body filled in by the caller) with its
  // header; 17 also gets the state bytes and the own input record, 253 the
  // counts and goes to the joiner alone. Everything but frames and resend
  // requests goes guaranteed.
  void Send(int type, std::uint32_t target);
  // One message handled (wanted 0), or every waiting one until a message of
  // the wanted type was handled; 0 when none (more) is waiting. Never waits.
  int Receive(int wanted);
  // The message in m_msg from sender; direct: it was addressed to this
  // player alone. Returns its type, or 0 when it was dropped.
  int HandleMessage(int size, std::uint32_t sender, bool direct = false);

  int CountPlayers() const;
  void SetLocalState(int index, std::uint8_t value);
  std::uint8_t GetPlayerState(int slot, int index) const;
  bool AnyPlayerState(int index, std::uint8_t value) const;
  bool AllPlayersState(int index, std::uint8_t value) const;
  // slot 0 sends to all.
  void SendText(int slot, int value, const char* text);
  // The sender's slot, or -1; text receives at most 40 bytes.
  int GetNextText(int* value, char* text);
  static void GetDirectPlayErrorText(plat::HRESULT hr, CStr& text);

  // The selection's messages, built for the caller.
  void SendJoinAnswer();  // 253 for m_joinSlot with the seed
  void SendSelection(const char* name, int character, int code);
  // 251 to all, with the last frames this machine sent in the event.
  void SendLeaving();
  // The host's selection seats newcomers (254 from a machine without a
  // seat) only while this is on; Reset and Close turn it off.
  void SetSeatsOpen(bool open) { m_seatsOpen = open; }
  // The last of these that was taken (HandleMessage returned its type).
  const NetSelection& LastSelection() const { return m_lastSelection; }
  const NetSetup& LastSetup() const { return m_lastSetup; }
  const NetJoinAnswer& LastJoinAnswer() const { return m_lastJoinAnswer; }

  // The lockstep.
  // The local controls into the own input record (through the hooks).
  void ReadLocalInput() { m_hooks->ReadLocalInput(*this); }
  int SendInputFrame(std::uint8_t end);
  int ReceiveInputFrames();
  int WaitForMessage(const char* text, int wanted, int endScreen);
  void WaitForAllPlayers(int showText);
  void ExchangeSetup(std::uint8_t start);

  // The two waits of the lockstep in steps, for callers that drive several
  // machines in one thread: Begin, then Poll until it returns below 0; a
  // result of 0 or more is how long to idle before the next poll.
  void BeginReceiveInputFrames();
  int PollReceiveInputFrames(int* result);
  void BeginWaitForAllPlayers(int showText);
  int PollWaitForAllPlayers();

  // The seat's machine has gone from the game and the computer plays the
  // seat from now on (also every other seat of a machine left alone).
  bool SeatGone(int slot) const;

  // Fields, as the screens of the game read and set them.
  std::array<int, kNetSeats> m_heard{};
  std::array<int, kNetSeats> m_frameDone{};
  std::uint32_t m_seed = 0;
  struct Text {
    int value = -1;
    char text[kChatTextBytes] = {};
  };
  std::array<Text, kNetSeats> m_texts{};
  std::array<StateBytes, kNetSeats> m_playerState{};
  StateBytes m_localState{};
  int m_frame = 0;
  int m_resetControls = 1;
  int m_isHost = 1;
  std::array<std::uint8_t, kNetBufferSize> m_msg{};
  int m_connected = 0;
  CControls* m_controls = nullptr;
  std::array<std::uint32_t, kNetSeats> m_ids{};
  std::uint32_t m_ownId = 0;
  std::uint32_t m_hostId = 0;
  int m_ownSlot = 0;
  int m_joinSlot = 0;
  int m_playerCount = 0;
  int m_joinedCount = 0;
  int m_senderSlot = kNoSlot;

  // The last two input frames sent (older, newer), for resends, and the
  // step counter of the lockstep wait.
  std::array<std::array<std::uint8_t, 32>, 2> m_keptFrames{};
  int m_keptCount = 0;
  int m_waitStep = 0;

  // An end flag in a frame one ahead of the one waited for: the machine that
  // sent it has played the frame still awaited here, so this one plays it
  // too and stops at the wait of the flagged frame. Per slot, the flagged
  // frame, or -1.
  std::array<int, kNetSeats> m_pendingEnd{-1, -1, -1, -1};

  // Start-of-event barriers begun in this session: frame numbers count
  // within it. 0 before the first event.
  int m_eventNumber = 0;

 private:
  struct FrameWait {
    int endSeen = 0;
    int result = 0;
    int resendCount = 0;
    int lastRequestSlot = kNoSlot;
    std::uint32_t lastRequestAt = 0;
    bool screenShown = false;
    bool mayDrop = false;
    int dropSlot = 0;
    int missingSlot = kNoSlot;
    std::uint32_t noted = 0;
    std::uint32_t resumeAt = 0;
    bool done = false;
    int finalResult = 0;
  };
  struct BarrierWait {
    bool showText = false;
    bool mayDrop = false;
    bool loadingUp = false;
    bool shown = false;
    int phase = 1;
    bool timedCheckDone = false;
    std::array<bool, kNetSeats> heard{};
    // The seats whose record of this barrier is in; a further one from the
    // same seat belongs to the next barrier.
    std::array<bool, kNetSeats> recordIn{};
    std::uint32_t start = 0;
    std::uint32_t resumeAt = 0;
    bool done = false;
    int waitResult = 255;  // the inner message wait of the second phase
  };

  // A seat whose machine has gone (left, vanished or dropped) plays on with
  // its own frames up to a frame every machine agrees on, and by computer
  // from the next: the survivors learn each one at a different time, and
  // each may hold different frames of it, since frames travel unguaranteed.
  // Until that frame is known (pending) the seat holds the wait up. The
  // host decides it for a seat that left no word (or that it drops): it
  // asks every survivor what it holds and names the highest, and the notice
  // carries the frames a survivor may lack.
  struct Departure {
    enum class State : std::uint8_t { None, Pending, Decided };
    State state = State::None;
    std::uint32_t id = 0;
    bool left = false;           // it left or vanished, else it was dropped
    bool applied = false;        // the seat plays by computer now
    bool asked = false;          // this machine asked the others and decides
    std::uint32_t resentAt = 0;  // when the decision last went to one who asked
    NetDepartureFrames frames;   // decided: what the seat plays
    std::array<std::optional<NetDepartureReport>, kNetSeats> reports;
  };
  // A seat's frame as this machine took it, for reports and relays.
  struct SeatFrame {
    std::int32_t event = -1;
    std::int32_t frame = -1;
    NetFrameRecord record;
  };
  static constexpr int kSeatFramesKept = 4;

  bool Departed(int slot) const;
  // The seat's frames still decide the game: seated, or gone but not yet
  // played by computer.
  bool InPlay(int slot) const;
  int DepartedSlotOf(std::uint32_t id) const;
  void KeepSeatFrame(int slot, std::int32_t event, std::int32_t frame, const NetFrameRecord& record);
  const SeatFrame* FindSeatFrame(int slot, std::int32_t event, std::int32_t frame) const;
  NetDepartureFrames HeldFrames(int slot) const;
  // Whether frames said to be played can be: not beyond what any machine
  // can have sent yet.
  bool Plausible(const NetDepartureFrames& frames) const;
  void BeginDeparture(int slot, bool left);
  void DecideDeparture(int slot, const NetDepartureFrames& frames, bool announce);
  void AskOthers(int slot);
  void TryDecide();
  bool NeedsFrame(int slot) const;
  // The seats whose computer play starts at this wait; the result bits of
  // the last that left.
  int ApplyDueDepartures();
  // Alone: every seat gone is the computer's from now on.
  void SettleDeparturesAlone();
  void TakeLeaving(int slot, std::uint32_t sender, const NetLeaving& leaving);
  int TakeDrop(const NetDrop& drop);
  void AnswerQuery(std::uint32_t id, std::uint32_t requester);
  void TakeReport(int reporter, const NetDepartureReport& report);
  void RelayFrame(const NetResendRequest& request);
  void ResendDecision(int slot);
  void SendDecision(int slot, std::uint32_t target);
  void TakeRelayedFrame(const NetRelayedFrame& relayed);
  void SendBytes(std::span<const std::uint8_t> bytes, std::uint32_t target, bool guaranteed);
  // Frames of the current number that are in, departed seats' included.
  int FramesIn() const;
  bool SendRequestOnce(int slot, std::uint32_t now);

  int ScanCount() const;
  int SlotOf(std::uint32_t id) const;
  int HostSuccessorSlot() const;
  bool IsHostSuccessor(int slot) const;
  // The sender may decide drops and departures: the host, or its successor.
  bool MayDecide(std::uint32_t sender) const;
  int HostSlot() const;
  int MissingSlot() const;
  bool RemovePlayer(int slot);
  void LeaveGame();
  void DropPlayer(int slot);
  void TakeSetup(const NetSetup& setup);
  bool TakesSetupFrom(std::uint32_t sender, const NetSetup& setup) const;
  void SendBuffer(int size, std::uint32_t target, bool guaranteed);
  void SendRequest(int slot);
  void AnswerResendRequest(const NetResendRequest& request);
  void FinishFrameWait(int result);
  // The barrier's screen, heading and player lines.
  void DrawWaitingScreen(bool first);
  void BarrierCheck();
  void BarrierDrop();
  void FinishBarrier();
  void RefreshBarrierHeard();

  CNetHooks* m_hooks;
  std::unique_ptr<CNetHooks> m_ownHooks;
  std::unique_ptr<plat::CSession> m_directPlay;
  FrameWait m_wait;
  BarrierWait m_barrier;
  NetInputFrame m_lastFrame;
  NetSelection m_lastSelection;
  NetSetup m_lastSetup;
  bool m_haveSetup = false;
  // This machine has had a seat of this session (the host's, or one the
  // join answer gave it).
  bool m_seated = false;
  bool m_seatsOpen = false;
  // Between a start barrier's begin and its end.
  bool m_inBarrier = false;
  // Records of the next start barrier that came while this machine was
  // still in the one before or in the event: they count when its own
  // barrier begins, also for a seat that has left since, as on the machines
  // that were in the barrier when they came. A seat's messages arrive in
  // the order it sent them, so one record of a seat is at most one barrier
  // ahead.
  std::array<std::optional<PlayerRecordBytes>, kNetSeats> m_earlyRecords{};
  NetJoinAnswer m_lastJoinAnswer;
  NetResendRequest m_lastRequest;
  std::array<Departure, kNetSeats> m_departures;
  std::array<std::array<SeatFrame, kSeatFramesKept>, kNetSeats> m_seatFrames{};
};

extern CNetSession gNetSession;
extern CNetSession gNetSession2;
