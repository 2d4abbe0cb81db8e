// Pieces the athletics event screens share: the character rows of their
// per-character tables, playing the event's sound slots, the status panel
// with one row of energy bars, the distance table below the view, and the
// form in which they read the input records.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>

class CDDDib;
class CDDPalette;
class CScreen;
class CStateHash;
struct InputRecord;

// The row of a character in the athletics events' per-character tables:
// DEDIR 3, VOVOR ADUZ 0, ZAVO 4, VIRIVIDI 5, RUVUVERU 1, VIDO 2; -1 for a
// character number outside 0..5.
int AthleticsRow(int character);

// The announcer's words, paths below the program folder: the numbers 0 to 20
// (index 0..20) and the tens 30 to 90 (21..27), and "attempt" 1 to 3 (index
// 0..2).
const char* AthleticsNumberWord(int index);
const char* AthleticsAttemptWord(int index);

// A sound-system slot (-1 or no sound system: nothing happens) played from
// its start with pan, volume and frequency unchanged.
void PlaySlot(int slot, int loop = 0);
void StopSlot(int slot);
bool SlotPlaying(int slot);

// "dog\statnew.bmp", the 640 by 80 panel under the view, re-coloured to the
// event palette's entries 0 to 125 and 255 and with a kept copy.
std::unique_ptr<CDDDib> LoadAthleticsStatusPanel(CDDPalette* palette);
// One row of bars labelled "energy" with a maximum of 100, the faces in
// palette entries 120 to 247.
void InitEnergyBars(CScreen& screen, CDDDib* panel);
// The panel at the bottom with each seat's energy.
void DrawEnergyBars(CScreen& screen, CDDDib* panel);

// Per seat the texts of its three attempts ("-" before it), drawn with the
// character font under "Distance" in the seat's column.
using AttemptTexts = std::array<std::array<std::string, 3>, 4>;
void DrawDistanceTable(const AttemptTexts& texts);

// What the distance events' state hashes take of their turns, in this order:
// the turn order, the announcer's words and the one it is at, the attempt
// texts and the judge's sign.
void HashTurnTexts(CStateHash& hash, std::span<const int> order, std::span<const int> voice, int voiceIndex,
                   const AttemptTexts& texts, const std::string& judgeText);

// A record as the athletics events read it: the four direction bytes keep
// only their press count, the action bytes 4 to 7 only the held flag (0 or
// 1); buttons 5 and 6 stay as they are.
void KeepPressesAndHeldFlags(InputRecord& record);
