// The smaller objects of Ruduride Vuzeva: the air pumps, the finish flag,
// the decorations on the lower banks (weeds among them) and the weapons the
// swimmers throw at the creatures. Each is drawn centred on its world
// point in every view it shows in.
#pragma once

#include <memory>

class CSpriteSet;
class CStateHash;
class CSwimmingScreen;

// A picture looping through its frames: the size of its first frame, and
// the frame it shows, which starts at random (one draw) in 1 .. count - 2.
class CSwimLoopingPicture {
 public:
  explicit CSwimLoopingPicture(CSpriteSet* sprites);

  int m_width = 0, m_height = 0, m_halfWidth = 0, m_halfHeight = 0;
  int m_frame = 1;
  CSpriteSet* m_sprites;
};

class CAirPump : public CSwimLoopingPicture {
 public:
  CAirPump(CSwimmingScreen* screen, CSpriteSet* sprites, int x, int y);
  void Draw();

  CSwimmingScreen* m_screen;
  int m_x, m_y;
};

class CFinishFlag : public CSwimLoopingPicture {
 public:
  CFinishFlag(CSwimmingScreen* screen, CSpriteSet* sprites);
  void Draw();
  void Animate();
  void HashState(CStateHash& hash) const;

  static constexpr int kX = 9900;
  CSwimmingScreen* m_screen;
  int m_y = 0;
  int m_bobVelocity = 2;
  int m_bobCounter = 5;
};

class CSwimmingScenery {
 public:
  CSwimmingScenery(CSwimmingScreen* screen, CSpriteSet* sprites, int x, int y, int type);
  void Draw();
  // A weed's frame of the scenery phase (1..12).
  void SetPhase(int phase);

  CSwimmingScreen* m_screen;
  int m_type;
  int m_x, m_y;
  int m_width = 0, m_height = 0, m_halfWidth = 0, m_halfHeight = 0;
  int m_frame = 1;
  int m_length = 1;
  int m_baseFrame = 1;
  CSpriteSet* m_sprites;
  std::unique_ptr<CSwimmingScenery> m_next;
};

class CSwimmingWeapon {
 public:
  CSwimmingWeapon(CSwimmingScreen* screen, int x, int y, int direction, int ownerSlot);
  // Moves, hits a creature or flies on; false when the weapon is spent (the
  // caller frees its slot and deletes it).
  bool Update();
  void Draw();
  void HashState(CStateHash& hash) const;

  CSwimmingScreen* m_screen;
  int m_owner;
  int m_slotIndex = -1;
  int m_x, m_y;
  int m_direction;
  int m_vx = 0, m_vy = 0;
  int m_width = 0, m_height = 0, m_halfWidth = 0, m_halfHeight = 0;
  int m_frame = 1, m_endFrame = 6;
  int m_frameStep = 5;
  CSpriteSet* m_sprites;
};
