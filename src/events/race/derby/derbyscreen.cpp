/*
 * Runs a four-racer roller derby, from loading its art and sounds to handing out the final places.
 * The constructor loads pictures, matches them to one palette, builds the 3D track and fills a
 * table of objects with cameras, racers and mines. Step then drives each frame: it shows the last
 * picture, places finishers, takes inputs, updates the objects once the title is over, renders,
 * and sends inputs. The object table and the global player records are the state shared by nearly
 * all of it, and the destructor ranks the racers from that table if somebody has no place yet.
 */
#include "events/race/derby/derbyscreen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "base/random.h"
#include "base/str.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/colour.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "display/spriteset.h"
#include "events/race/derby/rm/rmframework.h"
#include "frontend/recordtext.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "screen/eventhud.h"
#include "screen/eventsounds.h"
#include "screen/eventtitle.h"
#include "screen/facepanel.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/pausemenu.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "screen/statehash.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kIntroSize = 300;
// Four racers of 32 colours each, starting at entry 127, take palette entries 127 to 254.
constexpr int kFirstRacerEntry = 127, kRacerEntries = 32;

// clang-format off
constexpr EventSoundFile kSoundFiles[kDerbySoundCount] = {
    {false, "sounds\\cheer.wav"},
    {false, "sounds\\bomb2.wav"},
    {true, "rd\\blade2.wav"},
    {false, "sounds\\powerpil.wav"},
    {true, "extra\\events\\annrllrd.wav"},
};
// clang-format on
// The order the constructor loads them in: cheer, blade, bomb, announcer, pill.
constexpr int kLoadOrder[kDerbySoundCount] = {kDerbySoundCheer, kDerbySoundBlade, kDerbySoundBomb, kDerbySoundAnnouncer,
                                              kDerbySoundPill};

struct CharacterSets {
  const char* racer;
  const char* weapon;
};
// Indexed by Character(), which clamps to 0..5, so the row count and that clamp must change
// together.
constexpr CharacterSets kSets[6] = {{"Dedir.mbm", "pizza8.mbm"},  {"ape.mbm", "banana8.mbm"},
                                    {"Stud.mbm", "dumbell8.mbm"}, {"ama.mbm", "dagger8.mbm"},
                                    {"jac.mbm", "boomer8.mbm"},   {"vido.mbm", "ship8.mbm"}};

// The 48 of the distance bar is the same 48 from which DrawOverlay3D subtracts a racer's progress.
constexpr int kBarMaxima[3] = {100, 48, 100};
constexpr char kBarLabels[3][kBarLabelSize] = {"energy", "distance", ""};
constexpr int kColumnX[4] = {89, 249, 411, 572};

std::unique_ptr<CSpriteSet> LoadData(const std::string& name, int flags) {
  return std::make_unique<CSpriteSet>((gDataPath + name.c_str()).Text(), flags);
}

// Takes the pointer by reference and leaves it null, so a second call on the same frame does
// nothing. The frame is unlinked from its parent before the reference held here is dropped.
void ReleaseFrame(plat::RmFrame*& f) {
  if (f) {
    if (plat::RmFrame* parent = f->GetParent()) parent->DeleteChild(f);
    f->Release();
  }
  f = nullptr;
}

// Keeps a player's character inside kSets: a stored 7 gives 5 and a stored -1 gives 0.
int Character(int player) { return std::clamp(gPlayers[player].character, 0, 5); }

}  // namespace

// Sets up the whole event before the first Step. The order matters: pictures are loaded before
// they are coloured, and the scene is built before racers are placed on it.
CRollerDerbyScreen::CRollerDerbyScreen() : CEventScreen(kDerbyFrameMs, FrameOrder::kStepOnly, false) {
  // 1.
  SetDisplayMode(640, 480, 8, 2, 1);
  // Two rounds of fill and flip, so that both buffers of the flipping pair end up black.
  for (int i = 0; i < 2; ++i) {
    if (gBackDib) gBackDib->Fill(0, 0, 640, 480, 0);
    FlipScreen();
  }
  {
    const plat::PaletteEntry black[256] = {};
    if (CDDPalette* p = CreatePalette(68, black)) {
      if (gFrontDib) gFrontDib->SetPalette(p);
      p->Release();
    }
  }
  ShowLoadingScreen(0, (gVideoPath + "video\\loadinga.mbm").Text());
  LoadSounds();
  DrawLoadingProgress(10, 1);
  // ColourPictures uses the racer, weapon, star and panel pictures without testing them for null,
  // so this call has to come first.
  LoadPictures();
  ColourPictures();
  // 7.
  InitStatusBars(m_statusPanel.get(), 3, kBarMaxima, kBarLabels, 120, 128);
  if (gFacePanel) gFacePanel->SetExpressionCallback(RollerDerbyFaceExpression);
  m_statusPanel->KeepCopy();
  DrawLoadingProgress(80, 1);
  CreateMenuDialog(m_palette.get());
  // Fills m_track, in which PlaceRacers looks up the piece each racer starts on.
  BuildScene();
  PlaceRacers();
  // 12.
  if (const char* record = GetRecordText(10)) m_recordText = record;
  // The racers with their weapons, and the track (when there is a 3D layer
  // to build it in).
  for (int p = 0; p < 4; ++p) {
    NeedSprites(m_racerSprites[static_cast<std::size_t>(p)].get());
    NeedSprites(m_weaponSprites[static_cast<std::size_t>(p)].get());
  }
  if (GetD3DRM()) {
    for (int t = 0; t < kPieceTypes; ++t)
      if (!m_pieceMeshes[static_cast<std::size_t>(t)]) RefuseEvent((gDataPath + "rd\\" + kTrackMeshFiles[t]).Text());
  }
  EndLoadingScreen();
  SyncEventStart();
  // 13.
  for (int i = 0; i < 4; ++i) m_savedHuman[static_cast<std::size_t>(i)] = gPlayers[i].human;
  // 14.
  m_objects[0] = std::make_unique<CChaseCamera>(this, 0);
  // Both cameras are made in every play mode, though Render uses the second in a two-player local
  // game alone. Slots 0 and 1 must hold cameras, because Render casts them without checking their
  // kind.
  m_objects[1] = std::make_unique<CChaseCamera>(this, 1);
  for (int k = 0; k < kDerbyMineCount; ++k) {
    const int slot = kDerbyFirstMineSlot + k;
    m_objects[static_cast<std::size_t>(slot)] =
        std::make_unique<CRollerDerbyMine>(this, slot, kDerbyMinePositions[k][0], kDerbyMinePositions[k][1]);
  }
  // 15.
  if (gFrontDib) gFrontDib->Fill(0, 0, 640, 480, 0);
  if (gBackDib) gBackDib->Fill(0, 0, 640, 480, 0);
  // ColourPictures gave the race palette to the back surface. The front one takes it once both
  // have been cleared, so no leftover loading picture shows in the wrong colours.
  if (gFrontDib && gBackDib) gFrontDib->SetPalette(gBackDib->GetPalette());
  m_frameCounter = m_seconds = 0;
  m_blink = 0;
  m_cameraDone = {0, 0};
  m_finishCount = 0;
  // The title starts in phase 0, and Step does not update the objects until the phase reaches 4.
  m_introPhase = 0;
  m_introFrame = 1;
  m_dissolveLevel = 0;
  // -1 means that nobody leads yet, which sends FindLeader down its path for the first choice.
  m_leader = -1;
}

