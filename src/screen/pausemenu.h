// CPauseMenu: the options overlay that opens over an event, the results or
// the finals on START or Escape. Ten pages: sound volume, video options, the
// 3D Maze and Rizeva Rorer options, two lists of help texts and the texts
// themselves, return and quit. It holds the game still (the picture saved
// when it opened is redrawn under it every frame), except over an event of a
// network game, where the game goes on underneath. It draws into the back
// surface; the screen flips.
//
// A chosen entry flashes for eight frames before its result shows; values
// changed on the video, maze and Rizeva Rorer pages reach their settings
// only through that page's "Previous menu".
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/str.h"
#include "display/ddpalette.h"
#include "display/fwd.h"

namespace plat {
class Font;
}

constexpr int kPauseMenuPages = 10;
constexpr int kPauseMenuItemsMax = 20;
constexpr int kHelpFiles = 11;
constexpr int kHelpTextMax = 10000;

enum : int {
  kPageMain = 0,
  kPageSound = 1,
  kPageVideo = 2,
  kPageHelp = 3,
  kPageEventOption = 4,
  kPageMaze = 5,
  kPageRollerDerby = 6,
  kPageHelpText = 7,
  kPageHelp2 = 8,
  kPageHelpText2 = 9,
};

class CPauseMenu {
 public:
  struct MouseArea {
    int x = 0, y = 0, width = 0, height = 0;
    // Strictly between the edges.
    bool Holds(int px, int py) const { return px > x && px < x + width && py > y && py < y + height; }
  };
  struct Item {
    const char* label = "";
    int x = 0, y = 0;
    int value = 0;
    const char* option0 = "";  // shown for value 0
    const char* option1 = "";  // shown for any other value
    int optionX = 0, optionY = 0;
    MouseArea area;
    bool HasOptions() const { return option0[0] != 0; }
  };
  struct Page {
    int parent = 0;
    int count = 0;
    Item items[kPauseMenuItemsMax];
  };

  explicit CPauseMenu(CDDPalette* palette);
  virtual ~CPauseMenu();
  CPauseMenu(const CPauseMenu&) = delete;
  CPauseMenu& operator=(const CPauseMenu&) = delete;

  // 2 while open and holding the game, 0 while open over a network event,
  // 1 after "Return To Game", -1 after "Quit To Main Menu".
  virtual int Run();
  virtual void OnDeactivate() {}
  virtual void OnActivate() {}
  virtual int GetStatus() { return 0; }
  virtual void DrawPage();
  virtual void DrawSelection(int page, int item, int highlighted);
  virtual void DrawHelpText();

  void Open(int isEvent);
  // Open, it holds the game still: outside an event, or in any play mode
  // but the network's.
  bool HoldsGame() const;
  // Covers the rectangle with the box tile (dialog frame 4), the last column
  // and row cut to fit; nothing without the tile or the surface, or for an
  // empty rectangle.
  void FillTiled(CDDDib* surface, int x, int y, int w, int h);

  CBitmapFont* GetSmallFont() const { return m_fontSelected.get(); }

  // State, for the screen base and for tests.
  int m_page = 0;
  int m_item = 0;
  int m_pageEntered = 0;
  int m_green = 0;
  int m_mouseMoved = 0;
  int m_lastMouseX = 0;
  int m_lastMouseY = 0;
  int m_soundPlayed = 0;
  int m_holdsGame = 0;
  std::string m_helpText;
  struct TextRect {
    int left = 35, top = 35, right = 355, bottom = 235;
  } m_helpRect;
  unsigned m_maxVolume = 0;
  unsigned m_volume = 0;
  int m_cursorFrame = 1;
  int m_flashCounter = 0;
  int m_flashing = 0;
  int m_helpItem = 0;  // the list item that opened the help text shown
  Page m_pages[kPauseMenuPages];
  CStr m_helpPaths[kHelpFiles];

  // The entry chosen last (drawn while it flashes) and the result that
  // shows once the flash has run.
  static int s_chosenPage;
  static int s_chosenItem;
  static int s_pendingResult;

 private:
  void BuildPages();
  void LoadSettingValues();
  bool Activated(bool* byMouse) const;
  void StartFlash(bool byMouse);
  void GoToPage(int page, int item);
  void LeavePage();
  void DrawSlider(int colour);
  void RunPageAction();
  // An options page: each entry before the last toggles its value, the last
  // ("Previous Menu") stores every value in its setting and leaves. On
  // entering, the values from reread on are read from their settings again.
  void RunSettingsPage(bool activated, bool byMouse, std::span<int* const> settings, std::size_t reread);
  void SetVolume(unsigned volume);
  int ItemUnderMouse() const;
  void DrawItem(const Item& item, CBitmapFont* font);

  std::unique_ptr<CSpriteSet> m_dialog;
  std::unique_ptr<CSpriteSet> m_cursor;
  std::unique_ptr<CBitmapFont> m_fontSelected;  // "Menu\font8s.mbm"
  std::unique_ptr<CBitmapFont> m_fontPlain;     // "Menu\font8s_2.mbm"
  std::unique_ptr<CDDDib> m_savedBackground;
  std::unique_ptr<CDDDib> m_textSurface;
  std::unique_ptr<plat::Font> m_helpFont;
  ClipperRef m_clipper;
  int m_textInk = 0;  // nearest to the help text's colour
};
