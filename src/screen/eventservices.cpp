// The CScreen operations of the event screens, the results and the finals:
// the loading screen and text pages, status bars, frame pacing and the
// lockstep steps.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/colour.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "platform/clock.h"
#include "screen/facepanel.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/pausemenu.h"
#include "screen/players.h"
#include "screen/screen.h"
#include "screen/sharedart.h"

namespace {

constexpr int kFadeSteps = 16;
constexpr std::uint32_t kPaletteCaps = plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256;

// Loading screen.
constexpr int kTileWidth = 130, kTileHeight = 120;
constexpr int kDialogTileFrame = 3;
constexpr int kBarFrame = 5;
constexpr int kPictureX = 64, kPictureY = 15;
constexpr int kBarFrameX = 64, kBarFrameY = 425;
constexpr int kFillX = 72, kFillY = 433, kFillWidth = 496, kFillHeight = 27;
constexpr std::uint32_t kFillColour = 2;

// Text page.
constexpr int kTextX = 50, kTextY = 40, kTextWidth = 540, kTextSpacing = 5;

// Status panel, drawn at y 400: per player the name's place and the first
// bar slot in the panel, and the bar's x on the screen.
constexpr int kPanelY = 400;
constexpr int kNameX[kPlayerCount] = {11, 173, 330, 493};
constexpr int kNameY = 60;
constexpr int kSlotX[kPlayerCount] = {85, 245, 407, 568};
constexpr int kSlotY = 2, kSlotWidth = 67, kSlotHeight = 18, kRowPitch = 20;
constexpr int kBarX[kPlayerCount] = {89, 249, 411, 572};
constexpr int kBarY = 406, kBarLength = 60, kBarHeight = 10;

constexpr unsigned kTurtleMs = 1000, kSlowMs = 500;
// WaitFrame naps at most this long per call, so its caller regains control and can poll chat
// between naps.
constexpr unsigned kLongestSleepMs = 20;

// By these sizes the screen takes five columns and four rows. The last column starts at 520 and
// would reach 650, so Draw is handed tiles that overhang the 640-pixel width.
void DrawTiles() {
  if (!gDialogSprites || !gBackDib) return;
  for (int y = 0; y < 480; y += kTileHeight)
    for (int x = 0; x < 640; x += kTileWidth) gDialogSprites->Draw(kDialogTileFrame, gBackDib, x, y);
}

// Copies instead of flipping, so the back surface keeps its picture and a later progress step can
// draw over it without the tiles.
void CopyBackToFront() {
  if (gFrontDib && gBackDib) gFrontDib->Blt(0, 0, 640, 480, gBackDib, 0, 0);
}

CDDPalette* DialogPalette() { return gDialogSprites ? gDialogSprites->GetPalette(1) : nullptr; }

}  // namespace

// kSpeedRocket and unknown codes fall to the default; WaitFrame takes 0 as a frame that is due at
// once.
unsigned FrameTimeOfSpeed(int speedCode, unsigned ownMs) {
  switch (speedCode) {
    case kSpeedTurtle: return kTurtleMs;
    case kSpeedNormal: return ownMs;
    case kSpeedSlow: return kSlowMs;
    default: return 0;
  }
}

void CScreen::SyncEventStart() {
  // The others are not kept waiting: this machine leaves the game instead.
  if (LoadRefused()) return;
  // The order matters: keys pressed while loading or waiting are dropped after the barrier, and
  // only then are the controls read for the first frame. That send gives the event's first
  // ReceiveInputs a frame to take, since a Step sends only afterwards.
  NetWaitForAllPlayers(1);
  ResetMenuControls();
  FlushAllInput(0);
  SendInputs();
}

int CScreen::SendInputs() {
  if (LoadRefused()) return -1;
  if (gPlayMode == kPlayTwoLocal) {
    // Player 1's read leaves the shared key counts for player 2's map.
    const int r = NetSendInputFrame(0, 0, 0);
    NetSendInputFrame(1, 1, 0);
    // Only the first reader's answer goes back to the caller.
    return r;
  }
  return NetSendInputFrame(0, 1, 0);
}