// Takes everything down in dependency order: ranking needs the racers, the racers borrow sprites
// and hang decals in the scene, and the viewports depend on the device and the scene.
CRollerDerbyScreen::~CRollerDerbyScreen() {
  // 1.
  bool missing = false;
  for (const PlayerRecord& r : gPlayers) missing = missing || r.place < 0;
  // One racer without a place is enough to rank the table afresh, places already given included.
  // It must happen before the objects are reset below.
  if (missing) RankPlayers(m_objects);
  // 2.
  for (CSoundSlot& slot : m_sounds) slot.Reset();
  // A seat whose machine has gone stays the computer's.
  for (int i = 0; i < 4; ++i) gPlayers[i].human = m_savedHuman[static_cast<std::size_t>(i)] && !NetSeatGone(i) ? 1 : 0;
  if (gFrontDib) gFrontDib->Fill(0, 0, 640, 480, 0);
  if (gBackDib) gBackDib->Fill(0, 0, 640, 480, 0);
  // 3.
  for (plat::RmFrame*& f : m_pieceMeshes) ReleaseFrame(f);
  for (plat::RmFrame*& f : m_mineMeshes) ReleaseFrame(f);
  // The objects' decals hang in the scene: they go before it.
  for (auto& o : m_objects) o.reset();
  for (plat::RmFrame*& f : m_pieceFrames) ReleaseFrame(f);
  // Viewports were created from the device and the scene, so they go first, then the device, and
  // the scene frame last.
  for (RMViewportRecord*& v : m_viewports) {
    if (v) RMReleaseViewport(v);
    v = nullptr;
  }
  if (m_device) RMReleaseDevice(m_device);
  m_device = nullptr;
  ReleaseFrame(m_scene);
  // 4.
  SetDisplayMode(640, 480, 8, 2, 0);
  m_palette.reset();
  // The back surface outlives this screen, so it lets go of the clipper before the clipper is
  // destroyed.
  if (gBackDib && m_clipper) gBackDib->SetClipper(nullptr);
  m_clipper.reset();
  // The face panel is global and would otherwise keep calling this event's function after the
  // race.
  if (gFacePanel) gFacePanel->SetExpressionCallback(nullptr);
}

// Drops what the title alone needs, once StepEventTitle reports that it is done. The dissolve goes
// before the surface because it was built with a raw pointer to it.
void CRollerDerbyScreen::FreeIntro() {
  m_introSprites.reset();
  m_dissolve.reset();
  m_introSurface.reset();
  m_sounds[kDerbySoundAnnouncer].Reset();
}

// Without a sound system the loop stops at once and the slots stay as they were; PlaySound and
// SoundPlaying both test for that system themselves.
void CRollerDerbyScreen::LoadSounds() {
  // 2.
  for (const int s : kLoadOrder) {
    if (!gSoundSystem) break;
    // Slot and file are both picked by the sound's own number, so kLoadOrder can change without
    // mixing up the sounds.
    m_sounds[static_cast<std::size_t>(s)] = LoadEventSound(kSoundFiles[s]);
  }
}

