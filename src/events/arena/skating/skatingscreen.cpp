/*
 * Runs the figure skating event from loading to the final ranking. The constructor builds one
 * palette that the pictures are remapped to, puts the four skaters into entries 0..3 of m_world
 * and draws the picture that serves as the intro's backdrop. After that, Step either advances the
 * intro or runs the rink objects and sorts the visible ones into m_drawList, which Draw then
 * paints. A picture drawn in one frame is shown by the flip in the next Step. Energy and stocks
 * come from gPlayers and points from the skaters; the destructor joins them into places before it
 * empties m_world.
 */
#include "events/arena/skating/skatingscreen.h"

#include <algorithm>
#include <cstdint>

#include "base/str.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/blockpicture.h"
#include "display/colour.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "display/spriteset.h"
#include "events/arena/arenahud.h"
#include "events/arena/skating/skatingplayer.h"
#include "frontend/recordtext.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "net/netsession.h"
#include "platform/font.h"
#include "screen/eventhud.h"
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

constexpr int kFadeSteps = 64;
constexpr int kViewHeight = 400;
constexpr int kBackgroundLift = 40;
// Seat k owns the 32 palette entries from 120 + 32 * k, so the four blocks fill 120..247. Entry
// 119 lies just below them and is not overwritten when a seat's colours are copied in.
constexpr int kSeatPaletteFirst = 120;
constexpr int kSeatPaletteCount = 32;
constexpr int kHudGreenEntry = 119;
constexpr int kWeaponIconFrame = 41;
constexpr int kIntroSize = 300;
constexpr int kIntroX = 170, kIntroY = 50;
constexpr int kDissolveStep = 8;

// Indexed by character number, not by seat: two seats with the same character load the same files,
// each into its own block of colours.
struct SeatFiles {
  const char* skater;
  const char* weapon;
};
// clang-format off
constexpr SeatFiles kSeatFiles[kCharacterCount] = {
    {"skate\\gcskt8.mbm", "jc\\pizza2.mbm"},   {"skate\\Apeskt8.mbm", "jc\\banana2.mbm"},
    {"skate\\stskt8.mbm", "jc\\dumbell2.mbm"}, {"skate\\amskt8.mbm", "jc\\dagger2.mbm"},
    {"skate\\rooskt8.mbm", "jc\\boomran2.mbm"}, {"skate\\aliensk8.mbm", "jc\\sship2.mbm"},
};
// clang-format on

constexpr int kEnergyMaxima[2] = {100, 0};
constexpr char kBarLabels[2][kBarLabelSize] = {"energy", ""};

std::unique_ptr<CSpriteSet> LoadSet(const char* name, int flags) {
  return std::make_unique<CSpriteSet>((gDataPath + name).Text(), flags);
}

// Clamped because the result indexes seat tables: a slot of -1 becomes seat 0.
int LocalSeat() { return std::clamp(NetOwnSlot(0), 0, kSkaterCount - 1); }

}  // namespace

