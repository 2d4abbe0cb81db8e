/*
 * Runs the main menu as a state machine that Tick steps on a 50 ms timer: each step presents the
 * picture composed in the step before, then composes the next one. Page changes go through
 * m_nextPage, which a later step builds, while m_result holds the value Tick returns after a
 * choice. Line pages draw their text into m_box, which is copied over the tiled background in
 * m_work; the practice picker draws into m_work directly. A choice first flashes for a few steps,
 * and only then does its page change or result take effect.
 */
#include "frontend/mainmenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "display/spriteset.h"
#include "frontend/menuart.h"
#include "frontend/menunet.h"
#include "frontend/soundslots.h"
#include "frontend/texts.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "platform/keys.h"
#include "platform/strings.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "screen/shellservices.h"
#include "screen/statehash.h"

// Nonzero while the mouse may set the highlight. A key move in MoveHighlight clears it, and
// RunLinePage sets it again once the pointer differs from the last noted position, so a resting
// pointer cannot pull the highlight back.
int gMenuMouseMoved = 1;
int gMenuKeyWait = 0;

namespace {

constexpr unsigned kStepMs = 50;
constexpr int kFlashSteps = 7;  // the flash ends once the counter exceeds this
constexpr int kLogoHeight = 257;
constexpr int kPickerX = 5, kPickerY = 10, kPickerWidth = 630, kPickerHeight = 242;
constexpr int kPanelX = 50, kPanelY = 270, kPanelWidth = 539, kPanelHeight = 200;
constexpr int kIconFrames = 16;

constexpr int kTextSlot = 64;
char gMenuTexts[kTextMenuCount][kTextSlot];
char gPickerTexts[kTextEventCount][kTextSlot];

CDDDib* Frame(const std::unique_ptr<CSpriteSet>& set, int n) { return set ? set->GetSurface(n) : nullptr; }
CDDPalette* FramePalette(const std::unique_ptr<CSpriteSet>& set, int n) { return set ? set->GetPalette(n) : nullptr; }

}  // namespace

// The strings are registered first because LoadStringA finds them by id. Each slot takes up to 63
// characters and the closing zero.
void LoadMenuTexts() {
  RegisterFrontEndStrings();
  for (int i = 0; i < kTextMenuCount; ++i)
    plat::LoadStringA(kTextMenuFirst + static_cast<std::uint32_t>(i), gMenuTexts[i], kTextSlot);
  for (int i = 0; i < kTextEventCount; ++i)
    plat::LoadStringA(kTextEventFirst + static_cast<std::uint32_t>(i), gPickerTexts[i], kTextSlot);
}

// Returns a pointer into the static tables, so callers need not free it, and a later LoadMenuTexts
// changes the text in place. An id outside both ranges gives an empty string.
const char* MenuText(std::uint32_t id) {
  if (id >= kTextMenuFirst && id < kTextMenuFirst + kTextMenuCount) return gMenuTexts[id - kTextMenuFirst];
  if (id >= kTextEventFirst && id < kTextEventFirst + kTextEventCount) return gPickerTexts[id - kTextEventFirst];
  return "";
}

