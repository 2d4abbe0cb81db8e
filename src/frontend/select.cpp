/*
 * Runs the screen where the people of this machine type a name, pick a character from a turning
 * ring and then a flag. Tick drives it as a state machine, one step per 65 ms: it hands a
 * confirmation to Confirm, adopts the state that returns, takes the state's input, then draws into
 * m_work and copies the finished picture to the front. Choices live in gPlayers, where the
 * nationality field doubles as a progress marker: negative values mean the seat is still choosing,
 * zero and up is a chosen flag. In a network game the selectnet functions are called after each
 * confirmation and on each step, and can end the screen with a negative result.
 */
#include "frontend/select.h"

#include <cmath>
#include <cstring>

#include "base/random.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "display/spriteset.h"
#include "frontend/menuart.h"
#include "frontend/selectnet.h"
#include "frontend/soundslots.h"
#include "frontend/texts.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/strings.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "screen/shellservices.h"

// Set when the front character turns out to be taken. Until the ring has turned away, steering
// input is ignored and Confirm refuses the character.
int gAutoTurnPending = 0;
// The flag the cursor was last seen on, so the hover sound plays once on arriving at a flag and
// not on every step.
int gLastHoverNation = -1;

namespace {

constexpr unsigned kStepMs = 65;
constexpr int kTextSlot = 64;
char gSelectTexts[kTextSelectCount][kTextSlot];

// clang-format off
constexpr const char* kSoundFiles[kSelectSounds] = {
    "sounds\\menu\\Dedir1.wav", "sounds\\menu\\Amen1.wav", "sounds\\menu\\Vido1.wav",  "sounds\\menu\\Nitemare.wav",
    "sounds\\menu\\Ohwow.wav",  "sounds\\menu\\Makeday.wav", "sounds\\menu\\naviA.wav", "sounds\\menu\\select2.wav",
};
// clang-format on
// The sound slot of each character's voice.
constexpr int kVoiceOfCharacter[kCharacterCount] = {0, 3, 5, 1, 4, 2};

// Left edges of the four seat panels, 140 pixels apart; drawing inside a panel is placed relative
// to these and kPanelY.
constexpr int kPanelX[4] = {17, 157, 297, 437};
constexpr int kPanelY = 74;
constexpr int kBoxX = 45, kBoxY = 15, kBoxWidth = 550, kBoxHeight = 240;
constexpr int kBarColour = 250, kTroughColour = 134;
constexpr int kMusicFloor = -1000;
// A turn jumps the ring by kTurnStep and then undoes it by kTurnSpeed per step: 1.05 / 0.05 is
// about 21 steps, or 1.4 seconds. kTurnStep must stay close to kRingStep, or the figures visibly
// jump when a turn starts.
constexpr double kTurnStep = 1.05;
constexpr double kTurnSpeed = 0.05;
// Sixty degrees in radians, the gap between neighbours when six figures share the circle.
constexpr double kRingStep = 1.04719755;
constexpr double kRingOffset = 0.16666666;
constexpr double kRingRadius = 140;

// Overshoot lands on the far end and is not carried round: 3 - 5 = -2 gives the last flag,
// whichever column the cursor came from.
int Wrap(int n) { return n < 0 ? kNationalityCount - 1 : n >= kNationalityCount ? 0 : n; }

// Refuses an empty name and one that starts with a space or a carriage return; later characters
// are not looked at.
bool NameRefused(const CStr& name) {
  const char first = name.Text()[0];
  return first == 0 || first == ' ' || first == '\r';
}

}  // namespace

// The pointer goes into a static buffer that the screen's constructor fills, so callers must not
// free it. An id outside the select range gives an empty string.
const char* SelectText(std::uint32_t id) {
  return id >= kTextSelectFirst && id < kTextSelectFirst + kTextSelectCount ? gSelectTexts[id - kTextSelectFirst] : "";
}

// A free seat, or one with only a name, may still carry an old character number, so those two
// states don't count. A seat that has chosen its character but not its flag does.
bool IsCharacterTaken(int character) {
  for (const PlayerRecord& r : gPlayers)
    if (r.character == character && r.nationality != kSeatFree && r.nationality != kSeatNameEntered) return true;
  return false;
}

bool IsNationalityTaken(int nationality) {
  for (const PlayerRecord& r : gPlayers)
    if (r.nationality == nationality) return true;
  return false;
}

