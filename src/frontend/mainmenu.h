// CMainMenuScreen: menu pages of up to seven lines under the title logo
// over a scrolling tiled background, and a picture grid for choosing the
// practice event. Its page machine builds a page, moves the highlight with
// the menu controls and the mouse, and lets a chosen line flash for eight
// steps before it acts. Pages: 1 main, 2 championship, 3 4 5 the connection
// pages, 7 controls, 8 key redefinition, 9 choice of a key set, 21 the
// practice picker.
//
// Tick returns 0 while the menu goes on, 1 start a game (with m_choice 0
// for a championship or 1..10 for practice of that event, and gPlayMode
// set), 2 the credits, -1 quit.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/timerset.h"
#include "display/ddpalette.h"
#include "display/fwd.h"
#include "screen/screen.h"

// A service provider's or a session's identity, as the session layer hands
// it over.
using MenuGuid = std::array<std::uint8_t, 16>;

struct MenuLine {
  int selectable = 0;
  int large = 0;  // 1: scale 1.0, 0: scale 0.7
  int left = 0;   // margins inside the 540-pixel-wide box
  int right = 0;
  char label[100] = {};  // empty: a blank line, never drawn, highlighted or chosen
  int labelAlign = 0;    // 0 left, 2 right, 6 centre
  char value[100] = {};  // a second text on the line (the key names)
  int valueAlign = 0;
  MenuGuid provider{};
  int hasProvider = 0;
  MenuGuid session{};
};

// Menu pages.
enum : int {
  kMenuPageMain = 1,
  kMenuPageChampionship = 2,
  kMenuPageConnections = 3,
  kMenuPageCreateOrConnect = 4,
  kMenuPageSessions = 5,
  kMenuPageControls = 7,
  kMenuPageKeys = 8,
  kMenuPageKeySet = 9,
  kMenuPagePicker = 21,
  // Pending rebuilds of line 1 or 2 of the controls page.
  kMenuRebuildPlayer1 = 70,
  kMenuRebuildPlayer2 = 71,
};

constexpr int kMenuLines = 8;
constexpr int kMenuBoxWidth = 540;
constexpr int kMenuBoxHeight = 224;
constexpr int kMenuBoxX = 50;
constexpr int kMenuBoxY = 244;
constexpr int kMenuLineHeight = 32;

class CMainMenuScreen : public CScreen {
 public:
  CMainMenuScreen();
  ~CMainMenuScreen() override;
  int Tick() override;
  void OnDeactivate() override;
  void OnActivate() override;
  void HashState(CStateHash& hash) const override;

  // One line into the box, in the large font when highlighted.
  void DrawItem(int line, int highlighted);
  // The picker picture for the event (1..10), its cell plain or highlighted.
  void DrawEventPicker(int event, int highlighted);

  MenuLine m_lines[kMenuLines];
  int m_lineCount = 0;
  int m_dialSession = 0;
  int m_choice = 0;
  PaletteRef m_palette;
  ClipperRef m_clipper;
  std::unique_ptr<CDDDib> m_work;
  std::unique_ptr<CDDDib> m_tile;
  std::unique_ptr<CDDDib> m_logo;
  std::unique_ptr<CBitmapFont> m_fontLarge;
  std::unique_ptr<CBitmapFont> m_fontNormal;
  std::unique_ptr<CBitmapFont> m_fontSmall;
  std::unique_ptr<CSpriteSet> m_events;
  std::unique_ptr<CSpriteSet> m_icons;
  std::unique_ptr<CSpriteSet> m_cursorSet;
  std::unique_ptr<CDDDib> m_box;
  int m_arrow = 1, m_hand = 2, m_pressed = 3;  // frames of the cursor set
  int m_cursor = 1;
  int m_counter = 0;
  int m_frame = 0;
  int m_line = 0;
  int m_keySet = 0;
  int m_nextPage = 0;
  int m_page = 0;
  CStopwatch m_timer;
  int m_result = 0;
  int m_flashing = 0;
  std::unique_ptr<CTileFill> m_tileFill;
  std::unique_ptr<CTileFill> m_pickerFill;
  std::unique_ptr<CTileFill> m_pickerTextFill;
  int m_lastMouseX = 0;
  int m_lastMouseY = 0;
  int m_scrollX = 0;
  int m_scrollY = 0;

 private:
  int RunLinePage();
  int RunPicker();
  // Clears every line, then fills and draws the page's lines.
  void BuildPage(int page);
  void ClearLines();
  void SetLine(int line, const char* label, int selectable, int large, int align, int margin);
  void HighlightFirst(int page, int line);
  void MoveHighlight();
  void ChangeLine(int line);
  // The action of the chosen line on the current page.
  void ChooseLine();
  void ComposeBackground();
  void CopyBoxToWork();
  void PresentWork();
  int MouseChoseLine() const;

  // The controls pages.
  void BuildControlsPage();
  void RebuildControlsLine(int line);
  void BuildKeySetPage();
  void BuildKeysPage();
  void ChooseOnControlsPage();
  void ChooseOnKeySetPage();
  void RunKeysPage();
  void WaitForKey();
  void SetKeyValue(int line);

  // The connection pages.
  void BuildConnectionsPage();
  void BuildCreateOrConnectPage();
  void BuildSessionsPage();
  void ChooseOnConnectionsPage();
  void ChooseOnCreateOrConnectPage();
  void ChooseOnSessionsPage();

  // The picker.
  void EnterPicker();
  void LeavePicker();
  void DrawPickerBase();
  void DrawPickerIcons(int chosen);
  void DrawPickerTexts(int event);
  int PickerCellWidth();
  int PickerCellHeight();
};

// Loads the two text tables (the menu does at construction).
void LoadMenuTexts();
// Texts the menu loaded at construction: the menu words 10150..10185 and the
// picker texts 10300..10339, 64 bytes each.
const char* MenuText(std::uint32_t id);

// The name the key redefinition shows for a virtual key: its key-name text,
// else the character the key types, else the character with the key's code;
// at most 13 characters.
void GetKeyName(int virtualKey, char out[14]);

// The control-set name of a code: "KEY1"/"KEY2" for 0 and 1, "JOY1"/"JOY2"
// for 10 and 11 (the last digit raised by the code).
void ControlSetName(int code, char out[8]);
// Player (0 or 1)'s set moved on in the cycle KEY1, KEY2, JOY1, JOY2,
// skipping the other player's set.
int NextControlSet(int current, int other);

// Keys the redefinition never takes: mouse buttons and Control-Break, Enter,
// Pause, Escape, Print, the digits and F1 to F12.
bool IsSkippedCaptureKey(int virtualKey);
// The lowest key held that the redefinition takes, or -1.
int FindCapturedKey();
// Key line (0..5) of set (1 or 2) := key, first giving the line's old key to
// the first other key of each set that equals key. Returns the line changed
// in each set by that swap (-1 none), gKeys1's first.
std::array<int, 2> AssignKey(int set, int line, int key);

// Process-wide menu state: the mouse moved since the last keyboard move,
// and the redefinition waits for a key.
extern int gMenuMouseMoved;
extern int gMenuKeyWait;