// Loads the art with its own colours; ColourPictures matches it to the race palette afterwards.
// The progress calls sit between the larger loads so that the bar keeps moving.
void CRollerDerbyScreen::LoadPictures() {
  // 3.
  m_clipper.reset(CreateRectClipper(ClipRect{0, 0, 640, 480}));
  if (gBackDib && m_clipper) gBackDib->SetClipper(m_clipper.get());
  m_palette.reset(LoadPaletteFromBitmap((gDataPath + "rd\\palette1.bmp").Text()));
  // 4.
  m_statusPanel = std::make_unique<CDDDib>((gExePath + "menu\\statnew.bmp").Text(), gDDEmulation ? 0 : 1, 0);
  m_starSprites = LoadData("rd\\stars1.mbm", kSpriteLoadAll);
  m_iconSprites = LoadData("rd\\icons.mbm", gSpriteLoadFlags);
  m_explosionSprites = LoadData("rd\\explos8.mbm", kSpriteLoadAll);
  // The file follows the player's character, not the seat: character 1 in any seat loads ape.mbm.
  // Two players with the same character each get a set of their own.
  const auto racerSet = [&](int p) {
    m_racerSprites[static_cast<std::size_t>(p)] =
        LoadData(std::string("rd\\") + kSets[Character(p)].racer, kSpriteLoadData);
  };
  racerSet(0);
  m_faceSprites = std::make_unique<CSpriteSet>((gExePath + "menu\\sfaces250.mbm").Text(), kSpriteLoadData);
  DrawLoadingProgress(20, 1);
  m_introSprites = LoadData("rd\\icon.mbm", kSpriteLoadHeaders);
  m_introSurface = std::make_unique<CDDDib>(kIntroSize, kIntroSize, 0, 0, 0);
  // A 300 pixel square at x 170 leaves 170 pixels on either side of a 640 wide screen, so the
  // title is centred across it.
  m_dissolve = std::make_unique<CDissolve>(gBackDib, ClipRect{170, 50, kIntroSize, kIntroSize}, nullptr,
                                           m_introSurface.get(), 1);
  racerSet(1);
  racerSet(2);
  DrawLoadingProgress(30, 1);
  racerSet(3);
  for (int p = 0; p < 4; ++p)
    m_weaponSprites[static_cast<std::size_t>(p)] =
        LoadData(std::string("rd\\") + kSets[Character(p)].weapon, kSpriteLoadData);
  DrawLoadingProgress(40, 1);
}

// Builds the final palette first and remaps the pictures afterwards, since a remap made earlier
// would match against colours that are still to be replaced.
void CRollerDerbyScreen::ColourPictures() {
  // 5.
  if (m_palette) {
    // Gives each racer a block of 32 entries, copied from entry 2 onwards of the racer's own
    // palette. Player 2, for example, fills entries 127 + 64 = 191 to 222.
    for (int p = 0; p < 4; ++p)
      if (const CDDPalette* own = m_racerSprites[static_cast<std::size_t>(p)]->GetPalette(1))
        m_palette->CopyEntries(kFirstRacerEntry + kRacerEntries * p, kRacerEntries, 2, own);
    plat::PaletteEntry entries[256];
    m_palette->GetEntries(0, 256, entries);
    // Runs after the copies above, so that the racers' blocks carry the same flag as the rest of
    // the palette.
    for (plat::PaletteEntry& e : entries) e.flags = 0x40;
    m_palette->SetEntries(0, 256, entries);
    for (int p = 0; p < 4; ++p) {
      m_racerSprites[static_cast<std::size_t>(p)]->RemapToPalette(m_palette.get(), 0, 256, 1, 0);
      m_weaponSprites[static_cast<std::size_t>(p)]->RemapToPalette(m_palette.get(), 0, 256, 1, 0);
      if (p == 1) DrawLoadingProgress(50, 1);
      if (p == 3) DrawLoadingProgress(60, 1);
    }
    m_starSprites->RemapToPalette(m_palette.get(), 0, 256, 1, 0);
  }
  CreateMenuDialog(m_palette.get());
  if (m_palette && m_statusPanel->GetSurface()) {
    std::array<int, 256> usable;
    usable.fill(1);
    m_statusPanel->RemapMasked(m_palette.get(), 0, usable);
  }
  // 6.
  m_font = std::make_unique<CBitmapFont>(32, 96, 20, 0, 700, 0, 0, 0, 1, nullptr);
  m_font->SetInkColour(plat::PaletteEntry{0, 248, 0, 0});
  if (m_palette) m_font->RemapToPalette(m_palette.get(), 0, 256, 1, 0);
  if (gBackDib && m_palette) gBackDib->SetPalette(m_palette.get());
  DrawLoadingProgress(70, 1);
}

// Builds the track data, the root frame, the meshes and the viewports, each of which rests on the
// ones before it.
void CRollerDerbyScreen::BuildScene() {
  // 8.
  BuildTrackGeometry(m_track);
  DrawLoadingProgress(90, 1);
  // 9. A start-up without the 3D layer (tests that make the screen alone)
  // starts it here.
  if (!GetD3DRM()) InitD3DRM();
  // The root of the scene has no parent. It stays null when there is no 3D layer, which is why
  // later code tests m_scene before adding children.
  if (plat::RmSystem* rm = GetD3DRM()) m_scene = rm->CreateFrame(nullptr);
  // These Direct3D Retained Mode defaults apply to textures created later, so they are set before
  // BuildTrack and the mine meshes load any.
  D3DRMSetDefaultTextureColors(256);
  D3DRMSetDefaultTextureShades(1);
  BuildTrack();
  const std::string rd = (gDataPath + "rd").Text();
  m_mineMeshes[0] =
      RMLoadFrameFromFile((rd + "\\mineoff.x").c_str(), rd.c_str(), nullptr, 1, kRMQualitySolidFlat, 8, 50.0f);
  m_mineMeshes[1] =
      RMLoadFrameFromFile((rd + "\\mineon.x").c_str(), rd.c_str(), nullptr, 1, kRMQualitySolidFlat, 8, 50.0f);
  // 10.
  if (gTimers) gTimers->Restart(FrameTimer());
  // Drawing surface for low detail; Render stretches its 320 by 200 to 640 by 400. It must exist
  // before SetupViewports, which may choose it as the device's target.
  m_lowDetail = std::make_unique<CDDDib>(320, 200, 0, 0, 1);
  if (m_palette) m_lowDetail->SetPalette(m_palette.get());
  SetupViewports(gHighDetail, gBigViewport);
  if (m_palette) m_faceSprites->RemapToPalette(m_palette.get(), 2, 250, 1, 0);
  DrawLoadingProgress(100, 1);
}