int CScreen::ReceiveInputs() {
  if (LoadRefused()) return -1;
  const int r = NetReceiveInputFrames();
  if (r < -1 || r > 1) {
    // The leaver's slot plus one sits in bits 8 to 15. For 0x301 the shift gives 3, so slot 2
    // left, and the low 1 is the end flag. A plain 2 gives slot -1 and no message.
    const int slot = ((r >> 8) & 255) - 1;
    if (slot >= 0 && slot < kPlayerCount) {
      std::string line(gPlayers[slot].name, strnlen(gPlayers[slot].name, kPlayerNameSize));
      line += " has left the game.";
      AddMessageLine(line.c_str());
    }
  }
  return r;
}

// Answers 1 whether or not a frame was sent; outside network play there is no one to tell.
int CScreen::SendEventEnd() {
  if (gPlayMode == kPlayNetwork && !LoadRefused()) NetSendInputFrame(0, 1, 1);
  return 1;
}

// The first refused file is kept and later ones are ignored. An empty string means no refusal yet,
// so a missing path is stored as a placeholder text.
void CScreen::RefuseEvent(const std::string& path) {
  if (m_refusedFile.empty()) m_refusedFile = path.empty() ? std::string("(no file name)") : path;
}

// A null set, one without frames and one with an error all refuse the event; null has no path to
// report.
bool CScreen::NeedSprites(const CSpriteSet* set) {
  if (set && set->GetFrameCount() > 0 && set->GetError() == 0) return true;
  RefuseEvent(set ? set->Path() : std::string());
  return false;
}

int CScreen::WaitFrame(int timer, unsigned ms) { return WaitFrame(timer, ms, ms); }

// ms paces the wall clock and may be altered by the speed code, while gameMs is what the sound
// clock advances by. Returns 1 when the frame is due, else 0 so that the caller tries again.
int CScreen::WaitFrame(int timer, unsigned ms, unsigned gameMs) {
  const unsigned frameTime = FrameTimeOfSpeed(gSpeedCode, ms);
  // Without a running timer in gTimers the screen measures from its own m_ownFrameStart, so pacing
  // still works.
  const bool ownClock = !gTimers || !gTimers->IsActive(timer);
  const unsigned elapsed =
      ownClock ? plat::GetTickMs() - m_ownFrameStart : static_cast<unsigned>(gTimers->Elapsed(timer));
  if (frameTime == 0 || elapsed >= frameTime) {
    // The next frame is measured from now, not from when this one was due, so lateness is not made
    // up: a 50 ms frame taken at 57 makes the next one due at 107.
    if (ownClock)
      m_ownFrameStart = plat::GetTickMs();
    else
      gTimers->Restart(timer);
    // Sounds that decide game steps run on game time: one frame's worth per
    // frame that steps the game, the same on every machine whatever its
    // speed code, and none while the overlay holds the game. The overlay
    // opens and closes in the base step that follows: the frame it opens on
    // is counted here and the one it closes on is not, so each step sees the
    // time it would have seen without it.
    const bool held = m_pauseMenuOpen && m_pauseMenu && m_pauseMenu->HoldsGame();
    if (gSoundSystem && !held) gSoundSystem->AdvanceGameClock(gameMs);
    return 1;
  }
  // With 50 ms a frame and 10 elapsed, 40 remain and it sleeps 20. With 20 or less left it returns
  // at once, so a long sleep cannot overshoot the due time.
  if (frameTime - elapsed > kLongestSleepMs) plat::SleepMs(kLongestSleepMs);
  return 0;
}

CDDPalette* CScreen::LoadingPalette() const {
  if (m_loadingPicture) {
    if (CDDPalette* p = m_loadingPicture->GetPalette(1)) return p;
  }
  return DialogPalette();
}