CMainMenuScreen::CMainMenuScreen() : CScreen(0) {
  NetClose();
  NetNewSession();
  menunet::SetHost(0);
  m_choice = 0;
  for (PlayerRecord& r : gPlayers) {
    r.nationality = kSeatFree;
    r.human = 0;
  }
  // Only a request: the first step's RunLinePage builds the main page, by which time LoadMenuTexts
  // at the end of this constructor has filled the texts.
  m_nextPage = kMenuPageMain;

  FlipToGDI();
  if (gFrontDib) gFrontDib->Fill(0, 0, gFrontDib->GetWidth(), gFrontDib->GetHeight(), 0);
  if (gBackDib) gBackDib->Fill(0, 0, gBackDib->GetWidth(), gBackDib->GetHeight(), 0);
  if (gBlackPalette) FadePalette(gBlackPalette, 0, 1);

  m_work = std::make_unique<CDDDib>(640, 480, 0, 0, 0);
  gShell->SetRepaintSurface(m_work.get());
  m_tile = std::make_unique<CDDDib>((gExePath + "Menu\\tile.bmp").Text(), 0, 0);
  m_logo = std::make_unique<CDDDib>((gExePath + "Menu\\logomain.bmp").Text(), 0, 0);
  m_fontLarge = std::make_unique<CBitmapFont>((gExePath + "Menu\\font8.mbm").Text(), 32, 224, kSpriteLoadAll);
  m_fontNormal = std::make_unique<CBitmapFont>((gExePath + "Menu\\font8_2.mbm").Text(), 32, 224, kSpriteLoadAll);
  m_fontSmall = std::make_unique<CBitmapFont>((gExePath + "Menu\\font8s.mbm").Text(), 32, 224, kSpriteLoadAll);
  m_cursorSet = std::make_unique<CSpriteSet>((gExePath + "Menu\\cursor.mbm").Text(), kSpriteLoadAll);
  m_arrow = 1;
  m_hand = 2;
  m_pressed = 3;
  m_events = std::make_unique<CSpriteSet>((gExePath + "Menu\\Events.mbm").Text(), kSpriteLoadAll);
  m_icons = std::make_unique<CSpriteSet>((gExePath + "Menu\\icons.mbm").Text(), kSpriteLoadAll);
  m_box = std::make_unique<CDDDib>(kMenuBoxWidth, kMenuBoxHeight, 0, 0, 0);

  if (CDDPalette* palette = m_tile->GetPalette()) {
    // m_palette takes over one reference, while the tile keeps using its own palette; without the
    // extra reference both would let go of the same one.
    palette->AddRef();
    m_palette.reset(palette);
    // Tile, logo and fonts share one palette, so each gets its own band: the logo entries 10 to
    // 139, the highlight font 140 to 149 and the normal font 150 to 159.
    m_palette->CopyEntries(140, 10, 140, m_fontLarge->GetPalette(1));
    m_palette->CopyEntries(150, 10, 150, m_fontNormal->GetPalette(1));
    m_palette->CopyEntries(10, 130, 10, m_logo->GetPalette());
    ApplySystemColours(m_palette.get());
  }
  if (CDDPalette* picker = FramePalette(m_events, 1)) picker->CopyEntries(140, 10, 140, m_fontSmall->GetPalette(1));

  m_box->Fill(0, 0, kMenuBoxWidth, kMenuBoxHeight, 1);
  // Has to follow the copies above, since the cursor's colours are matched against the finished
  // palette. EnterPicker and LeavePicker repeat this whenever the palette on show changes.
  m_cursorSet->RemapToPalette(m_palette.get(), 0, 256, 1, 0);
  m_cursor = m_arrow;

  m_tileFill = std::make_unique<CTileFill>(m_work.get(), ClipRect{0, 0, 640, 480}, m_tile.get(), 0);
  m_pickerFill = std::make_unique<CTileFill>(m_work.get(), ClipRect{0, 0, 640, 480}, Frame(m_events, 4), 0);
  m_pickerTextFill = std::make_unique<CTileFill>(m_work.get(), ClipRect{85, 298, 470, 142}, Frame(m_events, 5), 0);
  if (gTimers) gTimers->Restart(m_timer.Index());
  // Without a window (headless) the front surface keeps no clipper.
  if (const plat::HWND window = gShell->MainWindow()) m_clipper.reset(CreateWindowClipper(window));
  if (gFrontDib && m_clipper) gFrontDib->SetClipper(m_clipper.get());

  ClearLines();
  // The first picture is composed and presented before the fade in, so the fade reveals the logo
  // and background, still without menu lines.
  m_tileFill->Draw(0, 0);
  m_work->BltKeyed(0, 0, 640, kLogoHeight, m_logo.get(), 0, 0);
  PresentWork();

  // Music that is already playing is left alone rather than loaded and started again.
  if (gSoundSystem && !gSoundSystem->IsPlaying(gMenuMusicSlot)) {
    gSoundSystem->LoadWave(gMenuMusicSlot, gExePath + "sounds\\menu\\MAIN1.wav", 0, 1, 0);
    PlayMenuMusic();
  }
  FadePalette(m_palette.get(), 16, 1);
  LoadMenuTexts();
}

CMainMenuScreen::~CMainMenuScreen() {
  // The fade needs the palette now on show. A result from the picker leaves m_page on the picker,
  // whose colours come from the event art and not from m_palette.
  FadePalette(m_page == kMenuPagePicker ? FramePalette(m_events, 1) : m_palette.get(), 16, 0);
  // The shell and the front surface were given pointers to objects this screen owns, so both are
  // detached before the members are destroyed.
  gShell->SetRepaintSurface(nullptr);
  if (gFrontDib) gFrontDib->SetClipper(nullptr);
  Destroy();
}

