/*
 * Runs the menu one frame per call of Run, which puts back the saved picture, follows the mouse,
 * draws the page or the flashing entry, lets RunPageAction act on the input, then moves the
 * selection and clears the input. A choice switches m_page at once, while the flash goes on
 * drawing the page left behind from s_chosenPage and s_chosenItem, so input and picture can belong
 * to different pages. Open has to come before the first Run, because it saves the picture that Run
 * restores. Page contents come from a constant table, and the actions rely on the order of its
 * entries.
 */
#include "screen/pausemenu.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "display/bitmapfont.h"
#include "display/colour.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/mixervolume.h"
#include "media/soundsystem.h"
#include "platform/files.h"
#include "platform/font.h"
#include "screen/gamestate.h"
#include "screen/helptext.h"
#include "screen/settings.h"
#include "screen/sharedart.h"

// Static, so all menus share one flash and one pending result. StartFlash writes the chosen entry,
// and Run hands out the result.
int CPauseMenu::s_chosenPage = 0;
int CPauseMenu::s_chosenItem = 0;
int CPauseMenu::s_pendingResult = 0;

namespace {

constexpr int kLabelX = 160;
constexpr int kOptionX = 360;
constexpr int kAreaHeight = 20;
constexpr int kBoxX = 125, kBoxY = 22;
constexpr int kSliderX = 300, kSliderY = 70, kSliderLength = 150;
constexpr int kFlashFrames = 8;
constexpr int kVolumeStep = 1000;
constexpr int kTextSurfaceWidth = 390, kTextSurfaceHeight = 285;
// Where the help text lands on the back surface: the box corner (125, 22) plus the text corner
// (35, 35) gives (160, 57), and 320 by 200 is the size of m_helpRect at its defaults. Moving the
// box or those defaults means moving this window too.
constexpr ClipRect kHelpWindow{160, 57, 320, 200};
constexpr int kHelpTop = 35;
constexpr int kHelpScroll = 20;

// Dialog picture frames.
constexpr int kBoxFrame = 1;
constexpr int kSliderFrame = 2;
constexpr int kTileFrame = 4;

enum : int { kCursorNormal = 1, kCursorOver = 2, kCursorClicked = 3 };

// An empty option0 makes an entry without a value. An areaWidth of 0 can never hold the mouse,
// since the test is strict on both edges; Volume has it because BuildPages gives that entry the
// slider's area.
struct ItemSpec {
  const char* label;
  int y;
  int areaWidth;
  const char* option0 = "";
  const char* option1 = "";
};

// The rows of kPageSpecs follow the kPage numbers, and RunPageAction tells entries apart by index,
// so moving or inserting an entry means changing the code there as well. Only LeavePage uses
// parent; the help pages name their targets themselves.
struct PageSpec {
  int parent;
  std::initializer_list<ItemSpec> items;
};

// The video page shows its settings' "off" first: each value is the
// setting's own number, 0 for off.
// clang-format off
const PageSpec kPageSpecs[kPauseMenuPages] = {
    {0,
     {{"Sound", 60, 65},
      {"Video", 90, 65},
      {"Help", 120, 52},
      {"Event Option", 150, 143},
      {"Quit To Main Menu", 180, 247},
      {"Return To Game", 210, 182}}},
    {0, {{"Volume", 60, 0}, {"Previous Menu", 300, 156}}},
    {0,
     {{"HiColor", 60, 72, "Off", "On"},
      {"Size", 90, 48, "Normal", "Full"},
      {"Interlaced", 120, 120, "No", "Yes"},
      {"Previous menu", 300, 156}}},
    {0,
     {{"General Help", 60, 156},
      {"Computer Throw", 90, 182},
      {"Crazy Climbing", 120, 182},
      {"Duriv Udo", 150, 117},
      {"Zodi Vivida Ruru", 180, 208},
      {"Ruduride Vuzeva", 210, 195},
      {"Continue...", 300, 143}}},
    {0, {{"Maze", 60, 52}, {"Rizeva Rorer", 90, 156}, {"Previous Menu", 300, 169}}},
    {4, {{"Floor", 60, 65, "On", "Off"}, {"Previous Menu", 300, 169}}},
    {4, {{"Details", 60, 91, "Low", "High"}, {"Viewport", 90, 104, "Small", "Big"}, {"Previous Menu", 300, 169}}},
    {3, {{"Previous Menu", 300, 169}}},
    {0,
     {{"Figure Skating", 60, 182},
      {"3D Maze", 90, 91},
      {"Zuzezuda Duvedarove", 120, 247},
      {"Rodudir Avovo", 150, 169},
      {"Rizeva Rorer", 180, 156},
      {"Previous Menu", 300, 169}}},
    {8, {{"Previous Menu", 300, 169}}},
};
// clang-format on

// The settings of the options pages, in the order of their entries.
int* const kVideoSettings[] = {&gHighColorVideo, &gFullScreenVideo, &gInterlacedVideo};
// Floor lists "On" first, so here a value of 0 is shown as on and 1 as off, the reverse of the
// video page.
int* const kMazeSettings[] = {&gMazeFloor};
int* const kRollerDerbySettings[] = {&gHighDetail, &gBigViewport};

}  // namespace