// Puts the racers in a row at the start and resets their players' places and results.
void CRollerDerbyScreen::PlaceRacers() {
  // 11.
  for (int i = 0; i < 4; ++i) {
    CSpriteSet* set = m_racerSprites[static_cast<std::size_t>(i)].get();
    auto owned =
        std::make_unique<CRollerDerbyRacer>(this, i + kDerbyFirstRacerSlot, 16.0f, 16.0f, 128, 128, set->GetPalette(1));
    CRollerDerbyRacer* r = owned.get();
    // The racer borrows the sprite set, which this screen owns, so the destructor resets the
    // objects while the sets still exist.
    r->m_sprites = set;
    // Neighbours stand 10 units apart, at x 76, 86, 96 and 106, all with z 320.
    r->m_x = 76.0f + 10.0f * static_cast<float>(i);
    r->m_y = 0;
    r->m_z = 320.0f;
    r->m_viewHeight = 2.5f;
    r->m_heading = kPi / 2;
    // Needs the position set above.
    r->m_piece = TrackPieceAt(m_track, r->m_x, r->m_z);
    // A speed of 20 gives 1.4, and each point more or less shifts that by 0.01, so 30 gives 1.5
    // and 10 gives 1.3.
    r->m_speedFactor = 1.4f + 0.01f * static_cast<float>(gPlayers[i].speed - 20);
    r->m_character = Character(i);
    r->LoadSounds();
    if (gPlayers[i].human == 0) r->TakeComputerPace();
    // -1 marks a racer still in the race; PlaceFinishers relies on it to place each one once.
    gPlayers[i].place = -1;
    gPlayers[i].result = 0;
    m_objects[static_cast<std::size_t>(i + kDerbyFirstRacerSlot)] = std::move(owned);
  }
}

// Silently ignores a sound number outside the table or a missing sound system, so callers need no
// check.
void CRollerDerbyScreen::PlaySound(int sound) {
  if (!gSoundSystem || sound < 0 || sound >= kDerbySoundCount) return;
  gSoundSystem->Play(m_sounds[static_cast<std::size_t>(sound)].Get(), 0, kSoundUnchanged, kSoundUnchanged,
                     kSoundUnchanged, 0);
}

// Unlike PlaySound this does not check the range: the number must be a valid index. An empty slot,
// below zero, counts as not playing.
bool CRollerDerbyScreen::SoundPlaying(int sound) const {
  const int slot = m_sounds[static_cast<std::size_t>(sound)].Get();
  return gSoundSystem && slot >= 0 && gSoundSystem->IsPlaying(slot);
}

int CRollerDerbyScreen::LocalRacerSlot() const { return std::clamp(NetOwnSlot(0), 0, 3) + kDerbyFirstRacerSlot; }

// Loads each kind of piece once and duplicates that mesh for every row of the layout. All the
// pieces start out attached to the scene; UpdateVisiblePieces later detaches the distant ones.
void CRollerDerbyScreen::BuildTrack() {
  const std::string rd = (gDataPath + "rd").Text();
  for (int t = 0; t < kPieceTypes; ++t)
    m_pieceMeshes[static_cast<std::size_t>(t)] = RMLoadFrameFromFile(
        (rd + "\\" + kTrackMeshFiles[t]).c_str(), rd.c_str(), nullptr, 1, kRMQualitySolidFlat, 8, 50.0f);
  for (int i = 0; i < kTrackPieces; ++i) {
    plat::RmFrame* f = DuplicateFrame(m_pieceMeshes[static_cast<std::size_t>(kTrackLayout[i].type)]);
    m_pieceFrames[static_cast<std::size_t>(i)] = f;
    if (f && m_scene) m_scene->AddChild(f);
    PlaceTrackPiece(i);
  }
}

// Position and direction are given relative to the scene, with up along y. A piece whose mesh did
// not load is skipped.
void CRollerDerbyScreen::PlaceTrackPiece(int row) {
  plat::RmFrame* f = m_pieceFrames[static_cast<std::size_t>(row)];
  if (!f) return;
  const TrackRow& r = kTrackLayout[row];
  float dx = 0, dz = 0;
  TravelDirection(r.turns, &dx, &dz);
  f->SetPosition(m_scene, r.x, r.y, r.z);
  f->SetOrientation(m_scene, {dx, 0, dz}, {0, 1, 0});
}