void CMainMenuScreen::OnDeactivate() { StopMenuMusic(); }

void CMainMenuScreen::OnActivate() { PlayMenuMusic(); }

// Covers the values that decide which page is up and what is chosen. The scroll offsets and
// m_frame stay out; here they only drive drawing.
void CMainMenuScreen::HashState(CStateHash& hash) const {
  hash.AddInt(m_page);
  hash.AddInt(m_line);
  hash.AddInt(m_choice);
  hash.AddInt(m_nextPage);
  hash.AddInt(m_flashing);
  hash.AddInt(m_counter);
}

// Returns 0 while the menu goes on, also when no step is due, and otherwise the result of the
// finished choice.
int CMainMenuScreen::Tick() {
  if (!StepDue(m_timer.Index(), kStepMs)) return 0;
  PollMenuControls();
  if (gSoundSystem) gSoundSystem->UpdateStreams();
  RaiseMenuMusic();

  ++m_frame;
  // The cursor goes on top of the picture just before it is presented. The page code called below
  // repaints the whole background, which also wipes the cursor from m_work.
  if (m_cursorSet) m_cursorSet->Draw(m_cursor, m_work.get(), gMouseX, gMouseY);
  PresentWork();

  if (m_tile) {
    // With a tile 64 pixels wide, the offset goes from 64 to 65 and is brought back to 1, so it
    // never grows past the tile.
    if (++m_scrollX > m_tile->GetWidth()) m_scrollX -= m_tile->GetWidth();
    if (++m_scrollY > m_tile->GetHeight()) m_scrollY -= m_tile->GetHeight();
  }
  return m_page == kMenuPagePicker ? RunPicker() : RunLinePage();
}

int CMainMenuScreen::RunLinePage() {
  if (gMouseX != m_lastMouseX || gMouseY != m_lastMouseY) gMenuMouseMoved = 1;
  ComposeBackground();

  // The old page stays up during the flash because m_nextPage is not looked at until it ends. The
  // line is plain on even counts and highlighted on odd ones. The counter runs from 0 to 7, eight
  // steps or about 400 ms, and then m_result goes out; a mere page change leaves it 0, so the menu
  // carries on.
  if (m_flashing) {
    DrawItem(m_line, m_counter & 1);
    CopyBoxToWork();
    if (++m_counter > kFlashSteps) {
      m_flashing = 0;
      return m_result;
    }
    return 0;
  }

  if (m_cursor == m_pressed) m_cursor = m_arrow;
  // The sessions page asks for itself again after about three seconds, 61 steps from a zero count,
  // so its list is rebuilt. The short-circuit order keeps m_counter still on other pages and while
  // a page is already requested.
  if (m_page == kMenuPageSessions && m_nextPage == 0 && ++m_counter > 60) {
    m_nextPage = kMenuPageSessions;
    m_counter = 0;
  }

  // Choices wait until a requested page has been built, since m_line still refers to the old one.
  // The keys page is left out because RunKeysPage handles its own input.
  if (m_nextPage == 0 && m_page != kMenuPageKeys) {
    const bool keyChose = MenuAction1(0) || MenuStart(0) || MenuEnter(0);
    const bool mouseChose = MouseChoseLine();
    if (keyChose || mouseChose) {
      if (mouseChose) m_cursor = m_pressed;
      PlayOnce(gSelectSlot);
      // Unkeyed for one step: the box shows as a pressed panel.
      if (m_work && m_box) m_work->Blt(kMenuBoxX, kMenuBoxY, kMenuBoxWidth, kMenuBoxHeight, m_box.get(), 0, 0);
      ResetMenuControls();
      FlushAllInput(0);
      m_flashing = 1;
      m_counter = 0;
      // Decides the outcome now, but only stores it in m_nextPage or m_result; the flash that
      // starts with the next step delays both.
      ChooseLine();
      return 0;
    }
  }

  if (m_nextPage != 0)
    BuildPage(m_nextPage);
  else if (m_page == kMenuPageKeys)
    RunKeysPage();
  else
    MoveHighlight();
  CopyBoxToWork();
  return 0;
}