// Without a palette the art is not remapped, and the two colours are looked up in a zeroed table.
CPauseMenu::CPauseMenu(CDDPalette* palette) {
  const CStr dialogPath = gExePath + "Menu\\dialog.mbm";
  const CStr cursorPath = gExePath + "Menu\\cursor.mbm";
  const CStr selectedPath = gExePath + "Menu\\font8s.mbm";
  const CStr plainPath = gExePath + "Menu\\font8s_2.mbm";
  m_dialog = std::make_unique<CSpriteSet>(dialogPath.Text(), kSpriteLoadData);
  m_cursor = std::make_unique<CSpriteSet>(cursorPath.Text(), kSpriteLoadData);
  m_fontSelected = std::make_unique<CBitmapFont>(selectedPath.Text(), 32, 224, kSpriteLoadAll);
  m_fontPlain = std::make_unique<CBitmapFont>(plainPath.Text(), 32, 224, kSpriteLoadAll);
  m_fontSelected->SetAlign(0);
  m_fontPlain->SetAlign(0);
  PaletteEntryTable entries{};
  if (palette) {
    m_dialog->RemapToPalette(palette, 0, 255, 1, 0);
    m_fontSelected->RemapToPalette(palette, 0, 255, 1, 0);
    m_fontPlain->RemapToPalette(palette, 0, 255, 1, 0);
    m_cursor->RemapToPalette(palette, 0, 256, 1, 0);
    palette->GetEntries(0, 256, entries.data());
  }
  m_green = NearestPaletteColour(AsPaletteBytes(entries), 0x00FF00);
  m_textInk = NearestPaletteColour(AsPaletteBytes(entries), 0xB4A000);
  // Starting from the present pointer position means a resting pointer does not count as movement
  // in Run, so it cannot take the selection from the first entry.
  m_lastMouseX = gMouseX;
  m_lastMouseY = gMouseY;
  m_maxVolume = gSoundMixer ? gSoundMixer->GetMaxVolume() : 0;
  // Both surfaces share the back surface's format. The size falls back to 640 by 480 when there is
  // no usable back surface yet.
  const int backWidth = gBackDib && gBackDib->GetWidth() > 0 ? gBackDib->GetWidth() : 640;
  const int backHeight = gBackDib && gBackDib->GetHeight() > 0 ? gBackDib->GetHeight() : 480;
  const int format = gBackDib ? gBackDib->GetFormatCode() : 0;
  m_savedBackground = std::make_unique<CDDDib>(backWidth, backHeight, format, 0, 0);
  m_textSurface = std::make_unique<CDDDib>(kTextSurfaceWidth, kTextSurfaceHeight, format, 0, 0);
  m_clipper.reset(CreateRectClipper(kHelpWindow));
  plat::FontRequest request;
  request.height = 20;
  request.width = 8;
  request.weight = 400;
  request.pitchAndFamily = plat::kFamilyRoman;
  m_helpFont = plat::Font::Create(request);
  BuildPages();
  LoadSettingValues();
  m_helpPaths[0] = gExePath + "menu\\txt\\genHelp.txt";
  // Index 0 is the general help and 1 to 10 are the numbered files, the order in which the two
  // help lists count their entries.
  for (int n = 1; n < kHelpFiles; ++n) m_helpPaths[n] = gExePath + "menu\\txt\\help" + CStr::FromInt(n) + ".txt";
}