// The intro waits for the announcer; on the base's game clock it ends at the
// same frame on every machine.
CSkatingScreen::CSkatingScreen() : CEventScreen(kSkatingFrameMs, FrameOrder::kExchangeThenStep, true) {
  // Drains the characters typed before the event, so that none of them is read later as if it
  // belonged to it.
  while (GetTypedChar() != 0) {}
  ShowLoadingScreen(0, (gVideoPath + "video\\loading6.mbm").Text());
  LoadSounds();
  DrawLoadingProgress(10, 1);

  m_statusPanel = std::make_unique<CDDDib>((gDataPath + "jc\\statnew.bmp").Text(), 1, 0);
  // The status panel's palette becomes the palette of the whole event. The panel keeps its own
  // reference, hence the AddRef for the second holder.
  m_palette = PaletteRef(m_statusPanel->GetSurface() ? m_statusPanel->GetPalette() : nullptr);
  if (m_palette) m_palette->AddRef();
  DrawLoadingProgress(20, 1);

  m_background = std::make_unique<CBlockPicture>((gDataPath + "skate\\back.bbm").Text());
  if (m_palette) {
    // The green is set before the pictures are remapped, so their colours are matched against the
    // final entry.
    const plat::PaletteEntry green{0, 250, 0, 0};
    m_palette->SetEntries(kHudGreenEntry, 1, &green);
    // Only entries 2..119 are offered to the background, since the seat blocks from 120 on are
    // filled later and would change its colours.
    m_background->RemapToPalette(*m_palette, 2, 118);
  }
  DrawLoadingProgress(30, 1);

  for (int seat = 0; seat < kSkaterCount; ++seat) {
    LoadSeatPictures(seat);
    DrawLoadingProgress(40 + 10 * seat, 1);
  }

  // The fence and the stars may also use entries of the seat blocks, so they are remapped only
  // after LoadSeatPictures has filled those for all four seats.
  m_fence = LoadSet("skate\\fence.mbm", kSpriteLoadAll);
  m_fence->RemapToPalette(m_palette.get(), 2, 254, 0, 0);
  m_smallStars = LoadSet("jc\\star1.mbm", kSpriteLoadAll);
  m_smallStars->RemapToPalette(m_palette.get(), 2, 250, 1, 0);
  m_stunStars = LoadSet("jc\\star2.mbm", kSpriteLoadAll);
  m_stunStars->RemapToPalette(m_palette.get(), 2, 250, 1, 0);
  DrawLoadingProgress(80, 1);
  m_icons = LoadSet("jc\\icons.mbm", kSpriteLoadAll);
  m_icons->RemapToPalette(m_palette.get(), 2, 32, 1, 0);

  // Loading takes far longer than a frame; restarting the timer keeps that time out of the frame
  // clock.
  if (gTimers && FrameTimer() >= 0) gTimers->Restart(FrameTimer());
  m_frameCounter = 0;
  m_introIndex = 1;
  m_dissolveLevel = 0;
  DrawLoadingProgress(90, 1);

  for (int seat = 0; seat < kSkaterCount; ++seat) {
    const auto k = static_cast<std::size_t>(seat);
    // The skaters receive plain pointers to the sets, which therefore have to be loaded by now and
    // outlive them. SkaterOfSeat relies on seat k being in entry k.
    m_world.objects[k] = new CSkater(this, seat, m_skaterSets[k].get(), m_weaponSets[k].get());
  }

  m_introPictures = LoadSet("skate\\skic.mbm", kSpriteLoadHeaders);
  // Filled by DrawFirstPicture with the whole 640 x 480 picture, then copied back under every
  // intro frame.
  m_savedPicture = std::make_unique<CDDDib>(640, 480, 0, 0, 0);
  CreateMenuDialog(m_palette.get());

  m_hudFont = std::make_unique<CBitmapFont>(32, 96, 20, 0, 700, 0, 0, 0, plat::kFixedPitch, nullptr);
  m_hudFont->SetInkColour(plat::PaletteEntry{0, 248, 0, 0});
  m_hudFont->RemapToPalette(m_palette.get(), 0, 256, 1, 0);

  if (const char* record = GetRecordText(6)) m_recordText = record;
  // The skaters and what they throw.
  for (int seat = 0; seat < kSkaterCount; ++seat) {
    NeedSprites(m_skaterSets[static_cast<std::size_t>(seat)].get());
    NeedSprites(m_weaponSets[static_cast<std::size_t>(seat)].get());
  }
  DrawLoadingProgress(100, 1);
  EndLoadingScreen();
  SyncEventStart();

  m_introSurface = std::make_unique<CDDDib>(kIntroSize, kIntroSize, 0, 0, 0);
  // The dissolve keeps working on m_introSurface, which DrawIntroPicture repaints before each use.
  m_introDissolve = std::make_unique<CDissolve>(gBackDib, ClipRect{kIntroX, kIntroY, kIntroSize, kIntroSize}, nullptr,
                                                m_introSurface.get(), 1);
  if (gSoundSystem && Slot(SkatingSound::CrowdAmbience) >= 0)
    gSoundSystem->Play(Slot(SkatingSound::CrowdAmbience), 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 1);
  InitStatusBars(m_statusPanel.get(), 2, kEnergyMaxima, kBarLabels, 120, 128);
  if (gFacePanel) gFacePanel->SetExpressionCallback(SkatingFaceExpression);
  m_clipper = ClipperRef(CreateRectClipper(ClipRect{0, 0, 640, kViewHeight}));
  if (gBackDib && m_clipper) gBackDib->SetClipper(m_clipper.get());
  // Needs the skaters, the clipper and the status bars set up above, and also fades the palette
  // in.
  DrawFirstPicture();
  m_introState = 0;
}