// The hand cursor shows only over a usable line or picker cell, so a click anywhere else chooses
// nothing.
int CMainMenuScreen::MouseChoseLine() const { return IsKeyDown(plat::VK_LBUTTON) && m_cursor == m_hand; }

// Sets either a page to build or a result to return. Result 1 serves both the solo championship
// and practice; m_choice tells them apart, being 0 for the championship and 1 to 10 for a practice
// event.
void CMainMenuScreen::ChooseLine() {
  switch (m_page) {
    case kMenuPageMain:
      menunet::SetHost(1);
      switch (m_line) {
        case 1:
          m_choice = 0;
          m_nextPage = kMenuPageChampionship;
          break;
        case 2: m_nextPage = kMenuPagePicker; break;
        case 3: m_nextPage = kMenuPageControls; break;
        case 4: m_result = 2; break;
        case 5: m_result = -1; break;
        default: break;
      }
      break;
    case kMenuPageChampionship:
      switch (m_line) {
        case 1:
          gPlayMode = kPlayAlone;
          m_result = 1;
          break;
        case 2: m_nextPage = kMenuPageConnections; break;
        case 3: m_nextPage = kMenuPageMain; break;
        default: break;
      }
      break;
    case kMenuPageConnections: ChooseOnConnectionsPage(); break;
    case kMenuPageCreateOrConnect: ChooseOnCreateOrConnectPage(); break;
    case kMenuPageSessions: ChooseOnSessionsPage(); break;
    case kMenuPageControls: ChooseOnControlsPage(); break;
    case kMenuPageKeySet: ChooseOnKeySetPage(); break;
    default: break;
  }
}

void CMainMenuScreen::ClearLines() {
  for (int i = 0; i < kMenuLines; ++i) {
    m_lines[i] = MenuLine{};
    DrawItem(i, 0);
  }
}

// Replaces the whole line, so a value or setting from an earlier page cannot linger. A null label
// becomes empty, which MoveHighlight treats as unusable, and an overlong one is cut to fit. Lines
// out of range are ignored.
void CMainMenuScreen::SetLine(int line, const char* label, int selectable, int large, int align, int margin) {
  if (line < 0 || line >= kMenuLines) return;
  MenuLine& l = m_lines[line];
  l = MenuLine{};
  std::snprintf(l.label, sizeof l.label, "%s", label ? label : "");
  l.selectable = selectable;
  l.large = large;
  l.labelAlign = align;
  l.valueAlign = align;
  l.left = margin;
  l.right = margin;
  DrawItem(line, 0);
}

// Completes a page: clearing m_nextPage is what lets RunLinePage accept choices again. Call it
// after the lines are set, because it redraws the given one highlighted.
void CMainMenuScreen::HighlightFirst(int page, int line) {
  m_page = page;
  m_nextPage = 0;
  m_line = line;
  DrawItem(m_line, 1);
}

void CMainMenuScreen::BuildPage(int page) {
  switch (page) {
    // These three return before ClearLines: the picker does not use the menu lines, and the two
    // rebuild requests would lose the rest of the page they belong to.
    case kMenuPagePicker: EnterPicker(); return;
    case kMenuRebuildPlayer1: RebuildControlsLine(1); return;
    case kMenuRebuildPlayer2: RebuildControlsLine(2); return;
    default: break;
  }
  ClearLines();
  switch (page) {
    case kMenuPageMain: {
      const std::uint32_t texts[] = {kTextChampionship, kTextPractice, kTextOptions, kTextCredits, kTextQuit};
      for (int i = 0; i < 5; ++i) SetLine(i + 1, MenuText(texts[i]), 1, 1, kAlignCentre, 0);
      HighlightFirst(page, 1);
      break;
    }
    case kMenuPageChampionship: {
      const std::uint32_t texts[] = {kTextSoloGame, kTextMultiplayerGame, kTextPreviousMenu};
      for (int i = 0; i < 3; ++i) SetLine(i + 1, MenuText(texts[i]), 1, 1, kAlignCentre, 0);
      HighlightFirst(page, 1);
      break;
    }
    case kMenuPageConnections: BuildConnectionsPage(); break;
    case kMenuPageCreateOrConnect: BuildCreateOrConnectPage(); break;
    case kMenuPageSessions: BuildSessionsPage(); break;
    case kMenuPageControls: BuildControlsPage(); break;
    case kMenuPageKeys: BuildKeysPage(); break;
    case kMenuPageKeySet: BuildKeySetPage(); break;
    default:
      // Nothing to build: leave the request so it is not taken for a choice.
      m_nextPage = 0;
      m_page = page;
      break;
  }
}