// Moves the cursor by step and then past taken flags. With step 0 it stays put unless its flag is
// taken, in which case it goes forward one at a time. The result is in range even for a cursor
// that was not, but if every flag is taken the search gives up and returns a taken one.
int StepNationalityCursor(int cursor, int step, const bool taken[kNationalityCount]) {
  cursor = Wrap(std::clamp(cursor, 0, kNationalityCount - 1) + step);
  int by = step != 0 ? step : 1;
  // A step of five visits only three flags; once those are all taken the
  // cursor goes on one flag at a time in the same direction.
  for (int tries = 0; taken[cursor] && tries < 3 * kNationalityCount; ++tries) {
    // One full count of tries at the original stride comes first; the remaining two counts leave
    // ample room for single steps to reach any free flag.
    if (tries == kNationalityCount) by = by > 0 ? 1 : -1;
    cursor = Wrap(cursor + by);
  }
  return cursor;
}

// Turns each seat without a flag into a computer player. Filled seats have a nationality of zero
// or more, so calling this again on later steps leaves them alone.
void CSelectScreen::FillComputerPlayers() {
  for (int slot = 0; slot < kPlayerCount; ++slot) {
    PlayerRecord& r = gPlayers[slot];
    if (r.nationality >= 0) continue;
    r.human = 0;
    int c = 0;
    bool blocked = true;
    // Draws again until no settled seat holds the character. Four seats share six characters, so a
    // free one exists; the seat's own old character doesn't block, because its nationality is
    // still negative here.
    while (blocked) {
      c = RandomInt(11) >> 1;
      blocked = false;
      for (const PlayerRecord& other : gPlayers)
        if (other.character == c && other.nationality >= 0) blocked = true;
    }
    r.character = c;
    selectnet::ClearSeatPlayer(slot);
    SetPlayerName(r, CharacterName(c));
    // Set last: this is what marks the seat as settled, so that the draw for the next seat avoids
    // this character.
    r.nationality = HomeNationality(c);
  }
}