void CSkatingScreen::LoadSounds() {
  if (!gSoundSystem) return;
  struct File {
    SkatingSound sound;
    bool data;
    const char* name;
  };
  // The flag picks the folder: true for gDataPath, false for gExePath. The order of the rows is
  // free, because each slot is found by its enum value.
  static constexpr File kFilesOfSounds[] = {
      {SkatingSound::IceSkating, true, "skate\\iceskat1.wav"},
      {SkatingSound::Announcer, true, "extra\\events\\annfskat.wav"},
      {SkatingSound::Cheer, false, "sounds\\cheer.wav"},
      {SkatingSound::CrowdBoo, false, "sounds\\crowdboA.wav"},
      {SkatingSound::CrowdAmbience, false, "sounds\\crowdamb.wav"},
      {SkatingSound::Beep, false, "sounds\\beep.wav"},
      {SkatingSound::PowerPill, false, "sounds\\powerpil.wav"},
  };
  for (const File& f : kFilesOfSounds) {
    m_sounds[static_cast<std::size_t>(f.sound)] = CSoundSlot::Load((f.data ? gDataPath : gExePath) + f.name);
  }
}

void CSkatingScreen::LoadSeatPictures(int seat) {
  PlayerRecord& record = gPlayers[seat];
  // A record without a valid character shows character 0's pictures instead of indexing past the
  // table.
  const int character = IsCharacter(record.character) ? record.character : 0;
  auto& skaterSet = m_skaterSets[static_cast<std::size_t>(seat)];
  auto& weaponSet = m_weaponSets[static_cast<std::size_t>(seat)];
  skaterSet = LoadSet(kSeatFiles[character].skater, kSpriteLoadAll);
  weaponSet = LoadSet(kSeatFiles[character].weapon, kSpriteLoadAll);
  CSpriteSet* skater = skaterSet.get();
  CSpriteSet* weapon = weaponSet.get();
  const int first = kSeatPaletteFirst + kSeatPaletteCount * seat;
  if (m_palette) {
    // Only the skater's own colours go into the seat's block. Its weapon is remapped to the same
    // 32 entries and so has to make do with them. For seat 2 the block is 184..215.
    if (const CDDPalette* own = skater->GetPalette(1)) m_palette->CopyEntries(first, kSeatPaletteCount, 2, own);
  }
  skater->RemapToPalette(m_palette.get(), first, kSeatPaletteCount, 1, 0);
  weapon->RemapToPalette(m_palette.get(), first, kSeatPaletteCount, 1, 0);
  record.result = 0;
}

void CSkatingScreen::DrawFirstPicture() {
  // Every skater's screen position, the same on every machine: projecting
  // changes nothing of the game.
  for (int seat = 0; seat < kSkaterCount; ++seat)
    if (CSkater* s = SkaterOfSeat(m_world.objects, seat)) s->Project();
  if (!gBackDib) return;
  const CSkater* local = SkaterOfSeat(m_world.objects, LocalSeat());
  // Puts the local skater in the middle of the 640 x 400 view: a screen x of 500 gives an origin
  // of 180, so it appears at 320. Without a skater the origin is 0, 0.
  const int vx = local ? local->m_screenX - 320 : 0, vy = local ? local->m_screenY - 200 : 0;
  m_lastView[0] = {vx, vy};
  m_lastView[1] = {vx, vy};
  if (m_background) m_background->Draw(gBackDib, 0, 0, 640, kViewHeight, vx, vy - kBackgroundLift);
  if (m_fence) m_fence->Draw(1, gBackDib, 358 - vx, 345 - vy);
  gBackDib->SetClipper(nullptr);
  if (m_statusPanel.get()) gBackDib->Blt(0, 400, 640, 100, m_statusPanel.get(), 0, 0);
  int energies[kSkaterCount];
  for (int k = 0; k < kSkaterCount; ++k) energies[k] = gPlayers[k].energy;
  DrawStatusBars(m_statusPanel.get(), 0, energies, nullptr);
  if (m_savedPicture.get()) m_savedPicture->Blt(0, 0, 640, 480, gBackDib, 0, 0);
  if (gFrontDib) gFrontDib->Blt(0, 0, 640, 480, gBackDib, 0, 0);
  FadePalette(m_palette.get(), kFadeSteps, 1);
}