void CMainMenuScreen::MoveHighlight() {
  int line = m_line;
  auto usable = [this](int i) { return m_lines[i].label[0] != 0 && m_lines[i].selectable; };
  auto keyboardMove = [&](int direction) {
    for (int k = 1; k <= kMenuLines; ++k) {
      const int i = ((m_line + direction * k) % kMenuLines + kMenuLines) % kMenuLines;
      if (usable(i)) {
        line = i;
        break;
      }
    }
    gMenuMouseMoved = 0;
    m_cursor = m_arrow;
    ResetMenuControls();
  };
  if (MenuDown(0))
    keyboardMove(1);
  else if (MenuUp(0))
    keyboardMove(-1);

  // A key move has just cleared this flag, so in one step the keys win over the mouse.
  if (gMenuMouseMoved) {
    m_lastMouseX = gMouseX;
    m_lastMouseY = gMouseY;
    m_cursor = m_arrow;
    if (gMouseX > kMenuBoxX && gMouseX < kMenuBoxX + kMenuBoxWidth && gMouseY > kMenuBoxY &&
        gMouseY < kMenuBoxY + kMenuBoxHeight) {
      const int i = (gMouseY - kMenuBoxY) / kMenuLineHeight;
      if (usable(i)) {
        line = i;
        m_cursor = m_hand;
      }
    }
  }
  if (line != m_line) ChangeLine(line);
}

void CMainMenuScreen::ChangeLine(int line) {
  PlayOnce(gNaviSlot);
  // The old line is redrawn plain while m_line still names it; only then does m_line move on.
  DrawItem(m_line, 0);
  DrawItem(line, 1);
  m_line = line;
  ResetMenuControls();
}

void CMainMenuScreen::ComposeBackground() {
  if (m_tileFill) m_tileFill->Draw(m_scrollX, m_scrollY);
  if (m_work && m_logo) m_work->BltKeyed(0, 0, 640, kLogoHeight, m_logo.get(), 0, 0);
}

void CMainMenuScreen::CopyBoxToWork() {
  if (m_work && m_box) m_work->BltKeyed(kMenuBoxX, kMenuBoxY, kMenuBoxWidth, kMenuBoxHeight, m_box.get(), 0, 0);
}

void CMainMenuScreen::PresentWork() {
  if (gFrontDib && m_work) gFrontDib->Blt(0, 0, 640, 480, m_work.get(), 0, 0);
}

// Draws one line into m_box, not to the screen; CopyBoxToWork makes it visible. The highlight is a
// change of font, while the line's large flag only sets the scale, so a small line stays small
// when highlighted.
void CMainMenuScreen::DrawItem(int line, int highlighted) {
  if (line < 0 || line >= kMenuLines || !m_box) return;
  CBitmapFont* font = highlighted ? m_fontLarge.get() : m_fontNormal.get();
  // Line 7 lies below the box: it has nothing to clear.
  const int top = kMenuLineHeight * line;
  if (top < kMenuBoxHeight) m_box->Fill(0, top, kMenuBoxWidth, std::min(kMenuLineHeight, kMenuBoxHeight - top), 1);
  const MenuLine& l = m_lines[line];
  if (l.label[0] == 0 || !font) return;
  const double scale = l.large ? 1.0 : 0.7;
  font->SetScale(scale, scale);
  // Gives the anchor that the font's alignment works from: left edge, right edge or middle. With
  // no margins the middle is half the box width; a left margin of 40 alone moves it 20 to the
  // right.
  auto xFor = [&l](int align, int fallback) {
    switch (align) {
      case 0: return l.left;
      case kAlignRight: return kMenuBoxWidth - l.right;
      case kAlignCentre: return l.left + (kMenuBoxWidth - l.right - l.left) / 2;
      default: return fallback;
    }
  };
  const int h = font->GetCharHeight('0');
  auto draw = [&](const char* text, int x) {
    // Text 530 pixels or wider is wrapped, starting near the top of the box whatever its line
    // number, so such a text needs the page to itself. Shorter text is centred vertically in its
    // own line.
    if (font->GetTextWidth(text) >= 530)
      font->DrawTextWrapped(m_box.get(), x, 16 - h, kMenuBoxWidth, kMenuBoxHeight, text, 10);
    else
      font->DrawText(m_box.get(), x, kMenuLineHeight * line + (kMenuLineHeight - h) / 2, text);
  };
  font->SetAlign(l.labelAlign);
  const int x = xFor(l.labelAlign, l.left);
  draw(l.label, x);
  if (l.value[0]) {
    font->SetAlign(l.valueAlign);
    draw(l.value, xFor(l.valueAlign, x));
  }
}