// Copies the front palette before the fade, so EndLoadingScreen has the original colours to fade
// back to. The table is cleared first and stays zero when the front surface has no palette.
void CScreen::KeepScreenPaletteAndFadeOut() {
  m_savedEntries = PaletteEntryTable{};
  if (gFrontDib && gFrontDib->GetPalette()) gFrontDib->GetPalette()->GetEntries(0, 256, m_savedEntries.data());
  m_savedPalette.reset();
  m_savedPalette.reset(CreatePalette(kPaletteCaps, m_savedEntries.data()));
  FadePalette(m_savedPalette.get(), kFadeSteps, 0);
}

// Only the first call fades: the old picture goes dark, the new one is drawn unseen, then it fades
// in. Later calls just redraw, which also keeps the saved palette from being replaced by the
// loading screen's own. A picture already loaded stays, whatever path is passed.
void CScreen::ShowLoadingScreen(int percent, const char* picturePath) {
  if (m_loadingShown) {
    DrawLoadingProgress(percent, 1);
  } else {
    KeepScreenPaletteAndFadeOut();
    if (!m_loadingPicture && picturePath) m_loadingPicture = std::make_unique<CSpriteSet>(picturePath, kSpriteLoadAll);
    DrawLoadingProgress(percent, 1);
    FadePalette(LoadingPalette(), kFadeSteps, 1);
    m_loadingShown = 1;
  }
  ClearTypedChars();
}

void CScreen::DrawLoadingProgress(int percent, int tiled) {
  if (!gBackDib) return;
  if (tiled) DrawTiles();
  if (m_loadingPicture) m_loadingPicture->Draw(1, gBackDib, kPictureX, kPictureY);
  if (gDialogSprites) gDialogSprites->Draw(kBarFrame, gBackDib, kBarFrameX, kBarFrameY);
  // Clamping keeps the bar inside its frame: 50 gives 50 * 496 / 100 = 248 pixels, and anything
  // above 100 gives the full 496.
  const int width = std::clamp(percent, 0, 100) * kFillWidth / 100;
  if (width > 0) gBackDib->Fill(kFillX, kFillY, width, kFillHeight, kFillColour);
  CopyBackToFront();
}

void CScreen::EndLoadingScreen() {
  ClearKeysDown();
  FadePalette(LoadingPalette(), kFadeSteps, 0);
  m_loadingShown = 0;
  // The saved palette is dropped once restored, so a second call has nothing to fade back in.
  if (m_savedPalette) {
    FadePalette(m_savedPalette.get(), kFadeSteps, 1);
    m_savedPalette.reset();
  }
}

// Shares m_loadingShown and the saved palette with ShowLoadingScreen, so either page can replace
// the other without a new fade, and EndLoadingScreen closes both.
void CScreen::ShowTextScreen(const char* text) {
  if (m_loadingShown) {
    DrawTextScreen(text, 1);
  } else {
    KeepScreenPaletteAndFadeOut();
    DrawTextScreen(text, 1);
    FadePalette(DialogPalette(), kFadeSteps, 1);
    m_loadingShown = 1;
  }
  ClearTypedChars();
}

void DrawTextScreen(const char* text, int tiled) {
  if (!gBackDib) return;
  if (tiled) DrawTiles();
  if (gSmallFont && text) gSmallFont->DrawTextWrapped(gBackDib, kTextX, kTextY, kTextWidth, 0, text, kTextSpacing);
  CopyBackToFront();
}

