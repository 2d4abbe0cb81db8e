/*
 * Helpers that work on the program's globals: the sound system, the players, the character font
 * and the back buffer. The slot functions and the distance table do nothing when the global they
 * need is missing, so callers need no check of their own. The loaded status panel belongs to the
 * caller, who passes it on to the two energy bar functions. The last two functions turn raw input
 * bytes into the form the events read and feed a turn's data to a state hash.
 */
#include "events/athletics/common/athletics.h"

#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/display.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "screen/players.h"
#include "screen/screen.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "screen/statehash.h"

int AthleticsRow(int character) {
  static constexpr int kRows[kCharacterCount] = {3, 0, 4, 5, 1, 2};
  // The character is checked before it indexes the table, so a bad number gives -1; a caller must
  // test for that before using the row as an index.
  return IsCharacter(character) ? kRows[character] : -1;
}

// The index must be 0 to 27, as it goes straight to the table. Above twenty it runs by tens: 30 is
// index 21, so 40 is 22 and 90 is 27.
const char* AthleticsNumberWord(int index) {
  static constexpr const char* kNumbers[28] = {
      "sounds\\n00.wav", "sounds\\n01.wav", "sounds\\n02.wav", "sounds\\n03.wav", "sounds\\n04.wav", "sounds\\n05.wav",
      "sounds\\n06.wav", "sounds\\n07.wav", "sounds\\n08.wav", "sounds\\n09.wav", "sounds\\n10.wav", "sounds\\n11.wav",
      "sounds\\n12.wav", "sounds\\n13.wav", "sounds\\n14.wav", "sounds\\n15.wav", "sounds\\n16.wav", "sounds\\n17.wav",
      "sounds\\n18.wav", "sounds\\n19.wav", "sounds\\n20.wav", "sounds\\n30.wav", "sounds\\n40.wav", "sounds\\n50.wav",
      "sounds\\n60.wav", "sounds\\n70.wav", "sounds\\n80.wav", "sounds\\n90.wav"};
  return kNumbers[index];
}

const char* AthleticsAttemptWord(int index) {
  static constexpr const char* kAttempts[3] = {"sounds\\n_att1.wav", "sounds\\n_att2.wav", "sounds\\n_att3.wav"};
  return kAttempts[index];
}

void PlaySlot(int slot, int loop) {
  if (gSoundSystem && slot >= 0) gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, loop);
}

void StopSlot(int slot) {
  if (gSoundSystem && slot >= 0) gSoundSystem->Stop(slot);
}

bool SlotPlaying(int slot) { return gSoundSystem && slot >= 0 && gSoundSystem->IsPlaying(slot) != 0; }

std::unique_ptr<CDDDib> LoadAthleticsStatusPanel(CDDPalette* palette) {
  auto panel = std::make_unique<CDDDib>((gDataPath + "dog\\statnew.bmp").Text(), 1, 0);
  std::array<int, 256> usable{};
  // Only the marked entries may be used by the remap, here 0 to 125 and 255.
  for (int i = 0; i <= 125; ++i) usable[static_cast<std::size_t>(i)] = 1;
  usable[255] = 1;
  panel->RemapMasked(palette, 0, UsableTable(usable));
  // The copy is taken after the remap, so that it holds the re-coloured picture.
  panel->KeepCopy();
  return panel;
}

namespace {

constexpr int kEnergyMax[1] = {100};
constexpr char kEnergyLabel[1][kBarLabelSize] = {"energy"};
constexpr int kFacePaletteFirst = 120, kFacePaletteCount = 128;

}  // namespace

void InitEnergyBars(CScreen& screen, CDDDib* panel) {
  screen.InitStatusBars(panel, 1, kEnergyMax, kEnergyLabel, kFacePaletteFirst, kFacePaletteCount);
}

void DrawEnergyBars(CScreen& screen, CDDDib* panel) {
  int energy[kPlayerCount];
  // Read afresh on each call, so the bars follow the players' present energy in seat order.
  for (int k = 0; k < kPlayerCount; ++k) energy[k] = gPlayers[k].energy;
  screen.DrawStatusBars(panel, 0, energy, nullptr);
}

void DrawDistanceTable(const AttemptTexts& texts) {
  // The columns lie 160 apart, a quarter of the 640 wide screen for each seat; the attempts go
  // below the heading at rows 430, 440 and 450.
  static constexpr int kColumnX[kPlayerCount] = {95, 255, 415, 575};
  if (!gCharFont || !gBackDib) return;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const int x = kColumnX[k];
    gCharFont->DrawText(gBackDib, x, 420, "Distance");
    for (std::size_t a = 0; a < texts[k].size(); ++a)
      gCharFont->DrawText(gBackDib, x + 5, 430 + 10 * static_cast<int>(a), texts[k][a].c_str());
  }
}

void KeepPressesAndHeldFlags(InputRecord& record) {
  for (int i = kInputRight; i <= kInputUp; ++i) record[i] = static_cast<std::uint8_t>(record[i] & kInputMaxPresses);
  // The held flag is the top bit, so 0x83 becomes 1 and 0x03 becomes 0. Convert a record only
  // once: a second pass would shift the 1 out and lose the held flag.
  for (int i = kInputAction1; i <= kInputButton4; ++i) record[i] = static_cast<std::uint8_t>(record[i] >> 7);
}

void HashTurnTexts(CStateHash& hash, std::span<const int> order, std::span<const int> voice, int voiceIndex,
                   const AttemptTexts& texts, const std::string& judgeText) {
  // Only the values go in, not the lengths of the two spans.
  for (const int v : order) hash.AddInt(v);
  for (const int v : voice) hash.AddInt(v);
  hash.AddInt(voiceIndex);
  for (const auto& seat : texts)
    for (const std::string& t : seat) hash.AddText(t);
  hash.AddText(judgeText);
}