CSelectScreen::CSelectScreen() : CScreen(0) {
  m_slot = NetOwnSlot(0);
  m_state = kSelectPlayerName;
  if (gPlayMode == kPlayNetwork) {
    selectnet::BeginSelection();
    if (selectnet::IsHost())
      m_state = kSelectGameName;
    else
      m_slot = -1;
  }
  m_angle = m_lastTurnAngle = kCarouselRest;
  m_turnSpeed = 0;
  m_nationCursor = 0;
  m_carouselChar = 0;

  for (int i = 0; i < kSelectSounds; ++i) m_sounds[i] = CSoundSlot::Load(gExePath + kSoundFiles[i]);

  const char* tileNames[3] = {"Menu\\tile1.bmp", "Menu\\tile2.bmp", "Menu\\tile3.bmp"};
  for (int i = 0; i < 3; ++i) m_tiles[i] = std::make_unique<CDDDib>((gExePath + tileNames[i]).Text(), 0, 0);
  m_boxes = std::make_unique<CDDDib>((gExePath + "Menu\\boxes8.bmp").Text(), 0, 0);
  m_faces = std::make_unique<CSpriteSet>((gExePath + "Menu\\faces8n.mbm").Text(), kSpriteLoadAll);
  m_intro = std::make_unique<CSpriteSet>((gExePath + "Menu\\intro.mbm").Text(), kSpriteLoadAll);
  m_flags = std::make_unique<CSpriteSet>((gExePath + "Menu\\flags8.mbm").Text(), kSpriteLoadAll);
  m_bigFlags = std::make_unique<CSpriteSet>((gExePath + "Menu\\flagwin8.mbm").Text(), kSpriteLoadAll);
  m_cursorSet = std::make_unique<CSpriteSet>((gExePath + "Menu\\cursor.mbm").Text(), kSpriteLoadAll);
  m_textFont = std::make_unique<CBitmapFont>((gExePath + "Menu\\font8s.mbm").Text(), 32, 224, kSpriteLoadAll);
  m_panelFont = std::make_unique<CBitmapFont>((gExePath + "Menu\\char.mbm").Text(), 32, 224, kSpriteLoadAll);

  m_work = std::make_unique<CDDDib>(640, 480, 0, 0, 0);
  gShell->SetRepaintSurface(m_work.get());
  const BitmapInfoHeader* figure = m_intro->GetFrameInfo(1);
  // One scratch bitmap serves all the figures in DrawCarousel, which never scales beyond the size
  // of this first frame. The height is made positive because a top-down bitmap stores it negative.
  if (figure) m_scratch = std::make_unique<CDDDib>(figure->biWidth, std::abs(figure->biHeight), 0, 0, 0);
  m_cursor = kCursorNormal;

  if (CDDPalette* palette = m_boxes->GetPalette()) {
    // The palette belongs to m_boxes; the extra reference lets m_palette hold and release its own
    // share.
    palette->AddRef();
    m_palette.reset(palette);
    ApplySystemColours(palette);
    m_cursorSet->RemapToPalette(palette, 0, 256, 1, 0);
  }
  RegisterFrontEndStrings();
  for (int i = 0; i < kTextSelectCount; ++i)
    plat::LoadStringA(kTextSelectFirst + static_cast<std::uint32_t>(i), gSelectTexts[i], kTextSlot);
  FlipToGDI();

  m_background = std::make_unique<CTileFill>(m_work.get(), ClipRect{0, 0, 640, 480}, m_tiles[0].get(), 0);
  for (int i = 0; i < kPlayerCount; ++i) {
    const ClipRect panel{kPanelX[i] + 45, kPanelY + 15, 97, 149};
    m_panelFill[i] = std::make_unique<CTileFill>(m_work.get(), panel, m_tiles[1].get(), 0);
    m_activeFill[i] = std::make_unique<CTileFill>(m_work.get(), panel, m_tiles[2].get(), 0);
  }
  if (gTimers) gTimers->Restart(m_timer.Index());
  SeedRandom(static_cast<std::uint32_t>(plat::GetTimeOfDaySeconds()));

  // A complete first picture is put on the front surface before the fade, so there is something to
  // show as the colours change.
  m_background->Draw(0, 0);
  m_work->BltKeyed(kBoxX, kBoxY, kBoxWidth, kBoxHeight, m_boxes.get(), 0, 0);
  for (int i = 0; i < kPlayerCount; ++i) (i == m_slot ? m_activeFill[i] : m_panelFill[i])->Draw(0, 0);
  if (gFrontDib) gFrontDib->Blt(0, 0, 640, 480, m_work.get(), 0, 0);
  m_textFont->SetAlign(0);
  FadePalette(m_palette.get(), 32, 1);
  FlushInput(1);
}

CSelectScreen::~CSelectScreen() {
  FadePalette(m_palette.get(), 32, 0);
  // The shell must let go of m_work before the members are destroyed, or it would repaint from a
  // freed surface.
  gShell->SetRepaintSurface(nullptr);
  Destroy();
}

void CSelectScreen::OnDeactivate() { StopMenuMusic(); }

void CSelectScreen::OnActivate() { PlayMenuMusic(); }

void CSelectScreen::PlaySound(int index) {
  if (index >= 0 && index < kSelectSounds) PlayOnce(m_sounds[index].Get());
}

// Takes 100 off the volume per call until the floor is reached: from 0, ten calls give -1000 and
// further calls do nothing. Called on each step of a voice, it makes a gradual fade.
void CSelectScreen::LowerMusic() {
  if (!gSoundSystem) return;
  const int volume = gSoundSystem->GetVolume(gMenuMusicSlot);
  if (volume > kMusicFloor) gSoundSystem->SetVolume(gMenuMusicSlot, volume - 100);
}

bool CSelectScreen::MouseMoved() const { return gMouseX != m_lastMouseX || gMouseY != m_lastMouseY; }