// Leaves in the scene the viewer's piece and the three on either side of it. Render calls it anew
// for each view, as two views may be on different parts of the track.
void CRollerDerbyScreen::UpdateVisiblePieces(int viewer) {
  bool selected[kTrackPieces] = {};
  // The track is a loop, and % keeps the sign in C++, hence the second addition. From piece 1, k =
  // -3 gives -2, which becomes kTrackPieces - 2.
  for (int k = -3; k <= 3; ++k) selected[((viewer + k) % kTrackPieces + kTrackPieces) % kTrackPieces] = true;
  for (int i = 0; i < kTrackPieces; ++i) {
    plat::RmFrame* f = m_pieceFrames[static_cast<std::size_t>(i)];
    if (!f || !m_scene) continue;
    // Having a parent tells whether a piece is already in the scene, so none is added or removed
    // twice. A detached piece lives on through the reference in m_pieceFrames.
    if (selected[i] && !f->GetParent())
      m_scene->AddChild(f);
    else if (!selected[i] && f->GetParent())
      m_scene->DeleteChild(f);
  }
}

// Rebuilds the device and viewports for the chosen detail and view size, and records both choices
// so that Step can notice a change. The old viewports are released before the device they belong
// to.
void CRollerDerbyScreen::SetupViewports(int highDetail, int bigViewport) {
  m_highDetail = highDetail;
  m_bigViewport = bigViewport;
  for (RMViewportRecord*& v : m_viewports) {
    if (v) RMReleaseViewport(v);
    v = nullptr;
  }
  if (m_device) RMReleaseDevice(m_device);
  m_device = nullptr;
  CDDDib* surface = highDetail ? gBackDib : m_lowDetail.get();
  const int w = highDetail ? 640 : 320, h = highDetail ? 400 : 200;
  m_device = RMCreateDevice(surface, 1, 0);
  RMSetBufferCount(m_device, highDetail ? 2 : 1);
  int y = 0, vh = h;
  // The small view leaves a tenth free on each side. In high detail the height of 400 gives y = 40
  // and vh = 320.
  if (!bigViewport) {
    y = static_cast<int>(0.1 * h);
    vh = h - static_cast<int>(0.2 * h);
  }
  if (gPlayMode == kPlayTwoLocal) {
    // Splits the width in two halves, each with its own borders. At 640 wide with the small view,
    // the left view is x 32 to 288 and the right one x 352 to 608, which leaves a strip of 64
    // between them.
    int lx = 0, lw = w / 2, rx = w / 2, rw = w - w / 2;
    if (!bigViewport) {
      lx += static_cast<int>(0.1 * lw);
      lw -= static_cast<int>(0.2 * (w / 2));
      // Holds the unshrunk width, since both the offset and the new width are worked out from it.
      const int n = rw;
      rx += static_cast<int>(0.1 * n);
      rw = n - static_cast<int>(0.2 * n);
      m_margins = {Margin{0, 0, w, y}, Margin{0, y + vh, w, y}, Margin{0, y, lx, vh},
                   Margin{lx + lw, y, rx - lw - lx, vh}, Margin{rx + rw, y, w - rx - rw, vh}};
      m_marginCount = 5;
    } else {
      m_marginCount = 0;
    }
    m_viewports[0] = RMCreateViewport(m_device, m_scene, {lx, y, lw, vh});
    m_viewports[1] = RMCreateViewport(m_device, m_scene, {rx, y, rw, vh});
    return;
  }
  int x = 0, vw = w;
  if (!bigViewport) {
    x = static_cast<int>(0.1 * w);
    vw = w - static_cast<int>(0.2 * w);
    m_margins = {Margin{0, 0, w, y}, Margin{0, y + vh, w, y}, Margin{0, y, x, vh}, Margin{x + vw, y, x, vh}, Margin{}};
    m_marginCount = 4;
  } else {
    m_marginCount = 0;
  }
  m_viewports[0] = RMCreateViewport(m_device, m_scene, {x, y, vw, vh});
  // The wider field is set for the single view alone; the two split views keep their default.
  if (plat::RmViewport* v = RMGetViewportHandle(m_viewports[0])) v->SetField(0.7f);
}

// Keeps m_leader on the racer with the most progress. No leader is named while any racer is on lap
// 0 with fewer than two pieces behind them, so the crowded start does not cause a string of
// changes.
void CRollerDerbyScreen::FindLeader() {
  const int before = m_leader;
  if (m_leader < 0) {
    bool early = false;
    for (int p = 0; p < 4; ++p)
      if (const CRollerDerbyRacer* r = DerbyRacer(m_objects, p)) early = early || (r->m_lap == 0 && r->m_pieces < 2);
    if (early) return;
    int best = -1, bestValue = 0;
    for (int p = 0; p < 4; ++p)
      if (const CRollerDerbyRacer* r = DerbyRacer(m_objects, p))
        if (best < 0 || r->Progress() > bestValue) best = p, bestValue = r->Progress();
    m_leader = best;
    return;  // the first leader comes without a voice
  }
  // The leader is fetched again on each pass because m_leader may just have moved, so the loop
  // ends on the largest progress. The strict comparison lets the present leader stay in front on a
  // tie.
  for (int p = 0; p < 4; ++p) {
    const CRollerDerbyRacer* r = DerbyRacer(m_objects, p);
    const CRollerDerbyRacer* lead = DerbyRacer(m_objects, m_leader);
    if (r && lead && r->Progress() > lead->Progress()) m_leader = p;
  }
  if (m_leader != before) {
    // Drawn before the tests below, so the count of random numbers used does not depend on this
    // machine's memory setting or on what it is playing.
    const int v = RandomRaw() % 4;
    if (!gLowMemory && !AnyVoicePlaying())
      if (const CRollerDerbyRacer* r = DerbyRacer(m_objects, m_leader))
        r->PlaySlot(r->m_leaderVoices[static_cast<std::size_t>(v)].Get());
  }
}

