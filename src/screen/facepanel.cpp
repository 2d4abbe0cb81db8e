/*
 * Draws the players' faces and the star under them, moving both on by one frame per Draw.
 * LoadFaces picks the sets from gPlayers, SetPalette then remaps them, and Draw keeps a timer and
 * an expression for each player. The star follows changes in the event's flags, remembered from
 * one Draw to the next.
 */
#include "screen/facepanel.h"

#include <algorithm>

#include "display/dddib.h"
#include "display/spriteset.h"
#include "screen/players.h"
#include "screen/settings.h"

CFacePanel* gFacePanel = nullptr;

namespace {

constexpr const char* kFaceSets[kCharacterCount] = {
    "Menu\\gc_face1.mbm",  // DEDIR
    "Menu\\mk_face1.mbm",  // VOVOR ADUZ
    "Menu\\st_face1.mbm",  // ZAVO
    "Menu\\am_face1.mbm",  // VIRIVIDI
    "Menu\\ka_face1.mbm",  // RUVUVERU
    "Menu\\fr_face1.mbm",  // VIDO
};

constexpr int kFaceX[kPlayerCount] = {9, 166, 328, 489};
constexpr int kFaceY = 407;

}  // namespace

const char* FaceSetName(int character) { return IsCharacter(character) ? kFaceSets[character] : nullptr; }

CFacePanel::CFacePanel() {
  for (int i = 0; i < kPlayerCount; ++i) {
    m_expression[i] = kFaceStartExpression;
    m_timer[i] = 1;
  }
  const CStr path = gDataPath + "menu\\star.mbm";
  m_star = std::make_unique<CSpriteSet>(path.Text(), kSpriteLoadAll | kSpriteVideoMemory);
  // A star set without frames is dropped, and Draw then skips the star.
  if (m_star->GetFrameCount() <= 0) m_star.reset();
}

CFacePanel::~CFacePanel() = default;

void CFacePanel::LoadFaces() {
  for (int i = 0; i < kPlayerCount; ++i) {
    m_faces[i].reset();
    if (const char* name = FaceSetName(gPlayers[i].character)) {
      const CStr path = gExePath + name;
      m_faces[i] = std::make_unique<CSpriteSet>(path.Text(), kSpriteLoadData);
    }
    m_expression[i] = kFaceStartExpression;
    m_timer[i] = 1;
  }
  m_callback = nullptr;
}

void CFacePanel::SetPalette(CDDPalette* palette, int first, int count) {
  if (!palette) return;
  for (auto& face : m_faces)
    if (face) face->RemapToPalette(palette, first, count, 1, 0);
}

void CFacePanel::Draw(CDDDib* surface, const int* starFlags) {
  // Null flags leave the last ones standing, so a star already shown keeps playing.
  if (starFlags) std::copy(starFlags, starFlags + kPlayerCount, m_starNow);
  for (int i = 0; i < kPlayerCount; ++i) {
    // The timer reaches 16 after the last frame was drawn. A different expression restarts it at
    // 1; the same one, or no callback, sets it back to 15, which holds the last frame.
    if (m_timer[i] > kFaceFramesPerExpression) {
      if (m_callback) {
        const int next = m_callback(i);
        m_timer[i] = next != m_expression[i] ? 1 : kFaceFramesPerExpression;
        m_expression[i] = next;
      } else {
        m_timer[i] = kFaceFramesPerExpression;
      }
    }
    if (m_star) {
      if (!m_starBefore[i] && m_starNow[i]) {
        // Remapped each time a star appears, to fit the palette of the surface then in use.
        if (surface && surface->GetPalette()) m_star->RemapToPalette(surface->GetPalette(), 0, 256, 1, 0);
        m_starAnimation[i] = std::make_unique<StarAnimation>(StarAnimation{m_star.get(), 1});
      } else if (m_starBefore[i] && !m_starNow[i]) {
        m_starAnimation[i].reset();
      }
      if (StarAnimation* a = m_starAnimation[i].get()) {
        if (a->frame > a->set->GetFrameCount()) a->frame = 1;
        a->set->Draw(a->frame, surface, kFaceX[i], kFaceY);
        ++a->frame;
      }
    }
    m_starBefore[i] = m_starNow[i];
    // Frames count from 1, 15 to an expression: expression 5 at timer 1 is 5 * 15 + 1 = 76.
    if (m_faces[i] && surface)
      m_faces[i]->Draw(m_expression[i] * kFaceFramesPerExpression + m_timer[i], surface, kFaceX[i], kFaceY);
    ++m_timer[i];
  }
}