// Applies a confirmation to the current state. The next state goes to newState and m_state is left
// to the caller; a refused choice leaves newState at the old state and still returns 0. Only a
// session that can't be created returns -1.
int CSelectScreen::Confirm(int* newState) {
  const int state = m_state;
  *newState = state;
  switch (state) {
    case kSelectGameName:
      PlaySound(kSelectConfirmSound);
      if (NameRefused(m_gameName)) {
        m_gameName = "";
        break;
      }
      if (!selectnet::CreateSession(m_gameName.Text())) {
        selectnet::Leave();
        return -1;
      }
      *newState = kSelectPlayerName;
      break;
    case kSelectPlayerName:
      if (NameRefused(m_playerName)) {
        m_playerName = "";
        break;
      }
      if (m_slot >= 0) {
        PlaySound(kSelectConfirmSound);
        PlayerRecord& r = gPlayers[m_slot];
        SetPlayerName(r, m_playerName.Text());
        r.human = 1;
        r.nationality = kSeatNameEntered;
      }
      *newState = kSelectCharacter;
      break;
    case kSelectCharacter:
      // A character another seat holds is refused even in the tick before
      // the carousel has noticed and turned away from it.
      if (m_slot < 0 || gAutoTurnPending || IsCharacterTaken(m_carouselChar)) break;
      LowerMusic();
      PlaySound(kSelectConfirmSound);
      // From here IsCharacterTaken reports this character as held, though the flag is still to
      // come.
      gPlayers[m_slot].nationality = kSeatCharacterChosen;
      gPlayers[m_slot].character = m_carouselChar;
      PlaySound(kVoiceOfCharacter[m_carouselChar]);
      m_nationCursor = HomeNationality(m_carouselChar);
      *newState = kSelectVoice;
      break;
    case kSelectNationality:
      // Likewise a flag another seat holds, before the cursor has stepped off it.
      if (m_slot < 0 || IsNationalityTaken(m_nationCursor)) break;
      PlaySound(kSelectConfirmSound);
      gPlayers[m_slot].nationality = m_nationCursor;
      *newState = kSelectReady;
      break;
    case kSelectReady:
      if (gPlayMode != kPlayNetwork) {
        *newState = kSelectStart;
      } else if (selectnet::IsHost() && selectnet::MayStart()) {
        *newState = kSelectStart;
      }
      break;
    default: break;
  }
  return 0;
}

