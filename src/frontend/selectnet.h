// What the selection screen asks of the network session in a network game:
// creating the session and the player, telling the host of each step,
// taking the set-up messages, and starting. Called only in play mode 2.
// The host's records are the reference: a client reports its steps (254),
// the host answers a newcomer with its seat and the seed (253) and sends
// all four records after every change (34), the last time with the start
// flag. Failures are told in a message box captioned "Zembrak".
#pragma once

class CSelectScreen;

namespace selectnet {

// The session's player count at the screen's start (1), seats open to
// newcomers on the host; and whether this machine is the host.
void BeginSelection();
bool IsHost();

// Host, confirming the game name: false (after telling the person why)
// when the session cannot be made.
bool CreateSession(const char* gameName);
// After a confirm taken in state oldState that leads to newState (equal
// when it was refused): the player is made, steps are reported, records go
// out. -1 when the screen has to leave.
int AfterConfirm(CSelectScreen& screen, int oldState, int newState);
// Host, confirming the start: false (after naming the player) while a
// joined machine's person is still choosing.
bool MayStart();
// Each tick of the ready state on the host.
void Waiting();
// The set-up messages of this tick; -1 when the screen has to leave.
int HandleMessages(CSelectScreen& screen);
// The start: the host fills the computer seats and sends the final records.
void Start(CSelectScreen& screen);
// Leaving the screen backwards: the others are told, the session closed.
void Leave();
// A seat given to the computer has no session player.
void ClearSeatPlayer(int slot);

}  // namespace selectnet