// Prepares the panel, bar limits, labels, faces and colours that DrawStatusBars uses. It draws
// into the panel itself, so the names and slots need no redrawing each frame.
void CScreen::InitStatusBars(CDDDib* panel, int rows, const int* maxima, const char labels[][kBarLabelSize],
                             int paletteFirst, int paletteCount) {
  if (gCharFont) gCharFont->SetAlign(0);
  // Keeps rows within the bar arrays.
  if (rows > kStatusRows - 1) rows = kStatusRows;
  if (panel) {
    for (int p = 0; p < kPlayerCount; ++p) {
      const std::string name(gPlayers[p].name, strnlen(gPlayers[p].name, kPlayerNameSize));
      if (gCharFont) gCharFont->DrawText(panel, kNameX[p], kNameY, name.c_str());
      // The panel art has the slot of row 0 only; it is copied down 20 pixels per row. Row 2 lands
      // at 42 and ends at 60, where the name starts.
      for (int r = 1; r < rows; ++r)
        panel->Blt(kSlotX[p], kSlotY + kRowPitch * r, kSlotWidth, kSlotHeight, panel, kSlotX[p], kSlotY);
    }
  }
  for (int r = 0; r < rows; ++r) {
    m_barMax[r] = maxima ? maxima[r] : 0;
    std::memset(m_barLabel[r], 0, kBarLabelSize);
    // Copies one byte less than the size, so the cleared last byte ends even a label that was cut.
    if (labels) std::strncpy(m_barLabel[r], labels[r], kBarLabelSize - 1);
  }
  CDDPalette* palette = panel ? panel->GetPalette() : nullptr;
  if (gFacePanel) {
    // The faces must be loaded before the remap, which works on the loaded sets. LoadFaces also
    // clears the expression callback, so an event has to set its own after this call.
    gFacePanel->LoadFaces();
    gFacePanel->SetPalette(palette, paletteFirst, paletteCount);
  }
  PaletteEntryTable entries{};
  if (palette) palette->GetEntries(0, 256, entries.data());
  // The bar colours by index: 0 for under 10 percent, 1 for 40 and over, 2 for what lies between.
  m_barColour[0] = NearestPaletteColour(AsPaletteBytes(entries), 0xFF0000);
  m_barColour[1] = NearestPaletteColour(AsPaletteBytes(entries), 0x00FF00);
  m_barColour[2] = NearestPaletteColour(AsPaletteBytes(entries), 0xFFFF00);
}

// Row 0 has to come first, because it lays the panel and faces that the bars are drawn over. Null
// values draw just that background.
void CScreen::DrawStatusBars(CDDDib* panel, int row, const int* values, const int* starFlags) {
  if (!gBackDib || row < 0 || row >= kStatusRows) return;
  if (row == 0) {
    if (panel) gBackDib->Blt(0, kPanelY, panel->GetWidth(), panel->GetHeight(), panel, 0, 0);
    if (gFacePanel) {
      int flags[kPlayerCount] = {};
      if (starFlags) std::copy(starFlags, starFlags + kPlayerCount, flags);
      gFacePanel->Draw(gBackDib, starFlags ? flags : nullptr);
    }
  }
  if (!values) return;
  const int y = kBarY + kRowPitch * row;
  const std::int64_t max = m_barMax[row];
  for (int p = 0; p < kPlayerCount; ++p) {
    const std::int64_t v = values[p];
    if (max != 0) {
      // Worked in 64 bits so the products cannot overflow. A value of 30 with a maximum of 80 is
      // 37 percent, colour 2, and 30 * 60 / 80 = 22 pixels long. Values above the maximum stop at
      // 60 pixels, negative ones draw no bar.
      const std::int64_t percent = v * 100 / max;
      const int colour = percent >= 40 ? m_barColour[1] : percent < 10 ? m_barColour[0] : m_barColour[2];
      const std::int64_t length = std::min<std::int64_t>(v * kBarLength / max, kBarLength);
      if (length > 0)
        gBackDib->Fill(kBarX[p], y, static_cast<int>(length), kBarHeight, static_cast<std::uint32_t>(colour));
      if (m_barLabel[row][0] && gCharFont) {
        // The label comes after the fill so that it stays readable on top; the alignment goes back
        // to 0 for the font's other users.
        gCharFont->SetAlign(kAlignCentre);
        gCharFont->DrawText(gBackDib, kBarX[p] + kBarLength / 2, y, m_barLabel[row]);
        gCharFont->SetAlign(0);
      }
    } else if (gCharFont) {
      // A row with maximum 0 shows its value as a number, which also avoids the division.
      gCharFont->DrawText(gBackDib, kBarX[p] + 26, y, CStr::FromInt(values[p]).Text());
    }
  }
}

void CScreen::CreateMenuDialog(CDDPalette* palette) {
  // Destroys the old dialog before the new one is built; assignment alone would have both alive
  // for a moment.
  m_pauseMenu.reset();
  m_pauseMenu = std::make_unique<CPauseMenu>(palette);
}