// Covers the finish and leader voices of all four racers, so that one spoken line does not start
// over another.
bool CRollerDerbyScreen::AnyVoicePlaying() const {
  for (int p = 0; p < 4; ++p) {
    const CRollerDerbyRacer* r = DerbyRacer(m_objects, p);
    if (!r) continue;
    if (r->SlotPlaying(r->m_finishVoice.Get())) return true;
    for (const CSoundSlot& s : r->m_leaderVoices)
      if (r->SlotPlaying(s.Get())) return true;
  }
  return false;
}

// After a finish, m_swing counts about 48 steps of pi/48, half a turn, and m_hold then counts 20
// frames more. m_finished stays set throughout, and PlaceFinishers waits for it to clear. The test
// uses m_savedHuman because the player's human flag is already cleared on crossing the line.
void CRollerDerbyScreen::RunFinishSwing(CRollerDerbyRacer& r) {
  const int player = r.Player();
  // The views of this machine swing about its own racers; in a network game
  // every machine swings alike about the people's racers alone.
  const bool local =
      gPlayMode != kPlayNetwork && (r.m_slot == LocalRacerSlot() || (gPlayMode == kPlayTwoLocal && r.m_slot == 3));
  if (gPlayers[player].place < 0 || !(local || m_savedHuman[static_cast<std::size_t>(player)])) return;
  // The swing has run its course; without this the flag would be set again on every later frame.
  if (r.m_hold >= 20) return;
  r.m_finished = 1;
  if (r.m_heading + kPi > r.m_heading + static_cast<float>(r.m_swing) * kPi / 48.0f) {
    ++r.m_swing;
    return;
  }
  if (++r.m_hold < 20) return;
  r.m_finished = 0;
  if (r.m_slot == LocalRacerSlot() && gPlayMode != kPlayNetwork) m_cameraDone[0] = 1;
  if (gPlayMode == kPlayTwoLocal && r.m_slot == 3) m_cameraDone[1] = 1;
}

// One frame of the event. The flip comes early and shows what the previous step drew; the rest
// prepares the next picture. Each early return ends the event before anything more is updated or
// drawn.
int CRollerDerbyScreen::Step(int) {
  // 2.
  FindLeader();
  // 3.
  FlipScreen();
  // 4.
  if (gHighDetail != m_highDetail || gBigViewport != m_bigViewport) SetupViewports(gHighDetail, gBigViewport);
  if (gSoundSystem) gSoundSystem->UpdateStreams();
  if (PlaceFinishers() == kFinished) return kFinished;
  // 8.
  if (NetEndFlag(ReceiveInputs())) return kFinished;
  // 9.
  if (m_introPhase == 4) {
    for (int i = 0; i < kDerbyObjectCount; ++i)
      if (CRollerDerbyObject* o = m_objects[static_cast<std::size_t>(i)].get()) o->Update(m_objects);
    // Runs after the updates of all objects, so the swing works on this frame's state.
    for (int p = 0; p < 4; ++p)
      if (CRollerDerbyRacer* r = DerbyRacer(m_objects, p)) RunFinishSwing(*r);
  }
  // 10. The race clock rises with the drawing of the time box, but
  // whether or not there is a surface to draw on.
  if (m_frameCounter >= 2 && m_frameCounter % 10 == 0) ++m_seconds;
  // Drawn during the title as well, and before StepIntro, so that the title lies on top of the
  // scene.
  Render();
  // 11.
  StepIntro();
  // 12.
  SendInputs();
  // 13.
  if (++m_frameCounter % 4 == 0) m_blink = !m_blink;
  return kGoOn;
}

// Gives places in the order racers complete their laps and decides when the event may end. Two who
// finish in the same frame are placed by player number, the lower first.
int CRollerDerbyScreen::PlaceFinishers() {
  // 5.
  for (int p = 0; p < 4; ++p) {
    CRollerDerbyRacer* r = DerbyRacer(m_objects, p);
    if (!r || r->m_lap < kDerbyLaps) continue;
    PlayerRecord& rec = gPlayers[p];
    if (rec.place == -1) {
      rec.result = m_seconds;
      rec.place = m_finishCount;
      // Must read the human flag before it is cleared below.
      if (rec.human) r->m_finished = 1;
      PlaySound(kDerbySoundCheer);
      if (m_finishCount == 0 && !gLowMemory && !AnyVoicePlaying()) r->PlaySlot(r->m_finishVoice.Get());
      ++m_finishCount;
      // The racer is no longer steered as a person's. m_savedHuman still holds the original value,
      // which the swing and the destructor use.
      rec.human = 0;
    }
  }
  if ((gPlayMode == kPlayAlone && m_cameraDone[0]) ||
      (gPlayMode == kPlayTwoLocal && m_cameraDone[0] && m_cameraDone[1]))
    return kFinished;
  // 6. and 7.
  if (m_finishCount < 3) return kGoOn;
  // With three placed the result is settled, but the event waits until the swings of the first
  // three, the finish voices and the cheer are over.
  bool swinging = false;
  for (int p = 0; p < 4; ++p)
    if (const CRollerDerbyRacer* r = DerbyRacer(m_objects, p))
      swinging = swinging || (r->m_finished && gPlayers[p].place >= 0 && gPlayers[p].place <= 2);
  bool voice = false;
  for (int p = 0; p < 4; ++p)
    if (const CRollerDerbyRacer* r = DerbyRacer(m_objects, p)) voice = voice || r->SlotPlaying(r->m_finishVoice.Get());
  if (swinging || voice || SoundPlaying(kDerbySoundCheer)) return kGoOn;
  // The last racer need not cross the line: with places 0 to 2 taken, the one left gets 3.
  if (m_finishCount == 3)
    for (PlayerRecord& rec : gPlayers)
      if (rec.place < 0) rec.place = 3;
  // Returning here skips the call in Step, so this frame's inputs are taken in before leaving.
  ReceiveInputs();
  return kFinished;
}