// Defined here because plat::Font is only declared in the header, and unique_ptr needs the
// complete type to delete it.
CPauseMenu::~CPauseMenu() = default;

void CPauseMenu::BuildPages() {
  for (int p = 0; p < kPauseMenuPages; ++p) {
    Page& page = m_pages[p];
    page.parent = kPageSpecs[p].parent;
    page.count = 0;
    for (const ItemSpec& spec : kPageSpecs[p].items) {
      Item& item = page.items[page.count++];
      item.label = spec.label;
      item.x = kLabelX;
      item.y = spec.y;
      item.option0 = spec.option0;
      item.option1 = spec.option1;
      item.optionX = kOptionX;
      item.optionY = spec.y;
      item.area = MouseArea{kLabelX, spec.y, spec.areaWidth, kAreaHeight};
    }
  }
  // The mouse test is strict, so this area accepts x from 301 to 451, which is exactly the 0 to
  // 150 pixels of the slider's bar.
  m_pages[kPageSound].items[0].area = MouseArea{kSliderX, kSliderY, kSliderLength + 2, 12};
}

void CPauseMenu::LoadSettingValues() {
  Item* video = m_pages[kPageVideo].items;
  video[0].value = gHighColorVideo;
  video[1].value = gFullScreenVideo;
  video[2].value = gInterlacedVideo;
  m_pages[kPageMaze].items[0].value = gMazeFloor;
  m_pages[kPageRollerDerby].items[0].value = gHighDetail;
}

// The page and selection are left alone here; Run resets them when it returns a closing result.
void CPauseMenu::Open(int isEvent) {
  m_holdsGame = isEvent == 0 ? 1 : 0;
  // A result still pending belongs to an overlay whose screen ended during
  // its flash (a network event goes on under it); it must not close this one.
  s_pendingResult = 0;
  m_flashing = 0;
  m_flashCounter = 0;
  // Over a network event the game keeps drawing, so a saved picture would only go stale; Run does
  // not restore one in that case.
  if (isEvent && gPlayMode == kPlayNetwork) return;
  if (m_savedBackground && gBackDib)
    m_savedBackground->Blt(0, 0, gBackDib->GetWidth(), gBackDib->GetHeight(), gBackDib, 0, 0);
}

int CPauseMenu::ItemUnderMouse() const {
  const Page& page = m_pages[m_page];
  for (int i = 0; i < page.count; ++i)
    if (page.items[i].area.Holds(m_lastMouseX, m_lastMouseY)) return i;
  return -1;
}

// A click counts only while the cursor shows it is over an entry, so clicking beside the entries
// does nothing. The menu keys act on the selected entry wherever the pointer is.
bool CPauseMenu::Activated(bool* byMouse) const {
  *byMouse = false;
  if (MenuAction1(0) || MenuStart(0) || MenuEnter(0)) return true;
  if (IsKeyDown(1) && m_cursorFrame == kCursorOver) {
    *byMouse = true;
    return true;
  }
  return false;
}

