// What the screens and the frame tick ask of the network session: the
// shared seed, the input frames of the lockstep, the start-of-event barrier,
// chat texts, and leaving. The two readers are the session objects: reader 0
// reads player 1's control map into its own slot's input record in every
// play mode, reader 1 player 2's in play mode 1.
//
// Until the network session is joined to the screens these answer as a game
// without a connection does: frames are read from the local controls and
// never sent (-1), nothing is received, no barrier waits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CControls;

constexpr int kNetReaders = 2;

// The control map a reader reads; the reader does not own it.
CControls* NetPlayerControls(int reader);
void SetNetPlayerControls(int reader, CControls* controls);
// The input record (player slot) the reader fills.
int NetOwnSlot(int reader);

// The seed every screen reseeds the generator with. A new session draws it
// from the millisecond clock, unless an override is set (the headless
// driver's --seed).
std::uint32_t NetSharedSeed();
void NetNewSession();
void SetNetSeedOverride(std::optional<std::uint32_t> seed);

// The start-of-event barrier; also restarts the frame count.
void NetWaitForAllPlayers(int showText);
// Reads the reader's controls into its record (then resets the map's press
// counts when resetAfterRead) and sends the frame: -1 without a connection,
// 2 when sent.
int NetSendInputFrame(int reader, int resetAfterRead, int endFlag);
// -1 without a connection; else 0, plus 1 when a machine ended the event,
// plus (slot + 1) << 8 for a player who left; 2 when fewer than two remain.
int NetReceiveInputFrames();

bool NetIsConnected();
// Tells the other machines that this one leaves.
void NetSendLeaving();
void NetClose();

// Chat: a line entered here goes to every other machine with the own slot.
void NetSendText(const char* text);
// The next text received, with the slot it really came from; false when none.
struct NetText {
  int slot = -1;
  int value = 0;  // what the sender claims its slot is
  std::string text;
};
bool NetGetNextText(NetText* out);
// A text arriving from slot (the network side, and tests, put texts here).
void NetDeliverText(int slot, int value, const char* text);