// Returns 0 to stay, 1 when selection is complete and -1 to leave. Between due steps it does
// nothing, so animation speed doesn't depend on how often it is called.
int CSelectScreen::Tick() {
  if (!StepDue(m_timer.Index(), kStepMs)) return 0;
  ++m_tick;
  PollMenuControls();
  if (gSoundSystem) gSoundSystem->UpdateStreams();

  // While a name is typed only Escape and Enter act as commands; the menu controls are not
  // consulted, so their keys can't end the typing.
  const bool naming = m_state == kSelectGameName || m_state == kSelectPlayerName;
  if (naming ? IsKeyDown(plat::VK_ESCAPE) != 0 : (MenuAction2(0) || MenuEscape(0))) {
    if (gPlayMode == kPlayNetwork) selectnet::Leave();
    return -1;
  }

  const bool keyConfirm = naming ? IsKeyDown(plat::VK_RETURN) != 0 : (MenuAction1(0) || MenuStart(0) || MenuEnter(0));
  const bool mouseConfirm = IsKeyDown(plat::VK_LBUTTON) && m_cursor == kCursorSelect;
  if (keyConfirm || mouseConfirm) {
    // The pressed cursor no longer equals kCursorSelect, so holding the button down doesn't
    // confirm again on the next step.
    m_cursor = mouseConfirm ? kCursorPressed : kCursorNormal;
    // A name typed and confirmed within one step keeps the letters typed
    // before the Enter; the flush would lose them.
    if (m_state == kSelectGameName) ReadTypedName(m_gameName, kGameNameMax, true);
    if (m_state == kSelectPlayerName) ReadTypedName(m_playerName, kPlayerNameMax, true);
    ResetMenuControls();
    FlushAllInput(0);
    const int oldState = m_state;
    int newState = oldState;
    if (Confirm(&newState) < 0) return -1;
    if (gPlayMode == kPlayNetwork && selectnet::AfterConfirm(*this, oldState, newState) < 0) return -1;
    m_state = newState;
  }

  if (gPlayMode == kPlayNetwork && selectnet::HandleMessages(*this) < 0) return -1;

  if (m_tiles[0]) {
    // The offset runs from 1 to the tile width: with a width of 64, 64 becomes 65 and wraps to 1,
    // which continues the pattern without a jump.
    if (++m_scrollX > m_tiles[0]->GetWidth()) m_scrollX -= m_tiles[0]->GetWidth();
    if (++m_scrollY > m_tiles[0]->GetHeight()) m_scrollY -= m_tiles[0]->GetHeight();
  }
  if (m_background) m_background->Draw(m_scrollX, m_scrollY);
  if (m_work) m_work->BltKeyed(kBoxX, kBoxY, kBoxWidth, kBoxHeight, m_boxes.get(), 0, 0);
  DrawPanels();

  switch (m_state) {
    case kSelectGameName:
      ReadTypedName(m_gameName, kGameNameMax, false);
      DrawNameEntry(kTextEnterGameName, m_gameName);
      break;
    case kSelectPlayerName:
      ReadTypedName(m_playerName, kPlayerNameMax, false);
      DrawNameEntry(kTextEnterName, m_playerName);
      break;
    case kSelectCharacter:
      DrawPrompt(kTextSelectCharacter);
      RunCarouselInput();
      break;
    case kSelectNationality:
      if (m_cursor == kCursorPressed) m_cursor = kCursorNormal;
      StepNationality();
      DrawPrompt(kTextSelectNationality);
      break;
    case kSelectReady:
      RaiseMenuMusic();
      // In a two-player game on one machine, the first player's seat being ready leads back to
      // name entry for the second. When the second is ready m_slot differs, and the computer
      // players are filled in.
      if (gPlayMode == kPlayTwoLocal && m_slot == NetOwnSlot(0)) {
        StartSecondPlayer();
        break;
      }
      if (gPlayMode == kPlayNetwork) {
        if (selectnet::IsHost()) selectnet::Waiting();
      } else {
        FillComputerPlayers();
        for (int slot = 0; slot < kPlayerCount; ++slot) InitPlayerRecord(slot);
      }
      DrawPrompt(gPlayMode == kPlayNetwork && !selectnet::IsHost() ? kTextWaiting : kTextPressEnter);
      m_cursor = kCursorSelect;
      break;
    case kSelectStart:
      if (m_slot < 0) break;
      if (gPlayMode == kPlayNetwork) selectnet::Start(*this);
      return 1;
    case kSelectVoice: {
      LowerMusic();
      if (m_animFrame < 4) ++m_animFrame;
      bool speaking = false;
      // Only the voice slots are checked, so the confirm sound doesn't hold things up. Without a
      // sound system nothing counts as speaking and the flags come at once.
      for (int i = 0; i < kCharacterCount && gSoundSystem; ++i)
        if (m_sounds[i].Get() >= 0 && gSoundSystem->IsPlaying(m_sounds[i].Get())) speaking = true;
      if (!speaking) m_state = kSelectNationality;
      break;
    }
    default: break;
  }

  // A second switch, because the first may have changed m_state; the picture then already belongs
  // to the new state.
  switch (m_state) {
    case kSelectCharacter:
      AnimateCarousel();
      TrackCarouselMouse();
      break;
    case kSelectNationality:
      RaiseMenuMusic();
      DrawFlagGrid();
      TrackFlagMouse();
      break;
    case kSelectVoice: DrawCarousel(m_carouselChar, kCarouselRest); break;
    default: break;
  }

  // Stored after the tracking above, which compares against the previous step. A cursor set by the
  // keyboard thus stays until the mouse really moves.
  m_lastMouseX = gMouseX;
  m_lastMouseY = gMouseY;
  if (m_cursorSet) m_cursorSet->Draw(m_cursor, m_work.get(), gMouseX, gMouseY);
  if (gFrontDib && m_work) gFrontDib->Blt(0, 0, 640, 480, m_work.get(), 0, 0);
  return 0;
}

// The ring still shows the first player's character, which is now taken, so RunCarouselInput will
// turn away from it by itself.
void CSelectScreen::StartSecondPlayer() {
  m_state = kSelectPlayerName;
  m_playerName = "";
  m_nationCursor = 0;
  m_slot = NetOwnSlot(1);
  m_animFrame = 0;
  ResetMenuControls();
  m_cursor = kCursorNormal;
}

// Empties the queue of typed characters into name, handling backspace and dropping what is
// unprintable or too long. With toEnter it stops at the Enter, so characters typed after it don't
// join the name.
void CSelectScreen::ReadTypedName(CStr& name, int maxLength, bool toEnter) {
  while (HasTypedChar()) {
    const auto c = static_cast<unsigned char>(GetTypedChar());
    if (c == '\r' && toEnter) return;
    if (c == 8) {
      if (name.m_length > 0) {
        name = name.Left(name.m_length - 1);
        PlaySound(kSelectNavigationSound);
      }
    } else if (c >= 32 && c <= 127 && name.m_length < maxLength) {
      name = name + static_cast<char>(c);
      PlaySound(kSelectNavigationSound);
    }
  }
}