// Draws the small track map on the back surface. The tiled fill wipes the faces of the previous
// frame first.
void CRollerDerbyScreen::Draw() {
  // 14.
  if (m_frameCounter < 3 || !gBackDib) return;
  if (m_pauseMenu) m_pauseMenu->FillTiled(gBackDib, 430, 10, 200, 110);
  if (!m_faceSprites) return;
  for (int p = 0; p < 4; ++p) {
    const CRollerDerbyRacer* r = DerbyRacer(m_objects, p);
    // Racers with a place vanish from the map. The scale is a tenth, with z running up the screen:
    // the first racer's start at (76, 320) lands at 447, 68. Sprite frames count from 1, hence the
    // character plus one.
    if (r && gPlayers[p].place < 0)
      m_faceSprites->Draw(Character(p) + 1, gBackDib, static_cast<int>(r->m_x * 0.1f) + 440,
                          100 - static_cast<int>(r->m_z * 0.1f));
  }
}

void CRollerDerbyScreen::DrawIntroFrame() {
  if (m_introSurface) {
    m_introSurface->Fill(0, 0, kIntroSize, kIntroSize, 1);
    if (m_introSprites) m_introSprites->Draw(m_introFrame, m_introSurface.get(), 0, 0);
  }
  if (m_dissolve) m_dissolve->Draw(m_dissolveLevel);
  if (++m_introFrame > m_introFrames) m_introFrame = 1;
  // Holds the counter down while the title is drawn. Step raises it to 2, which is no multiple of
  // ten, so the race clock does not start and Draw, which wants at least 3, leaves the map out.
  m_frameCounter = 1;
}

// Draws the title at the current level and then moves the level by 8, so fading in from 0 to 64
// takes eight steps. The later phases are not set here; StepEventTitle is handed the phase and
// level to carry them on.
void CRollerDerbyScreen::StepIntro() {
  switch (m_introPhase) {
    case 0:
      PlaySound(kDerbySoundAnnouncer);
      m_introFrames = gLowMemory || !m_introSprites ? 1 : std::max(1, m_introSprites->GetFrameCount());
      m_introPhase = 1;
      [[fallthrough]];
    case 1:
      DrawIntroFrame();
      m_dissolveLevel = std::min(64, m_dissolveLevel + 8);
      break;
    case 2:
      DrawIntroFrame();
      m_dissolveLevel = std::max(0, m_dissolveLevel - 8);
      break;
    default: break;
  }
  if (StepEventTitle(m_introPhase, m_dissolveLevel, m_sounds[kDerbySoundAnnouncer].Get())) FreeIntro();
}

// Draws the scene for one or two views, then the panel over it. In low detail everything 3D goes
// to the small surface first, and the overlay is added after the stretch so that its text stays
// sharp.
void CRollerDerbyScreen::Render() {
  CDDDib* surface = m_highDetail ? gBackDib : m_lowDetail.get();
  // 1.
  if (!m_bigViewport && surface)
    for (int i = 0; i < m_marginCount; ++i) {
      const Margin& m = m_margins[static_cast<std::size_t>(i)];
      // The viewports do not cover these strips, so they are blacked out each frame.
      surface->Fill(m.x, m.y, m.width, m.height, 0);
    }
  // 2. to 4.
  const int views = gPlayMode == kPlayTwoLocal ? 2 : 1;
  for (int view = 0; view < views; ++view) {
    const int followed = view == 0 ? LocalRacerSlot() : 3;
    auto* camera = static_cast<CChaseCamera*>(m_objects[static_cast<std::size_t>(view)].get());
    const CRollerDerbyObject* racer = m_objects[static_cast<std::size_t>(followed)].get();
    if (!camera || !racer) continue;
    // Comes before the eye is placed, which reads the camera's position.
    camera->Draw(m_objects, followed);
    UpdateVisiblePieces(racer->m_piece);
    for (int i = kDerbyFirstRacerSlot; i < kDerbyObjectCount; ++i)
      if (CRollerDerbyObject* o = m_objects[static_cast<std::size_t>(i)].get()) o->Draw(m_objects, view);
    if (plat::RmFrame* eye = RMGetCameraHandle(m_viewports[static_cast<std::size_t>(view)])) {
      eye->SetPosition(m_scene, camera->m_x, camera->m_y + camera->m_viewHeight, camera->m_z);
      const float dx = racer->m_x - camera->m_x, dz = racer->m_z - camera->m_z;
      // With camera and racer at the same spot there is no direction to look in, so the old one is
      // kept.
      if (dx != 0 || dz != 0) eye->SetOrientation(m_scene, {dx, 0, dz}, {0, 1, 0});
    }
    RMRender(m_viewports[static_cast<std::size_t>(view)], 0);
  }
  // 5.
  RMUpdateDevice(m_device);
  if (!m_highDetail && gBackDib && m_lowDetail)
    gBackDib->StretchBlt(0, 0, 640, 400, m_lowDetail.get(), 0, 0, 320, 200, 0);
  DrawOverlay3D();
}