CSkatingScreen::~CSkatingScreen() {
  // Has to come before m_world.Clear(), as the points are read from the skaters.
  RankPlayers(m_world.objects);
  if (gSoundSystem) {
    for (std::size_t i = 0; i < m_sounds.size(); ++i)
      if (m_sounds[i].Get() >= 0 && i != static_cast<std::size_t>(SkatingSound::Announcer))
        gSoundSystem->Stop(m_sounds[i].Get());
  }
  FadePalette(m_palette.get(), kFadeSteps, 0);
  // The back buffer is global and outlives this screen, so it must not keep the clipper that goes
  // away with it.
  if (gBackDib && m_clipper) gBackDib->SetClipper(nullptr);
  if (m_background) m_background->Free();
  m_world.Clear();
}

void CSkatingScreen::OnActivate() {
  const int slot = Slot(SkatingSound::CrowdAmbience);
  if (gSoundSystem && slot >= 0) gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 1);
}

void CSkatingScreen::PlaySound(SkatingSound sound) const {
  const int slot = Slot(sound);
  if (gSoundSystem && slot >= 0) gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
}

// False without a sound system as well; callers then ask for the sound again and PlaySound does
// nothing.
bool CSkatingScreen::SoundPlaying(SkatingSound sound) const {
  const int slot = Slot(sound);
  return gSoundSystem && slot >= 0 && gSoundSystem->IsPlaying(slot) != 0;
}

// --- Frame -------------------------------------------------------------------

int CSkatingScreen::Step(int received) {
  // Taken before IntroStep can change the state, so the frame in which the intro ends still counts
  // as an intro frame and Draw leaves it alone.
  m_playFrame = m_introState >= kSkatingIntroRunning;
  if (!m_playFrame) {
    // A machine that ended the event during the intro ends it here too.
    if (NetEndFlag(received)) return kFinished;
    IntroStep();
    return kGoOn;
  }
  // The intro leaves the counter at 1, so the first play frame is 2. Draw has made no picture by
  // then, hence no flip before 3. Frame 3600 is still played; 3601 ends the event.
  ++m_frameCounter;
  if (m_frameCounter > 2) FlipScreen();
  if (NetEndFlag(received) || m_frameCounter > kSkatingFrames) return kFinished;

  // Restarted only once the last playing has run out, and only for the local seat, so each machine
  // hears its own skater.
  if (const CSkater* local = SkaterOfSeat(m_world.objects, LocalSeat());
      local && (local->m_state == kSkaterStriding || local->m_state == kSkaterTrick) &&
      !SoundPlaying(SkatingSound::IceSkating))
    PlaySound(SkatingSound::IceSkating);

  RunObjects();
  SendInputs();

  // Holds entry numbers, not pointers. The lowest depth sorts first and is painted first, so later
  // objects cover it. Draw depends on this list being rebuilt after the objects have moved.
  m_drawCount = 0;
  for (int i = 0; i < kSkatingObjectCount; ++i) {
    const CSkatingObject* o = m_world.objects[static_cast<std::size_t>(i)];
    if (o && o->m_visible) m_drawList[static_cast<std::size_t>(m_drawCount++)] = i;
  }
  std::sort(m_drawList.begin(), m_drawList.begin() + m_drawCount,
            [this](int a, int b) { return CompareSkatingDepth(m_world.objects, a, b) < 0; });
  return kGoOn;
}

// The intro draws its own pictures.
void CSkatingScreen::Draw() {
  if (!m_playFrame) return;
  DrawViews();
  DrawStatus();
  DrawHud();
}

void CSkatingScreen::RunObjects() {
  // Entries are read afresh: an object may empty its own entry, and a
  // weapon thrown in a pass takes part in the rest of it.
  for (int i = 0; i < kSkatingObjectCount; ++i)
    if (CSkatingObject* o = m_world.objects[static_cast<std::size_t>(i)]) o->Interact(m_world.objects);
  // Starts only when every Interact is done, so hits and contacts are settled before anybody's own
  // step. Entry order is the same on every machine and must stay so, or their games would drift
  // apart.
  for (int i = 0; i < kSkatingObjectCount; ++i)
    if (CSkatingObject* o = m_world.objects[static_cast<std::size_t>(i)]) o->Update(m_world.objects);
}

