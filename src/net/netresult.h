// Reading what the lockstep wait returns (CNetSession::ReceiveInputFrames,
// CScreen::ReceiveInputs): the end flag and the seat of a player who left
// are bits of the result, and both can come in the same frame, so a result
// is read with these rather than compared with 1.
#pragma once

inline constexpr int kNetNotConnected = -1;
inline constexpr int kNetAlone = 2;      // fewer than two players remain
inline constexpr int kNetFrameSent = 0;  // the input frame went to every other machine

inline bool NetEndFlag(int result) { return result > 0 && (result & 1) != 0; }
// The seat 0..3 of the player who left during the wait, or -1.
inline int NetLeftSeat(int result) {
  if (result < 0) return -1;
  const int s = ((result >> 8) & 255) - 1;
  return s >= 0 && s < 4 ? s : -1;
}