// Call this before GoToPage or LeavePage: it records the current page and entry for the flash, and
// after a page change it would record the wrong ones.
void CPauseMenu::StartFlash(bool byMouse) {
  if (byMouse) m_cursorFrame = kCursorClicked;
  PlayOnce(gSelectSlot);
  s_chosenPage = m_page;
  s_chosenItem = m_item;
  m_flashing = 1;
  m_flashCounter = 0;
}

// Clearing m_pageEntered makes an options page read its settings again on its next run.
void CPauseMenu::GoToPage(int page, int item) {
  m_page = page;
  m_item = item;
  m_pageEntered = 0;
}

// Selects the entry that led here, which for children of the main page is the page number less
// one: Video, page 2, returns to entry 1. Maze, page 5, gives 4, beyond the three entries of its
// parent, so it falls back to 0.
void CPauseMenu::LeavePage() {
  const int parent = m_pages[m_page].parent;
  int item = m_page - 1;
  if (item >= m_pages[parent].count) item = 0;
  GoToPage(parent, item);
}

// Sets channels 1 and 0 alike. The sound comes after the change, so it is heard at the new volume.
void CPauseMenu::SetVolume(unsigned volume) {
  m_volume = std::min(volume, m_maxVolume);
  if (gSoundMixer) {
    gSoundMixer->SetVolume(1, m_volume);
    gSoundMixer->SetVolume(0, m_volume);
  }
  PlayOnce(gSelectSlot);
}

void CPauseMenu::DrawSlider(int colour) {
  if (!gBackDib) return;
  if (m_dialog) m_dialog->Draw(kSliderFrame, gBackDib, kSliderX, kSliderY);
  // The product is taken in 64 bits so that a large mixer range cannot overflow. Half the maximum
  // gives 75 of the 150 pixels; a maximum of 0, as without a mixer, gives an empty bar instead of
  // a division by zero.
  const int width =
      m_maxVolume ? static_cast<int>(static_cast<std::uint64_t>(m_volume) * kSliderLength / m_maxVolume) : 0;
  if (width > 0) gBackDib->Fill(kSliderX + 1, kSliderY + 1, width, 10, static_cast<std::uint32_t>(colour));
}

bool CPauseMenu::HoldsGame() const { return m_holdsGame || gPlayMode != kPlayNetwork; }

int CPauseMenu::Run() {
  const bool holding = HoldsGame();
  if (holding && m_savedBackground && gBackDib)
    gBackDib->Blt(0, 0, m_savedBackground->GetWidth(), m_savedBackground->GetHeight(), m_savedBackground.get(), 0, 0);
  if (!m_soundPlayed) {
    PlayOnce(gSelectSlot);
    m_soundPlayed = 1;
  }
  if (gMouseX != m_lastMouseX || gMouseY != m_lastMouseY) {
    m_mouseMoved = 1;
    m_lastMouseX = gMouseX;
    m_lastMouseY = gMouseY;
  }
  // Once set, the flag stays until Up or Down is used. The pointer then stops steering the
  // selection until it moves again, so it cannot undo a move made with the keys.
  if (m_mouseMoved) {
    const int over = ItemUnderMouse();
    if (over >= 0 && over != m_item) {
      PlayOnce(gNaviSlot);
      m_item = over;
    }
    if (!m_flashing) m_cursorFrame = over >= 0 ? kCursorOver : kCursorNormal;
  }

  int result = 0;
  if (m_flashing) {
    // The counter runs from 0 to 7 and the entry is lit on odd values, so it blinks four times.
    DrawSelection(s_chosenPage, s_chosenItem, m_flashCounter & 1);
    ResetMenuControls();
    if (++m_flashCounter >= kFlashFrames) m_flashing = 0;
  } else {
    if (m_cursorFrame == kCursorClicked) m_cursorFrame = kCursorNormal;
    // StartFlash keeps Run out of this branch for eight calls, so a result set with it comes back
    // in the ninth. It is cleared as it is read and so is returned once.
    result = s_pendingResult;
    s_pendingResult = 0;
    DrawPage();
  }

  RunPageAction();

  const int up = MenuUp(0), down = MenuDown(0);
  if (up || down) {
    const int count = m_pages[m_page].count;
    if (up) m_item = m_item <= 0 ? count - 1 : m_item - 1;
    if (down) m_item = m_item + 1 >= count ? 0 : m_item + 1;
    m_cursorFrame = kCursorNormal;
    m_mouseMoved = 0;
    PlayOnce(gNaviSlot);
  }

  // RunSettingsPage toggles by adding one, and this turns 2 back into 0 in the same frame, before
  // the value is drawn or stored. It also brings a larger number read from a setting down to 0.
  Page& page = m_pages[m_page];
  for (int i = 0; i < page.count; ++i)
    if (page.items[i].value > 1) page.items[i].value = 0;

  if (m_cursor && gBackDib) m_cursor->Draw(m_cursorFrame, gBackDib, m_lastMouseX, m_lastMouseY);

  // Input is cleared only after its last reader. On a help text page one press of Up or Down both
  // scrolls the text and passes through the selection code above, where the single entry wraps
  // round to itself.
  ResetMenuControls();
  FlushAllInput(0);

  if (result != 0) {
    // Prepares the next opening: main page, first entry, and the opening sound due again.
    GoToPage(kPageMain, 0);
    m_soundPlayed = 0;
    return result;
  }
  return holding ? 2 : 0;
}

