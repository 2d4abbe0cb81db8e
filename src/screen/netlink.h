// What the screens and the frame tick ask of the network session: the
// shared seed, the input frames of the lockstep, the start-of-event barrier,
// the state bytes, chat texts, and leaving. The two readers are the session
// objects: reader 0 (gNetSession) reads player 1's control map into its own
// slot's input record in every play mode, reader 1 (gNetSession2) player 2's
// into slot 1 in play mode 1. Without a connection frames are read from the
// local controls and never sent (-1), nothing is received, and the start
// barrier has nobody to wait for (it still takes its first half-second look).
//
// The session reaches the game through these: its player records are
// gPlayers, its play mode gPlayMode, its text pages the current screen's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "net/netresult.h"

class CControls;

constexpr int kNetReaders = 2;

// The control map a reader reads; the reader does not own it.
CControls* NetPlayerControls(int reader);
void SetNetPlayerControls(int reader, CControls* controls);
// The input record (player slot) the reader fills.
int NetOwnSlot(int reader);

// The seed every screen reseeds the generator with: the session's, which a
// joining machine takes from the host. A new session draws it from the
// millisecond clock, unless an override is set (the headless driver's
// --seed).
std::uint32_t NetSharedSeed();
// Forgets the session's players, texts and state bytes and draws a new seed
// (the main menu does, after NetClose).
void NetNewSession();
void SetNetSeedOverride(std::optional<std::uint32_t> seed);

// The start-of-event barrier; also restarts the frame count.
void NetWaitForAllPlayers(int showText);
// Reads the reader's controls into its record (then resets the map's press
// counts when resetAfterRead) and sends the frame: -1 without a connection,
// 2 when sent (or when the game just fell to one machine).
int NetSendInputFrame(int reader, int resetAfterRead, int endFlag);
// -1 without a connection; else 0, plus 1 when a machine ended the event,
// plus (slot + 1) << 8 for a player who left; 2 when fewer than two remain.
// Read the result with NetEndFlag and NetLeftSeat.
int NetReceiveInputFrames();

// The eight state bytes each machine sends with its input frames, with
// which events agree on phase changes. The bytes a frame went out with
// reach the own slot's copy at the wait for that frame, as they reach every
// other machine, so every machine sees a change at the same frame; the
// start-of-event barrier clears them all. Without a session the own seat's
// bytes are the only ones.
constexpr int kNetStateBytes = 8;
void NetSetLocalState(int index, std::uint8_t value);
// Whether some machine's (every machine's) byte index holds value.
bool NetAnyPlayerState(int index, std::uint8_t value);
bool NetAllPlayersState(int index, std::uint8_t value);
// Byte index of the copy held for slot's machine (0 outside the ranges).
std::uint8_t NetPlayerState(int slot, int index);
// The lockstep frame number: 0 at each event start, one more with each
// completed wait (it stays 0 without a connection).
int NetFrameNumber();

// An event that this machine alone ends (the typed "SKIP EVENT") must end
// at the same frame everywhere: the end flag then travels in the next input
// frame itself, and the event may end once that frame went out. Without a
// connection there is nothing to wait for.
void NetRequestEventEnd();
bool NetEventEndSent();

bool NetIsConnected();
// The seat's machine has gone from the network game: the computer plays the
// seat from now on, as it does on every machine.
bool NetSeatGone(int seat);
// Tells the other machines that this one leaves.
void NetSendLeaving();
void NetClose();

// Chat: a line entered here goes to every other machine with the own slot.
void NetSendText(const char* text);
// The next text received, with the slot it really came from; false when none.
struct NetText {
  int slot = -1;
  int value = 0;  // the sender's slot, as the session recorded it
  std::string text;
};
bool NetGetNextText(NetText* out);
// A text arriving from slot 0..3 (tests put texts here; others are dropped).
void NetDeliverText(int slot, int value, const char* text);

// How the network waits give up the processor (default: plat::SleepMs). The
// headless driver, whose clock is a fake one, sleeps for real here too.
void SetNetIdle(std::function<void(std::uint32_t ms)> idle);