void CSelectScreen::DrawPrompt(std::uint32_t prompt) {
  if (!m_textFont || !m_work) return;
  m_textFont->SetScale(1.0, 1.0);
  m_textFont->SetAlign(kAlignCentre);
  m_textFont->DrawText(m_work.get(), 320, 450, SelectText(prompt));
}

void CSelectScreen::DrawNameEntry(std::uint32_t prompt, const CStr& name) {
  if (!m_textFont || !m_work) return;
  static constexpr char kSpinner[] = {'\\', '-', '/'};
  m_textFont->SetScale(1.0, 1.0);
  m_textFont->SetAlign(kAlignCentre);
  m_textFont->DrawText(m_work.get(), 320, 330, SelectText(prompt));
  const CStr shown = name + kSpinner[m_tick % 3];
  m_textFont->DrawText(m_work.get(), 320, 370, shown.Text());
}

void CSelectScreen::DrawPanels() {
  for (int i = 0; i < kPlayerCount; ++i) {
    const PlayerRecord& r = gPlayers[i];
    const int px = kPanelX[i], py = kPanelY;
    // The highlighted fill marks the seat now choosing and goes away once its flag is set.
    CTileFill* fill = i == m_slot && r.nationality < 0 ? m_activeFill[i].get() : m_panelFill[i].get();
    if (fill) fill->Draw(m_scrollX, m_scrollY);
    if (IsNationality(r.nationality) && m_bigFlags)
      m_work->Blt(px + 48, py + 18, 91, 76, m_bigFlags->GetSurface(r.nationality + 1), 0, 0);
    if ((r.nationality >= 0 || r.nationality == kSeatCharacterChosen) && IsCharacter(r.character)) {
      if (m_faces) m_faces->Draw(r.character + 1, m_work.get(), px + 53, py + 35);
      const StartingStats s = CharacterStartingStats(r.character);
      DrawStatBars(i, s.strength, s.speed, s.endurance);
    }
    if (r.nationality != kSeatFree && m_panelFont) {
      m_panelFont->SetScale(1.0, 1.0);
      m_panelFont->SetAlign(kAlignCentre);
      m_panelFont->DrawText(m_work.get(), px + 93, py + 100, r.name);
    }
  }
}

void CSelectScreen::DrawStatBars(int panel, int strength, int speed, int endurance) {
  if (!m_work || panel < 0 || panel >= kPlayerCount) return;
  const int px = kPanelX[panel], py = kPanelY;
  const int values[3] = {strength, speed, endurance};
  const std::uint32_t labels[3] = {kTextStrength, kTextSpeed, kTextEndurance};
  for (int b = 0; b < 3; ++b) {
    const int y = py + 115 + 16 * b;
    m_work->Fill(px + 48, y, 91, 1, 0);
    m_work->Fill(px + 48, y + 13, 91, 1, 0);
    m_work->Fill(px + 48, y, 1, 14, 0);
    m_work->Fill(px + 138, y, 1, 14, 0);
    m_work->Fill(px + 49, y + 1, 89, 12, kTroughColour);
    // The bar is clamped to its 89 pixel trough while the number beside it shows the raw value: 50
    // fills 89 * 50 / 100 = 44 pixels, and 1 rounds down to none.
    const int filled = 89 * std::clamp(values[b], 0, 100) / 100;
    if (filled > 0) m_work->Fill(px + 49, y + 1, filled, 12, kBarColour);
    if (!m_panelFont) continue;
    m_panelFont->SetScale(1.0, 1.0);
    m_panelFont->SetAlign(0);
    m_panelFont->DrawText(m_work.get(), px + 50, y + 1, SelectText(labels[b]));
    const CStr value = CStr::FromInt(values[b]);
    m_panelFont->SetAlign(kAlignRight);
    m_panelFont->DrawText(m_work.get(), px + 137, y + 1, value.Text());
  }
}