// Fills the status panel and writes each racer's lap or place and chosen item below the 3D
// picture.
void CRollerDerbyScreen::DrawOverlay3D() {
  // 6.
  int energies[4], faces[4], distances[4];
  for (int p = 0; p < 4; ++p) {
    const CRollerDerbyRacer* r = DerbyRacer(m_objects, p);
    energies[p] = gPlayers[p].energy;
    faces[p] = r ? r->m_pillMultiplier - 1 : 0;
    // What is left of 48: a progress of 12 shows 36. An empty slot shows the full distance.
    distances[p] = r ? 48 - r->Progress() : 48;
  }
  DrawStatusBars(m_statusPanel.get(), 0, energies, faces);
  DrawStatusBars(m_statusPanel.get(), 1, distances, nullptr);
  if (!gBackDib) return;
  // 7. and 8.
  for (int p = 0; p < 4; ++p) {
    const CRollerDerbyRacer* r = DerbyRacer(m_objects, p);
    if (!r) continue;
    if (gCharFont) {
      // Laps are counted from 0, so the first shows as LAP 1. After the finish the place blinks
      // against seven spaces, the width of PLACE 1.
      std::string text;
      if (r->m_lap < kDerbyLaps)
        text = "LAP " + std::to_string(r->m_lap + 1);
      else if (gPlayers[p].place >= 0)
        text = m_blink ? "PLACE " + std::to_string(gPlayers[p].place + 1) : "       ";
      gCharFont->SetAlign(kAlignRight | kAlignCentre);
      gCharFont->DrawText(gBackDib, kColumnX[p] + 30, 446, text.c_str());
      // Back to the default, because the item counts drawn below use the same font.
      gCharFont->SetAlign(0);
    }
    const int x = 90 + 160 * p;
    const auto number = [&](int value) {
      if (gCharFont) gCharFont->DrawText(gBackDib, x + 25, 456, std::to_string(value).c_str());
    };
    if (r->m_selected == kDerbyItemWeapon) {
      if (CSpriteSet* w = m_weaponSprites[static_cast<std::size_t>(p)].get())
        w->Draw(w->GetFrameCount(), gBackDib, x, 456);
      number(gPlayers[p].weapons);
    } else if (r->m_selected == kDerbyItemPill) {
      if (m_iconSprites) m_iconSprites->Draw(1, gBackDib, x, 456);
      number(gPlayers[p].pills);
    } else if (m_iconSprites) {
      m_iconSprites->Draw(2, gBackDib, x, 456);
    }
  }
  // 9.
  if (m_frameCounter >= 2) DrawRecordAndTime(m_pauseMenu.get(), m_font.get(), m_recordText, m_seconds);
}

// Picks the best remaining racer four times over, by lap, then piece, then z, so lap 2 on piece 3
// ranks above lap 1 on piece 9. A full tie goes to the lower slot.
void CRollerDerbyScreen::RankPlayers(DerbyObjectTable& objects) {
  for (int place = 0; place < 4; ++place) {
    CRollerDerbyRacer* best = nullptr;
    for (int s = kDerbyFirstRacerSlot; s < kDerbyFirstRacerSlot + 4; ++s) {
      CRollerDerbyObject* o = objects[static_cast<std::size_t>(s)].get();
      if (!o || o->Kind() != DerbyKind::Racer) continue;
      auto* r = static_cast<CRollerDerbyRacer*>(o);
      if (!best) {
        if (r->m_lap != -1) best = r;
        continue;
      }
      if (r->m_lap == -1) continue;
      if (r->m_lap > best->m_lap || (r->m_lap == best->m_lap && r->m_currentPiece > best->m_currentPiece) ||
          (r->m_lap == best->m_lap && r->m_currentPiece == best->m_currentPiece && r->m_z > best->m_z))
        best = r;
    }
    if (!best) break;
    gPlayers[best->Player()].place = place;
    // Marks the racer as taken by overwriting the lap count, so the race cannot go on from this
    // table afterwards.
    best->m_lap = -1;
  }
}

// Condenses the race state into a hash. Cameras are left out because they follow this machine's
// own racer and so differ between machines in a network game.
void CRollerDerbyScreen::HashState(CStateHash& hash) const {
  for (const int v : {m_leader, m_frameCounter, m_seconds, m_introPhase, m_dissolveLevel}) hash.AddInt(v);
  hash.AddU8(m_finishCount);
  hash.AddU8(m_blink);
  for (int i = 0; i < kDerbyObjectCount; ++i) {
    const CRollerDerbyObject* o = m_objects[static_cast<std::size_t>(i)].get();
    if (!o || o->Kind() == DerbyKind::Camera) continue;
    // The slot number goes in too, so the same object in another slot gives a different hash.
    hash.AddInt(i);
    o->HashState(hash);
  }
}

// Picks the face for a player's panel, the first matching case winning. Being knocked over beats a
// place or a doubled pill, and low energy beats being blown up: at energy 15 a blown-up racer
// still shows 1. Without this screen or its racer the answer is the plain 5.
int RollerDerbyFaceExpression(int player) {
  const auto* screen = dynamic_cast<CRollerDerbyScreen*>(gCurrentScreen);
  const CRollerDerbyRacer* r = screen ? DerbyRacer(screen->m_objects, player) : nullptr;
  if (!r) return 5;
  if (r->m_animation == kDerbyKnockedOver) return 3;
  if (gPlayers[player].place >= 0 || r->m_pillMultiplier == 2) return 2;
  const int energy = gPlayers[player].energy;
  if (energy < 2) return 0;
  if (energy < 20) return 1;
  if (r->m_animation == kDerbyBlownUp) return 4;
  return 5;
}