void CSkatingScreen::DrawViews() {
  if (!gBackDib) return;
  if (gPlayMode == kPlayTwoLocal) {
    DrawView(0, SkaterOfSeat(m_world.objects, 0), 0, 320);
    DrawView(1, SkaterOfSeat(m_world.objects, 1), 320, 320);
    // Drawn after both views, because its columns 319..321 cover the edges of both.
    gBackDib->Fill(319, 0, 3, kViewHeight, 0);
  } else {
    DrawView(0, SkaterOfSeat(m_world.objects, LocalSeat()), 0, 640);
  }
}

// Paints one view in the columns from offset on. Without a skater, the view stays at its last
// origin.
void CSkatingScreen::DrawView(int view, CSkater* skater, int offset, int width) {
  std::array<int, 2>& last = m_lastView[static_cast<std::size_t>(view & 1)];
  int ox = last[0], oy = last[1];
  // RUVUVERU's hop would shake the view: it stays where it was.
  const bool hopping = skater && gPlayers[skater->m_seat].character == kRuvuveru && skater->m_state == kSkaterTrick &&
                       skater->m_trick == 10 && skater->m_step > 1;
  if (skater && !hopping) {
    // Half the view's width keeps the skater centred: with a width of 320 and a screen x of 500
    // the origin is 340, which puts it at 160 within the view.
    ox = skater->m_screenX - width / 2;
    oy = skater->m_screenY - 200;
  }
  last = {ox, oy};
  if (m_clipper) {
    // Limits all drawing to this view's columns, so that objects near its edge don't spill into
    // the neighbouring view.
    m_clipper->SetRect(ClipRect{offset, 0, width, kViewHeight});
    gBackDib->SetClipper(m_clipper.get());
  }
  if (m_background) m_background->Draw(gBackDib, offset, 0, width, kViewHeight, ox, oy - kBackgroundLift);
  for (int k = 0; k < m_drawCount; ++k)
    if (CSkatingObject* o = m_world.objects[static_cast<std::size_t>(m_drawList[static_cast<std::size_t>(k)])])
      o->Draw(gBackDib, ox, oy, offset, 0);
  if (m_fence) {
    // The fence comes after the objects and therefore covers any skater behind it. World positions
    // become screen positions by taking off the origin and adding the view's offset.
    gBackDib->Blt(340 - ox + offset, 353 - oy, 28, 100, m_fence->GetSurface(2), 0, 0);
    gBackDib->BltKeyed(358 - ox + offset, 345 - oy, 780, 281, m_fence->GetSurface(1), 0, 0);
  }
  gBackDib->SetClipper(nullptr);
}

void CSkatingScreen::DrawStatus() {
  if (!gBackDib) return;
  int energies[kSkaterCount], points[kSkaterCount], stars[kSkaterCount];
  for (int k = 0; k < kSkaterCount; ++k) {
    const CSkater* s = SkaterOfSeat(m_world.objects, k);
    energies[k] = gPlayers[k].energy;
    points[k] = s ? s->m_points : 0;
    // The mark on the energy bar shows a doubled speed multiplier.
    stars[k] = s && s->m_speedMultiplier == 2 ? 1 : 0;
  }
  DrawStatusBars(m_statusPanel.get(), 0, energies, stars);
  DrawStatusBars(m_statusPanel.get(), 1, points, nullptr);

  for (int k = 0; k < kSkaterCount; ++k) {
    const CSkater* s = SkaterOfSeat(m_world.objects, k);
    if (!s) continue;
    const int x = 90 + 160 * k, y = 456;
    // -1 means that no number is drawn; a stock of 0 is still shown as 0.
    int stock = -1;
    // The order decides: a selected weapon hides the pill icon, while a selected pill wins over
    // attack and trick.
    if (s->m_selectedAction == kSelectWeapon) {
      if (CSpriteSet* w = m_weaponSets[static_cast<std::size_t>(k)].get()) w->Draw(kWeaponIconFrame, gBackDib, x, y);
      stock = gPlayers[k].weapons;
    } else if (s->m_pillSelected) {
      if (m_icons) m_icons->Draw(1, gBackDib, x, y);
      stock = gPlayers[k].pills;
    } else if (s->m_selectedAction == kSelectAttack) {
      if (m_icons) m_icons->Draw(2, gBackDib, x, y);
    } else if (s->m_selectedAction == kSelectTrick) {
      if (m_icons) m_icons->Draw(3, gBackDib, x, y);
    }
    if (stock >= 0 && gCharFont) gCharFont->DrawText(gBackDib, x + 25, y, CStr::FromInt(stock).Text());
  }
}