// Changes the front character at once and offsets the angle by about one ring place, so every
// figure is still drawn nearly where it was. AnimateCarousel then brings the angle back to rest,
// which is the visible turn.
void CSelectScreen::Turn(int direction) {
  if (direction > 0) {
    m_angle += kTurnStep;
    m_turnSpeed = -kTurnSpeed;
    m_carouselChar = (m_carouselChar + 1) % kCharacterCount;
  } else {
    m_angle -= kTurnStep;
    m_turnSpeed = kTurnSpeed;
    m_carouselChar = (m_carouselChar + kCharacterCount - 1) % kCharacterCount;
  }
  m_lastTurnAngle = m_angle;
}

void CSelectScreen::RunCarouselInput() {
  if (gAutoTurnPending) {
    if (m_turnSpeed == 0) {
      Turn(m_lastTurnAngle > 0 ? 1 : -1);
      gAutoTurnPending = 0;
    }
    return;
  }
  const bool leftButton = IsKeyDown(plat::VK_LBUTTON) != 0;
  const bool rightKey = MenuRight(0) != 0;
  const bool leftKey = !rightKey && MenuLeft(0) != 0;
  if (rightKey || (leftButton && m_cursor == kCursorTurnRight)) {
    // The press is used up even during a turn, so presses don't pile up and run on afterwards.
    ResetMenuControls();
    if (m_turnSpeed != 0) return;
    Turn(1);
    if (rightKey) m_cursor = kCursorNormal;
  } else if (leftKey || (leftButton && m_cursor == kCursorTurnLeft)) {
    ResetMenuControls();
    if (m_turnSpeed != 0) return;
    Turn(-1);
    if (leftKey) m_cursor = kCursorNormal;
  } else if (IsCharacterTaken(m_carouselChar)) {
    gAutoTurnPending = 1;
  }
}

void CSelectScreen::AnimateCarousel() {
  if (m_turnSpeed != 0) {
    m_angle += m_turnSpeed;
    // Snaps to the exact rest angle on passing it, since repeated additions of 0.05 need not hit
    // it. A speed of exactly 0 is what allows the next turn.
    if ((m_turnSpeed > 0 && m_angle > kCarouselRest) || (m_turnSpeed < 0 && m_angle < kCarouselRest)) {
      m_angle = kCarouselRest;
      m_turnSpeed = 0;
    }
  }
  DrawCarousel(m_carouselChar, m_angle);
}

void CSelectScreen::TrackCarouselMouse() {
  if (!MouseMoved()) return;
  const int x = gMouseX, y = gMouseY;
  if (x >= 160 && x <= 460 && y >= 280 && y <= 420) {
    // Below y 300 the area splits in three: x under 275 turns left, 275 to 350 selects, above 350
    // turns right.
    if (x > 350 && y > 300)
      m_cursor = kCursorTurnRight;
    else if (x < 275 && y > 300)
      m_cursor = kCursorTurnLeft;
    else
      m_cursor = y > 300 ? kCursorSelect : kCursorNormal;
  } else {
    m_cursor = kCursorNormal;
  }
}

void CSelectScreen::DrawCarousel(int front, double angle) {
  const BitmapInfoHeader* first = m_intro ? m_intro->GetFrameInfo(1) : nullptr;
  if (first && m_scratch && m_work) {
    const int w = first->biWidth, h = std::abs(first->biHeight);
    // Places on the ring from the farthest to the nearest, so nearer figures are painted over
    // those behind.
    static constexpr int kOrder[kCharacterCount] = {3, 2, 4, 1, 5, 0};
    for (const int k : kOrder) {
      const double theta = k * kRingStep + angle - kRingOffset;
      const double s = kRingRadius * std::sin(theta);
      const double c = kRingRadius * std::cos(theta);
      // Depth sets the size: with the 0.8 below, the nearest point (c = 140) gives 1.25 * 0.8 =
      // 1.0 and the farthest 0.75 * 0.8 = 0.6 of the frame.
      const double scale = (1.5 * c + 420) / 840 + 0.5;
      const int character = (front + k) % kCharacterCount;
      // Five frames per character, numbered from 1; only the front figure is animated. Character 2
      // at m_animFrame 3 uses frame 14.
      const int frame = character * 5 + (k == 0 ? m_animFrame : 0) + 1;
      const int sw = static_cast<int>(w * scale * 0.8), sh = static_cast<int>(h * scale * 0.8);
      if (sw < 1 || sh < 1) continue;
      m_scratch->StretchBlt(0, 0, sw, sh, m_intro->GetSurface(frame), 0, 0, w, h, 0);
      if (k != 0) CheckerDimBitmap(m_scratch.get(), 1, 0);
      const int x = static_cast<int>(320 - w / 2 - s);
      // Subtracting the scaled height puts the feet at 410 + 0.3 * c, lower on the screen the
      // nearer the figure is.
      const int y = static_cast<int>(0.3 * c - sh + 410);
      m_work->BltKeyed(x, y, sw, sh, m_scratch.get(), 0, 0);
    }
  }
  for (int i = 0; i < kPlayerCount; ++i) {
    const PlayerRecord& r = gPlayers[i];
    if (m_panelFont && m_work) {
      m_panelFont->SetScale(1.0, 1.0);
      m_panelFont->SetAlign(kAlignCentre);
      m_panelFont->DrawText(m_work.get(), kPanelX[i] + 93, kPanelY + 100, r.name);
    }
    // A seat without a flag previews the stats of the front character, and the loop ends at the
    // first panel showing that character.
    const int shown = r.nationality < 0 ? front : r.character;
    const StartingStats stats = CharacterStartingStats(shown);
    DrawStatBars(i, stats.strength, stats.speed, stats.endurance);
    if (shown == front) break;
  }
}