void CPauseMenu::RunSettingsPage(bool activated, bool byMouse, std::span<int* const> settings, std::size_t reread) {
  Item* items = m_pages[m_page].items;
  const std::size_t count = settings.size();
  // Reading comes before the activation check, so a toggle never starts from a value not yet read.
  if (!m_pageEntered) {
    for (std::size_t i = reread; i < count; ++i) items[i].value = *settings[i];
    m_pageEntered = 1;
  }
  if (!activated) return;
  StartFlash(byMouse);
  // Entries up to the number of settings toggle, and the one after them stores and leaves. On the
  // video page 0 to 2 toggle and 3 leaves.
  if (m_item >= 0 && static_cast<std::size_t>(m_item) < count) {
    ++items[m_item].value;
  } else {
    for (std::size_t i = 0; i < count; ++i) *settings[i] = items[i].value;
    LeavePage();
  }
}

// Works on m_page, which during a flash is already the page being entered. That is why some cases
// draw parts of the page just left.
void CPauseMenu::RunPageAction() {
  bool byMouse = false;
  // A chosen entry takes effect once; nothing is chosen while one flashes.
  const bool activated = !m_flashing && Activated(&byMouse);
  switch (m_page) {
    case kPageMain:
      // The sound page has been left but is still flashing, and DrawSelection does not draw its
      // slider.
      if (m_flashing && s_chosenPage == kPageSound) DrawSlider(m_green);
      if (!activated) break;
      StartFlash(byMouse);
      if (m_item >= 0 && m_item <= 3)
        GoToPage(m_item + 1, 0);
      else if (m_item == 4)
        s_pendingResult = -1;
      else if (m_item == 5)
        s_pendingResult = 1;
      break;

    case kPageSound:
      // Read from the mixer each frame, so the bar and the steps below start from the volume
      // really in force.
      m_volume = gSoundMixer ? gSoundMixer->GetVolume(1) : 0;
      if (!m_flashing) DrawSlider(1);
      if (activated && m_item == 1) {
        StartFlash(byMouse);
        LeavePage();
      } else if (m_item == 0) {
        // The held flag is cleared every frame; a drag goes on while the
        // button stays down.
        if ((IsKeyDown(1) || IsMouseButtonHeld(1)) && m_cursorFrame == kCursorOver) {
          // The offset runs from 0 at x 301 to 150 at x 451. A pointer at x 376 gives 75, about
          // half the maximum.
          const int offset = std::max(m_lastMouseX - (kSliderX + 1), 0);
          SetVolume(static_cast<unsigned>(offset * (1.0 / kSliderLength) * m_maxVolume));
        }
        // The volume is unsigned, so it is compared before subtracting: from 600 a step down gives
        // 0 instead of wrapping. The upper end is cut in SetVolume.
        if (MenuLeft(0)) SetVolume(m_volume > static_cast<unsigned>(kVolumeStep) ? m_volume - kVolumeStep : 0);
        if (MenuRight(0)) SetVolume(m_volume + kVolumeStep);
      }
      break;

    case kPageVideo: RunSettingsPage(activated, byMouse, kVideoSettings, 0); break;

    case kPageHelp:
    case kPageHelp2: {
      const int textPage = m_page == kPageHelp ? kPageHelpText : kPageHelpText2;
      // Keeps the text just closed on screen under its flashing entry.
      if (m_flashing && s_chosenPage == textPage) DrawHelpText();
      if (!activated) break;
      StartFlash(byMouse);
      const int last = m_pages[m_page].count - 1;
      if (m_item == last) {
        if (m_page == kPageHelp)
          GoToPage(kPageHelp2, 0);
        else
          GoToPage(kPageMain, 2);
      } else {
        // The first list opens files 0 to 5 and the second 6 to 10, so entry 2 of the second list
        // reads file 8.
        const int file = m_page == kPageHelp ? m_item : 6 + m_item;
        m_helpText = ReadHelpText(m_helpPaths[file].Text());
        m_helpRect.top = kHelpTop;
        m_helpItem = m_item;
        GoToPage(textPage, 0);
      }
      break;
    }

    case kPageEventOption:
      if (!activated) break;
      StartFlash(byMouse);
      if (m_item == 0)
        GoToPage(kPageMaze, 0);
      else if (m_item == 1)
        GoToPage(kPageRollerDerby, 0);
      else
        LeavePage();
      break;

    case kPageMaze: RunSettingsPage(activated, byMouse, kMazeSettings, 0); break;

    // The detail level is read when the menu opens, not on entering.
    case kPageRollerDerby: RunSettingsPage(activated, byMouse, kRollerDerbySettings, 1); break;

    case kPageHelpText:
    case kPageHelpText2:
      // While the flash runs, the list that opened this text is still the picture shown.
      if (!m_flashing) DrawHelpText();
      if (!activated) break;
      StartFlash(byMouse);
      GoToPage(m_page == kPageHelpText ? kPageHelp : kPageHelp2, m_helpItem);
      break;

    default: break;
  }
}

