// CFacePanel: the four competitors' animated faces in the status bar. Each
// face plays the 15 frames of its expression and then holds the last one;
// which expression comes next is asked of the current event through a
// callback. A star can be laid under a face while the event flags it.
#pragma once

#include <memory>

#include "display/fwd.h"

constexpr int kFaceFramesPerExpression = 15;
constexpr int kFaceExpressions = 6;
constexpr int kFaceStartExpression = 5;

// Player slot 0..3 in, that player's next expression 0..5 out.
using FaceExpressionCallback = int (*)(int player);

class CFacePanel {
 public:
  CFacePanel();
  ~CFacePanel();
  CFacePanel(const CFacePanel&) = delete;
  CFacePanel& operator=(const CFacePanel&) = delete;

  // The face sets of the players' characters (a character outside 0..5
  // gets none); every face back to its starting expression; no callback.
  void LoadFaces();
  void SetExpressionCallback(FaceExpressionCallback callback) { m_callback = callback; }
  // The faces use only entries first .. first + count - 1 of the palette.
  void SetPalette(CDDPalette* palette, int first, int count);
  void Draw(CDDDib* surface, const int* starFlags);

  struct StarAnimation {
    CSpriteSet* set = nullptr;
    int frame = 1;
  };

  std::unique_ptr<CSpriteSet> m_faces[4];
  std::unique_ptr<CSpriteSet> m_star;
  int m_expression[4] = {};
  int m_timer[4] = {};
  int m_starNow[4] = {};
  int m_starBefore[4] = {};
  std::unique_ptr<StarAnimation> m_starAnimation[4];
  FaceExpressionCallback m_callback = nullptr;
};

// Made when a game starts, deleted at shutdown.
extern CFacePanel* gFacePanel;

// The face set file of a character under the program folder, or null.
const char* FaceSetName(int character);
