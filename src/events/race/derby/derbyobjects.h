// The moving things of the Rizeva Rorer race, one class family in the
// screen's table of 100 object slots: the skaters (people and computer
// players alike), the two chase cameras, the thrown weapons, the mines and
// their explosions. Every object has a position on the course; those that
// are seen show one sprite frame on a camera-facing decal of the 3D scene
// (mines show a mesh). Update runs the simulation once per race frame; Draw
// only places and paints what a view shows and never changes the race.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "events/race/derby/derbytrack.h"
#include "media/soundsystem.h"

class CDDDib;
class CDDPalette;
class CRollerDerbyScreen;
class CSpriteSet;
class CStateHash;
struct InputRecord;
struct PlayerRecord;

namespace plat {
class RmFrame;
class RmTexture;
struct RmImage;
}  // namespace plat

constexpr int kDerbyObjectCount = 100;
constexpr int kDerbyFirstRacerSlot = 2;
constexpr int kDerbyFirstMineSlot = 6;
constexpr int kDerbyLastMineSlot = 34;
constexpr int kDerbyFirstExplosionSlot = 35;
constexpr int kDerbyMineCount = 29;

class CRollerDerbyObject;
using DerbyObjectTable = std::array<std::unique_ptr<CRollerDerbyObject>, kDerbyObjectCount>;

enum class DerbyKind { Object, Racer, Camera, Weapon, Explosion, Mine };

class CRollerDerbyObject {
 public:
  // With a sprite surface of the given size (0 by 0: none) on a decal of
  // width by height world units.
  CRollerDerbyObject(CRollerDerbyScreen* owner, int slot, float width, float height, int surfaceWidth,
                     int surfaceHeight, CDDPalette* palette);
  virtual ~CRollerDerbyObject();
  CRollerDerbyObject(const CRollerDerbyObject&) = delete;
  CRollerDerbyObject& operator=(const CRollerDerbyObject&) = delete;

  virtual DerbyKind Kind() const { return DerbyKind::Object; }
  virtual void Update(DerbyObjectTable& objects) {}
  virtual void Draw(DerbyObjectTable& objects, int viewer) {}
  virtual void HashState(CStateHash& hash) const;

  // The edge sets of the course, by the owner's track.
  int TrackWallHit(CTrackPoint& a, CTrackPoint& b, CTrackPoint& out) const;
  int PieceAt(float px, float pz) const;
  // Shows the decal frame (joining the scene when needed) at the position
  // when the viewer's piece sees this object's piece, else takes it out.
  bool PlaceDecal(const DerbyObjectTable& objects, int viewer);
  // Frees the object through its slot: the end of an Update.
  void Remove(DerbyObjectTable& objects);

  int m_piece = kNoPiece;
  CRollerDerbyScreen* m_owner;
  int m_slot;
  float m_x = 0, m_y = 0, m_z = 0;
  float m_width, m_viewHeight;
  float m_heading;
  int m_animation = 0;
  int m_animationFrame = 0;
  plat::RmFrame* m_decal = nullptr;
  CDDDib* m_surface = nullptr;
  plat::RmImage* m_image = nullptr;
  plat::RmTexture* m_texture = nullptr;
};

// Selected items.
enum : std::uint8_t { kDerbyItemNone = 0, kDerbyItemWeapon = 1, kDerbyItemPill = 2 };

// Animations.
enum : int {
  kDerbyGlide = 0,
  kDerbyPush = 1,
  kDerbyBlownUp = 2,
  kDerbyGetUp = 3,
  kDerbyKnockedOver = 4,
  kDerbyPunch1 = 5,
  kDerbyPunch2 = 6,
  kDerbyThrow = 7,
  kDerbyAnimations = 8,
};

struct DerbyAnimation {
  int first[8];  // first frame per view sector
  int count;
};
// Indexed by character and animation.
const DerbyAnimation& DerbyAnimationOf(int character, int animation);

class CRollerDerbyRacer : public CRollerDerbyObject {
 public:
  CRollerDerbyRacer(CRollerDerbyScreen* owner, int slot, float width, float height, int surfaceWidth, int surfaceHeight,
                    CDDPalette* palette);
  DerbyKind Kind() const override { return DerbyKind::Racer; }
  void Update(DerbyObjectTable& objects) override;
  void Draw(DerbyObjectTable& objects, int viewer) override;
  void HashState(CStateHash& hash) const override;

  int Player() const { return m_slot - kDerbyFirstRacerSlot; }
  float TurnStep() const;
  // The computer's speed factor, once.
  void TakeComputerPace();
  // Laps and pieces as one count: lap * 24 + pieces counted this lap.
  int Progress() const { return m_lap * kTrackPieces + m_pieces; }
  // Loads the action sounds and the voices; draws the finish voice.
  void LoadSounds();
  // Knocked over by a punch or a weapon of the given power.
  void KnockOver(int power);
  void PlaySlot(int slot) const;
  bool SlotPlaying(int slot) const;