// 20 frames of 50 ms make a second: frame 70 gives 180 - 3 = 177 seconds. The lower bound keeps
// counts past 3600 from turning negative.
std::string SkatingTimeText(int frameCounter) { return ClockText(std::max(0, 180 - frameCounter / 20)); }

int SkatingBestScore(const SkatingObjectList& list, int localSeat) {
  const auto pointsOf = [&](int seat) {
    const CSkater* k = SkaterOfSeat(list, seat);
    return k ? k->m_points : 0;
  };
  // The local seat counts whether or not a person plays it; other seats only when human. A missing
  // skater has 0 points.
  int best = pointsOf(localSeat);
  for (int k = 0; k < kSkaterCount; ++k)
    if (k != localSeat && gPlayers[k].human && pointsOf(k) > best) best = pointsOf(k);
  return best;
}

void CSkatingScreen::DrawHud() {
  if (m_pauseMenu && gBackDib) m_pauseMenu->FillTiled(gBackDib, 445, 335, 180, 60);
  const int s = 180 - m_frameCounter / 20;
  // Beeps once a second at 4, 3, 2, 1 and 0 seconds left, that is at frames 3520, 3540, 3560, 3580
  // and 3600. It stands before the font test, so it sounds even when nothing can be drawn.
  if (s <= 4 && m_frameCounter % 20 == 0 && !SoundPlaying(SkatingSound::Beep)) PlaySound(SkatingSound::Beep);
  if (!m_hudFont || !gBackDib) return;

  const int best = SkatingBestScore(m_world.objects, LocalSeat());
  DrawArenaScoreBox(*m_hudFont, SkatingTimeText(m_frameCounter), m_recordText, best);
}

// --- Intro -------------------------------------------------------------------

void CSkatingScreen::DrawIntroPicture(int levelStep) {
  // Shows the picture made in the previous call, then builds the next one from the clean backdrop,
  // as the dissolve has painted over the last.
  FlipScreen();
  if (gBackDib && m_savedPicture) gBackDib->Blt(0, 0, 640, 480, m_savedPicture.get(), 0, 0);
  if (m_introSurface.get()) {
    m_introSurface->Fill(0, 0, kIntroSize, kIntroSize, 1);
    if (m_introPictures) m_introPictures->Draw(m_introIndex, m_introSurface.get(), 0, 0);
  }
  if (m_introDissolve) m_introDissolve->Draw(m_dissolveLevel);
  // Changed after drawing, so a fade in begins at level 0 and, in steps of 8, reaches 64 after
  // eight calls.
  m_dissolveLevel = std::clamp(m_dissolveLevel + levelStep, 0, 64);
  if (++m_introIndex > m_introCount) m_introIndex = 1;
  // Holds the counter still through the intro, so play begins from the same count however long the
  // intro took.
  m_frameCounter = 1;
}

void CSkatingScreen::IntroStep() {
  if (m_introState == 0) {
    PlaySound(SkatingSound::Announcer);
    // At least 1, so that picture index 1 stays within the cycle; with low memory the first
    // picture is shown without animation.
    m_introCount = gLowMemory || !m_introPictures ? 1 : std::max(1, m_introPictures->GetFrameCount());
    // Runs on into the switch, so the first intro picture is drawn in this same call.
    m_introState = 1;
  }
  switch (m_introState) {
    case 1: DrawIntroPicture(kDissolveStep); break;
    case 2: DrawIntroPicture(-kDissolveStep); break;
    case 3:
      FlipScreen();
      if (gBackDib && m_savedPicture) gBackDib->Blt(0, 0, 640, 480, m_savedPicture.get(), 0, 0);
      break;
    default: break;
  }
  // Moves the intro on to its next state, guided by the dissolve level and the announcer's sound;
  // true means the intro pictures are finished with.
  if (StepEventTitle(m_introState, m_dissolveLevel, Slot(SkatingSound::Announcer))) FreeIntro();
  SendInputs();
}

void CSkatingScreen::FreeIntro() {
  m_introPictures.reset();
  // Goes before the surface it draws from.
  m_introDissolve.reset();
  m_introSurface.reset();
  m_sounds[static_cast<std::size_t>(SkatingSound::Announcer)].Reset();
  m_savedPicture.reset();
}