// Value 0 shows option0 and anything else option1. Toggled values therefore show their new state
// while the entry flashes.
void CPauseMenu::DrawItem(const Item& item, CBitmapFont* font) {
  if (!font || !gBackDib) return;
  font->DrawText(gBackDib, item.x, item.y, item.label);
  if (item.HasOptions())
    font->DrawText(gBackDib, item.optionX, item.optionY, item.value == 0 ? item.option0 : item.option1);
}

void CPauseMenu::DrawPage() {
  if (!gBackDib) return;
  if (m_dialog) m_dialog->Draw(kBoxFrame, gBackDib, kBoxX, kBoxY);
  const Page& page = m_pages[m_page];
  for (int i = 0; i < page.count; ++i) DrawItem(page.items[i], i == m_item ? m_fontSelected.get() : m_fontPlain.get());
}

void CPauseMenu::DrawSelection(int page, int item, int highlighted) {
  if (!gBackDib || page < 0 || page >= kPauseMenuPages) return;
  if (m_dialog) m_dialog->Draw(kBoxFrame, gBackDib, kBoxX, kBoxY);
  const Page& p = m_pages[page];
  for (int i = 0; i < p.count; ++i) DrawItem(p.items[i], m_fontPlain.get());
  if (highlighted && item >= 0 && item < p.count) DrawItem(p.items[item], m_fontSelected.get());
}