  int m_lap = 0;
  int m_pieces = 0;
  std::uint8_t m_stunStars = 0;
  int m_stunTimer = 0;
  float m_previousHeight = 0;
  std::uint8_t m_regeneration = 0;
  std::uint8_t m_canBoost = 1;
  std::uint8_t m_resting = 0;
  std::uint8_t m_currentPiece = 0;
  std::uint8_t m_previousPiece = 23;
  std::uint8_t m_selected = kDerbyItemNone;
  float m_speedFactor = 1.4f;
  std::uint8_t m_pillMultiplier = 1;
  std::uint8_t m_pillTimer = 0;
  float m_speed = 0;
  int m_character = 0;
  int m_getUpEnergy = 0;
  std::uint8_t m_swerve = 0;
  CSoundSlot m_attack1Sound, m_attack2Sound, m_reactionSound, m_weaponSound;
  CSoundSlot m_finishVoice;
  std::array<CSoundSlot, 4> m_leaderVoices;
  std::uint8_t m_finished = 0;
  // The speed factor has the computer's share: a computer's seat from the
  // start, or one given to the computer before it finished.
  std::uint8_t m_computerPace = 0;
  // The left (bit 0) and right (bit 1) holds the computer steering set last.
  std::uint8_t m_steerHeld = 0;
  // The view's half turn about a finisher: frames swung and held.
  int m_swing = 0, m_hold = 0;
  CSpriteSet* m_sprites = nullptr;  // the screen's

 private:
  // The frame's direction holds, as read before the buttons are used.
  struct DerbyHolds {
    bool up, down, left, right;
  };
  // The steps of Update, in its order; px, pz where the racer stood.
  void TakeOwnHolds(InputRecord& in) const;
  void Upkeep(PlayerRecord& me, const InputRecord& in);
  void CountPieces(float px, float pz);
  void ComputerEffort(PlayerRecord& me, InputRecord& in);
  void UseButtons(PlayerRecord& me, const InputRecord& in);
  void Animate(DerbyObjectTable& objects, PlayerRecord& me, const DerbyHolds& holds, float turn, bool computer);
  // Another racer in the way keeps this one where it stood (nx, nz back to
  // px, pz) and may come to blows.
  void Collide(DerbyObjectTable& objects, const PlayerRecord& me, float turn, float px, float pz, float& nx, float& nz,
               bool computer);
  void ComputerSteer(const DerbyObjectTable& objects, InputRecord& in, float turn, float px, float pz);
  void HitWalls(const InputRecord& in, float px, float pz, bool computer);
  void ComputerAim(const DerbyObjectTable& objects, const PlayerRecord& me, float turn);
};

class CChaseCamera : public CRollerDerbyObject {
 public:
  CChaseCamera(CRollerDerbyScreen* owner, int slot);
  DerbyKind Kind() const override { return DerbyKind::Camera; }
  // Places the camera behind the followed racer, inside the outer edges.
  void Draw(DerbyObjectTable& objects, int followed) override;
};

class CRollerDerbyWeapon : public CRollerDerbyObject {
 public:
  CRollerDerbyWeapon(CRollerDerbyScreen* owner, int slot, const CRollerDerbyRacer& thrower);
  DerbyKind Kind() const override { return DerbyKind::Weapon; }
  void Update(DerbyObjectTable& objects) override;
  void Draw(DerbyObjectTable& objects, int viewer) override;
  void HashState(CStateHash& hash) const override;

  CSpriteSet* m_sprites = nullptr;
  int m_frameCount = 5;
  float m_speed = 10.0f;
  std::uint8_t m_ownerSlot = 0;
};

class CRollerDerbyExplosion : public CRollerDerbyObject {
 public:
  CRollerDerbyExplosion(CRollerDerbyScreen* owner, int slot, float x, float y, float z);
  DerbyKind Kind() const override { return DerbyKind::Explosion; }
  void Update(DerbyObjectTable& objects) override;
  void Draw(DerbyObjectTable& objects, int viewer) override;

  CSpriteSet* m_sprites = nullptr;
  int m_frameCount = 1;
};

class CRollerDerbyMine : public CRollerDerbyObject {
 public:
  CRollerDerbyMine(CRollerDerbyScreen* owner, int slot, float x, float z);
  ~CRollerDerbyMine() override;
  DerbyKind Kind() const override { return DerbyKind::Mine; }
  void Update(DerbyObjectTable& objects) override;
  void Draw(DerbyObjectTable& objects, int viewer) override;

 private:
  void ShowMesh(bool on);
  bool m_on = false;
};

extern const float kDerbyMinePositions[kDerbyMineCount][2];

// The racer of a player 0..3, or null.
CRollerDerbyRacer* DerbyRacer(const DerbyObjectTable& objects, int player);