// The practice picker.

int CMainMenuScreen::PickerCellWidth() {
  CDDDib* cells = Frame(m_events, 2);
  return cells && cells->GetWidth() >= 5 ? cells->GetWidth() / 5 : 1;
}

int CMainMenuScreen::PickerCellHeight() {
  CDDDib* cells = Frame(m_events, 2);
  return cells && cells->GetHeight() >= 2 ? cells->GetHeight() / 2 : 1;
}

void CMainMenuScreen::EnterPicker() {
  m_page = kMenuPagePicker;
  m_nextPage = 0;
  m_choice = 1;
  CDDPalette* picker = FramePalette(m_events, 1);
  if (picker) m_cursorSet->RemapToPalette(picker, 0, 256, 1, 0);
  // The picker has its own palette, so the old picture is faded out, the new one is presented
  // while dark, and only then is the picker's palette faded in. Swapping these steps would show
  // one picture in the other's colours.
  FadePalette(m_palette.get(), 16, 0);
  if (m_pickerFill) m_pickerFill->Draw(m_scrollX, m_scrollY);
  if (m_pickerTextFill) m_pickerTextFill->Draw(m_scrollX, m_scrollY);
  DrawPickerBase();
  PresentWork();
  FadePalette(picker, 16, 1);
}

void CMainMenuScreen::LeavePicker() {
  m_nextPage = kMenuPageMain;
  // Leaving the picker page makes Tick go back to RunLinePage, which builds the requested main
  // page on the next step.
  m_page = 0;
  m_cursorSet->RemapToPalette(m_palette.get(), 0, 256, 1, 0);
  FadePalette(FramePalette(m_events, 1), 16, 0);
  ComposeBackground();
  PresentWork();
  FadePalette(m_palette.get(), 16, 1);
}

void CMainMenuScreen::DrawPickerBase() {
  if (!m_work) return;
  m_work->Blt(kPickerX, kPickerY, kPickerWidth, kPickerHeight, Frame(m_events, 1), 0, 0);
  m_work->BltKeyed(kPanelX, kPanelY, kPanelWidth, kPanelHeight, Frame(m_events, 3), 0, 0);
}

void CMainMenuScreen::DrawPickerIcons(int chosen) {
  if (!m_icons) return;
  const int w = PickerCellWidth(), h = PickerCellHeight();
  for (int e = 1; e <= 10; ++e) {
    const int column = (e - 1) % 5, row = (e - 1) / 5;
    // Each event owns 16 consecutive frames. Event 3 has 33 to 48: when chosen it cycles through
    // them with m_frame, otherwise it rests on the last, 48.
    const int frame = e == chosen ? kIconFrames * (e - 1) + 1 + m_frame % kIconFrames : kIconFrames * e;
    m_icons->Draw(frame, m_work.get(), 16 + column * w, 21 + row * h);
  }
}

void CMainMenuScreen::DrawPickerTexts(int event) {
  if (!m_fontSmall || event < 1 || event > 10) return;
  m_fontSmall->SetScale(1.0, 1.0);
  m_fontSmall->SetAlign(kAlignCentre);
  m_fontSmall->DrawText(m_work.get(), 320, 318, MenuText(EventTextId(event, 0)));
  // The three detail lines follow the title at heights 358, 378 and 398.
  for (int i = 1; i <= 3; ++i) m_fontSmall->DrawText(m_work.get(), 320, 338 + 20 * i, MenuText(EventTextId(event, i)));
}