void CPauseMenu::DrawHelpText() {
  if (!gBackDib || !m_textSurface) return;
  // The extra reference keeps the old clipper alive while the surface uses ours; it is given back
  // once the old one is restored.
  CDDClipper* oldClipper = gBackDib->GetClipper();
  if (oldClipper) oldClipper->AddRef();
  gBackDib->SetClipper(m_clipper.get());

  m_textSurface->Fill(0, 0, kTextSurfaceWidth, kTextSurfaceHeight, 1);
  if (m_dialog) m_dialog->Draw(kBoxFrame, m_textSurface.get(), 0, 0);

  // A guess at the text's length from its size in characters. Below 300 characters it is under 10
  // and the text does not scroll.
  const int estimate = static_cast<int>(m_helpText.size()) * 10 / 300;
  if (estimate >= 10) {
    // Scrolling moves only the top edge, so the rectangle grows upwards from its 200 pixels. With
    // 600 characters the estimate is 20 and the limit 460, reached after 13 steps with the top at
    // -225.
    if (MenuUp(0) && m_helpRect.top < kHelpTop) m_helpRect.top += kHelpScroll;
    if (MenuDown(0) && m_helpRect.bottom - m_helpRect.top < estimate * kHelpScroll + 60) m_helpRect.top -= kHelpScroll;
  }

  if (m_helpFont && !m_helpText.empty()) {
    std::uint8_t* bits = nullptr;
    int pitch = 0;
    if (m_textSurface->Lock(&bits, &pitch) == kDibOk && bits) {
      const int clipTop = std::max(m_helpRect.top, 0);
      const int clipBottom = std::min(m_helpRect.bottom, kTextSurfaceHeight);
      const int width = m_helpRect.right - m_helpRect.left;
      // Adding left straight to the address relies on one byte per pixel.
      std::uint8_t* origin = bits + static_cast<std::ptrdiff_t>(clipTop) * pitch + m_helpRect.left;
      int y = m_helpRect.top;
      // Lines are laid out from the scrolled top, so those already scrolled away get a negative y.
      // The loop stops at the first line below the window.
      for (const std::string& line : WrapHelpText(*m_helpFont, m_helpText, width)) {
        if (y >= clipBottom) break;
        m_helpFont->DrawText(origin, pitch, width, clipBottom - clipTop, 0, y - clipTop, line,
                             static_cast<std::uint8_t>(m_textInk));
        y += m_helpFont->Height();
      }
      m_textSurface->Unlock();
    }
  }

  // The clipper lets only the text window through, so the box and the "Previous Menu" entry
  // already on the back surface stay visible.
  gBackDib->BltKeyed(kBoxX, kBoxY, kTextSurfaceWidth, kTextSurfaceHeight, m_textSurface.get(), 0, 0);
  gBackDib->SetClipper(oldClipper);
  if (oldClipper) oldClipper->Release();
}

void CPauseMenu::FillTiled(CDDDib* surface, int x, int y, int w, int h) {
  if (!surface || !m_dialog || w <= 0 || h <= 0) return;
  if (m_dialog->LoadFrame(kTileFrame, kFrameHeader | kFrameData | kFrameSurface, 0) != 1) return;
  CDDDib* tile = m_dialog->GetSurface(kTileFrame);
  if (!tile || tile->GetWidth() <= 0 || tile->GetHeight() <= 0) return;
  const int tw = tile->GetWidth(), th = tile->GetHeight();
  // With a width of 100 and a tile 64 wide, the columns are 64 and 36 pixels.
  for (int ty = y; ty < y + h; ty += th)
    for (int tx = x; tx < x + w; tx += tw)
      surface->BltKeyed(tx, ty, std::min(tw, x + w - tx), std::min(th, y + h - ty), tile, 0, 0);
}