// --- Ranking and faces ---------------------------------------------------------

std::array<int, kSkaterCount> RankSkaters(const std::array<SkatingStanding, kSkaterCount>& standings) {
  // A character without a maximum energy counts 0 per cent.
  const auto percent = [](const SkatingStanding& s) {
    // Multiplied in 64 bits so that a large energy cannot overflow. The division drops fractions,
    // so close energies can tie.
    return s.maxEnergy > 0 ? std::int64_t{s.energy} * 100 / s.maxEnergy : std::int64_t{0};
  };
  // Each round gives the next place to the best seat still at -1. Points 5, 5, 3, 5 with 50, 80,
  // 90 and 80 per cent give places 2, 0, 3, 1.
  std::array<int, kSkaterCount> place{-1, -1, -1, -1};
  for (int round = 0; round < kSkaterCount; ++round) {
    int chosen = -1;
    for (int k = 0; k < kSkaterCount; ++k) {
      if (place[static_cast<std::size_t>(k)] >= 0) continue;
      if (chosen < 0) {
        chosen = k;
        continue;
      }
      const SkatingStanding& a = standings[static_cast<std::size_t>(k)];
      const SkatingStanding& b = standings[static_cast<std::size_t>(chosen)];
      // Strictly greater, so on a full tie the lower seat, which was met first, keeps the better
      // place.
      if (a.points > b.points || (a.points == b.points && percent(a) > percent(b))) chosen = k;
    }
    // One seat is placed per round, so at least one is always left and chosen is never -1 here.
    place[static_cast<std::size_t>(chosen)] = round;
  }
  return place;
}

void CSkatingScreen::RankPlayers(const SkatingObjectList& list) {
  std::array<SkatingStanding, kSkaterCount> standings{};
  for (int k = 0; k < kSkaterCount; ++k) {
    const CSkater* s = SkaterOfSeat(list, k);
    // A seat without a skater ranks with 0 points and 0 per cent. Place 0 is the winner.
    standings[static_cast<std::size_t>(k)] = {s ? s->m_points : 0, gPlayers[k].energy, s ? s->m_maxEnergy : 0};
    gPlayers[k].result = standings[static_cast<std::size_t>(k)].points;
  }
  const std::array<int, kSkaterCount> places = RankSkaters(standings);
  for (int k = 0; k < kSkaterCount; ++k) gPlayers[k].place = places[static_cast<std::size_t>(k)];
}

int SkatingFaceExpression(int seat) {
  // The cast gives null when another screen, or none, is current; the panel then gets the start
  // face.
  auto* screen = dynamic_cast<CSkatingScreen*>(gCurrentScreen);
  return screen ? SkatingFaceExpression(screen->World().objects, seat) : kFaceStartExpression;
}

int SkatingFaceExpression(SkatingObjectList& list, int seat) {
  // The panel may still ask once the event's skaters are gone.
  CSkater* s = SkaterOfSeat(list, seat);
  if (!s) return kFaceStartExpression;
  // Asking changes the answer: a gain in points shows face 2 once and is then marked as shown, so
  // a second call in the same frame would miss it.
  if (s->m_points > s->m_pointsShown) {
    s->m_pointsShown = s->m_points;
    return 2;
  }
  if (s->m_speedMultiplier == 2) return 2;
  // With a maximum of 100, a fallen skater shows 0 below 10 energy, 1 below 25 and 3 from there
  // on; one on its feet shows 5 from 50 up and 4 below.
  const int energy = gPlayers[seat].energy, max = s->m_maxEnergy;
  if (s->m_state == kSkaterDown) {
    if (energy < 10) return 0;
    if (energy < max / 4) return 1;
    return 3;
  }
  return energy >= max / 2 ? 5 : 4;
}

void CSkatingScreen::HashState(CStateHash& hash) const {
  hash.AddInt(m_frameCounter);
  hash.AddInt(m_introState);
  for (int i = 0; i < kSkatingObjectCount; ++i) {
    const CSkatingObject* o = m_world.objects[static_cast<std::size_t>(i)];
    if (!o) continue;
    // The entry number goes in before the object, so equal objects in different entries give
    // different hashes. View origins and the draw list stay out, since they depend on which seat
    // is local.
    hash.AddInt(i);
    o->HashState(hash);
  }
}