void CSelectScreen::StepNationality() {
  // All four directions are read first because press resets the controls. If several are held, the
  // last one handled below decides the step.
  const bool right = MenuRight(0), left = MenuLeft(0), down = MenuDown(0), up = MenuUp(0);
  int step = 0;
  auto press = [&](int s) {
    step = s;
    PlaySound(kSelectNavigationSound);
    ResetMenuControls();
    m_cursor = kCursorNormal;
  };
  if (right) press(1);
  if (left) press(-1);
  if (down) press(5);
  if (up) press(-5);
  bool taken[kNationalityCount] = {};
  for (const PlayerRecord& r : gPlayers)
    if (IsNationality(r.nationality)) taken[r.nationality] = true;
  // Runs on every step, even without a key, so the cursor also leaves a flag that another seat has
  // just taken.
  m_nationCursor = StepNationalityCursor(m_nationCursor, step, taken);
}

void CSelectScreen::DrawFlagGrid() {
  if (!m_flags || !m_work) return;
  for (int n = 0; n < kNationalityCount; ++n) {
    const int x = 120 + 80 * (n % 5), y = 280 + 50 * (n / 5);
    int frame = 5 * n + 1;
    if (n == m_nationCursor) {
      // The chosen flag blinks, drawn only on odd ticks. Those advance the frame by 2 modulo 5, so
      // all five still appear: flag 0 shows 5, 2, 4, 1, 3 on ticks 1, 3, 5, 7, 9.
      if (m_tick % 2 == 0) continue;
      frame = 5 * n + (m_tick + 101 * n + 63) % 5 + 1;
    }
    m_work->StretchBlt(x + 16, y + 6, 48, 36, m_flags->GetSurface(frame), 0, 0, 64, 48, plat::kBltKeySrc);
  }
}

void CSelectScreen::TrackFlagMouse() {
  if (MouseMoved()) {
    const int x = gMouseX, y = gMouseY;
    m_cursor = kCursorNormal;
    const bool inGrid = x >= 130 && x <= 501 && y >= 284 && y <= 413;
    const bool emptyCell = x >= 454 && y >= 384;
    if (inGrid && !emptyCell) {
      // Turns the position into a flag, and the remainders below reject the gaps between flags.
      // For (300, 340), column is 170 / 81 = 2 and row 54 / 50 = 1, so flag 7, with remainders 8
      // and 4 inside it.
      const int column = (x - 130) / 81, row = (y - 286) / 50;
      const int n = 5 * row + column;
      if ((x - 130) % 81 <= 48 && (y - 286) % 50 <= 30 && IsNationality(n)) {
        m_nationCursor = n;
        m_cursor = kCursorSelect;
      }
    }
  }
  if (m_nationCursor != gLastHoverNation) {
    gLastHoverNation = m_nationCursor;
    // Key moves set the normal cursor and have already made their sound in StepNationality, so
    // only the mouse is heard here.
    if (m_cursor == kCursorSelect) PlaySound(kSelectNavigationSound);
  }
}