void CMainMenuScreen::DrawEventPicker(int event, int highlighted) {
  if (event < 1 || event > 10 || !m_work) return;
  DrawPickerBase();
  const int w = PickerCellWidth(), h = PickerCellHeight();
  // Events count from 1 along the rows: event 7 is column 1, row 1. The same cell offset serves as
  // the source position, without the picker's own margin, because the art starts at 0.
  const int column = (event - 1) % 5, row = (event - 1) / 5;
  const int x = kPickerX + column * w, y = kPickerY + row * h;
  if (highlighted) {
    m_work->BltKeyed(x, y, w, h, Frame(m_events, 2), column * w, row * h);
    m_work->Blt(x, y, w, h, Frame(m_events, 2), column * w, row * h);
  } else {
    m_work->Blt(x, y, w, h, Frame(m_events, 1), column * w, row * h);
  }
  DrawPickerIcons(event);
  DrawPickerTexts(event);
}

// Redraws the whole picker every step, since the moving background covers it. Returns 1 once the
// flash of a chosen event has ended, otherwise 0.
int CMainMenuScreen::RunPicker() {
  if (m_pickerFill) m_pickerFill->Draw(m_scrollX, m_scrollY);
  if (m_pickerTextFill) m_pickerTextFill->Draw(m_scrollX, m_scrollY);

  if (MenuAction2(0) || MenuEscape(0)) {
    LeavePicker();
    return 0;
  }
  if (m_flashing) {
    // Blinks the chosen cell in the same rhythm as a menu line, but the result is fixed: the
    // picker offers nothing except starting the event in m_choice.
    DrawEventPicker(m_choice, m_counter & 1);
    if (++m_counter > kFlashSteps) {
      m_flashing = 0;
      m_counter = 0;
      m_result = 1;
      return 1;
    }
    return 0;
  }
  const bool keyChose = MenuAction1(0) || MenuStart(0) || MenuEnter(0);
  const bool mouseChose = MouseChoseLine();
  if (keyChose || mouseChose) {
    PlayOnce(gSelectSlot);
    if (mouseChose) m_cursor = m_pressed;
    DrawEventPicker(m_choice, 0);
    m_flashing = 1;
    m_counter = 0;
    gPlayMode = kPlayAlone;
    ResetMenuControls();
    return 0;
  }

  int event = m_choice;
  auto moved = [this] {
    ResetMenuControls();
    m_cursor = m_arrow;
  };
  if (MenuUp(0)) {
    // With only two rows, up and down do the same: event 3 goes to 8 and event 8 to 3.
    event = event <= 5 ? event + 5 : event - 5;
    moved();
  }
  if (MenuDown(0)) {
    event = event <= 5 ? event + 5 : event - 5;
    moved();
  }
  if (MenuRight(0)) {
    event = event == 10 ? 1 : event + 1;
    moved();
  }
  if (MenuLeft(0)) {
    event = event == 1 ? 10 : event - 1;
    moved();
  }
  // The pointer is looked at only after it has moved, so one resting on a cell does not undo a
  // choice made with the keys.
  if (gMouseX != m_lastMouseX || gMouseY != m_lastMouseY) {
    m_lastMouseX = gMouseX;
    m_lastMouseY = gMouseY;
    m_cursor = m_arrow;
    const int w = PickerCellWidth(), h = PickerCellHeight();
    // Checked before dividing, because a position slightly left of or above the picker would round
    // to column or row 0 and count as a hit.
    if (gMouseX >= kPickerX && gMouseY >= kPickerY) {
      const int column = (gMouseX - kPickerX) / w, row = (gMouseY - kPickerY) / h;
      if (column <= 4 && row <= 1) {
        // Column 2 of row 1 gives event 8. Positions past the fifth column or second row leave the
        // choice as it was.
        event = row * 5 + column + 1;
        m_cursor = m_hand;
      }
    }
  }
  // Comparing at the end gives one sound per change, however many keys or mouse moves contributed,
  // and none when the pointer stays within a cell.
  if (event != m_choice) {
    PlayOnce(gNaviSlot);
    m_choice = event;
  }

  DrawPickerBase();
  const int w = PickerCellWidth(), h = PickerCellHeight();
  const int column = (m_choice - 1) % 5, row = (m_choice - 1) / 5;
  m_work->Blt(kPickerX + column * w, kPickerY + row * h, w, h, Frame(m_events, 2), column * w, row * h);
  DrawPickerIcons(m_choice);
  DrawPickerTexts(m_choice);
  return 0;
}
