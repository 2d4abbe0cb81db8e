/*
 * Runs one arena event from loading to the final ranking. The constructor loads the art onto one
 * shared palette, puts four competitors in the first slots of the object table and paints a still
 * view. Step then plays the intro until its phase reaches 4; after that each frame lets the
 * objects interact, updates them, sends the inputs, sorts the visible ones by depth and runs the
 * cannon, which fills free slots with falling items. Draw shows that sorted list through one or
 * two scrolling views, with status bars and boxes below. The table, the cannon and the random
 * draws must run alike on every machine, so their order matters. The destructor writes results and
 * places into the player records.
 */
#include "events/arena/javelin/javelinscreen.h"

#include <algorithm>
#include <climits>
#include <string>

#include "base/random.h"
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
#include "events/arena/javelin/javelinitems.h"
#include "events/arena/javelin/javelinplayer.h"
#include "frontend/recordtext.h"
#include "input/controls.h"
#include "input/keyboard.h"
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

constexpr int kFadeSteps = 64;
constexpr int kFacePictureSize = 300;
constexpr int kViewHeight = 400;
// Each seat owns 32 palette entries: slot 0 has 120 to 151, slot 1 from 152, slot 2 from 184 and
// slot 3 from 216 to 247. The background keeps to the entries below 120, so a competitor's colours
// cannot disturb it.
constexpr int kFirstBodyEntry = 120, kBodyEntries = 32;
// All are values of m_cannonCounter, which goes up by one per play frame. A shot sets it back to
// 1, not 0, so a gap value of 10 puts shots 9 frames apart.
constexpr int kCannonWaveStart = 60, kCannonShotGap = 10, kCannonWaveEnd = 20, kShotsPerWave = 3;
// The same picture that ends a wave, so the cannon comes to rest without a jump.
constexpr int kDefaultCannonFrame = 20;

// clang-format off
constexpr EventSoundFile kSoundFiles[kJavelinSoundCount] = {
    {false, "sounds\\bomb.wav"},    {true, "jc\\fallobj3.wav"},   {false, "sounds\\GrabAmmo.wav"},
    {false, "sounds\\Grab$.wav"},   {false, "sounds\\cheer.wav"}, {false, "sounds\\crowdboA.wav"},
    {false, "sounds\\juice3.wav"},  {true, "jc\\cannon.wav"},     {false, "sounds\\crowdamb.wav"},
    {false, "sounds\\beep.wav"},    {true, "extra\\events\\annjavln.wav"}, {false, "sounds\\powerpil.wav"},
};
// clang-format on

struct CharacterSets {
  const char* body;
  const char* weapon;
};
// clang-format off
constexpr CharacterSets kCharacterSets[kCharacterCount] = {
    {"jc\\gcjav8.mbm", "jc\\pizza2.mbm"},    {"jc\\Apejav8.mbm", "jc\\banana2.mbm"},
    {"jc\\studjav8.mbm", "jc\\dumbell2.mbm"}, {"jc\\amjav8.mbm", "jc\\dagger2.mbm"},
    {"jc\\roojav8.mbm", "jc\\boomran2.mbm"},  {"jc\\J8alien.mbm", "jc\\sship2.mbm"},
};
// clang-format on

std::unique_ptr<CSpriteSet> LoadSet(const char* name, int flags) {
  return std::make_unique<CSpriteSet>((gDataPath + name).Text(), flags);
}

constexpr int kBarMaxima[2] = {100, 0};
constexpr char kBarLabels[2][kBarLabelSize] = {"energy", ""};

}  // namespace

// The intro waits for the announcer: on the base's game clock it ends at the
// same frame on every machine.
CJavelinScreen::CJavelinScreen() : CEventScreen(kJavelinFrameMs, FrameOrder::kExchangeThenStep, true) {
  // Empties the keyboard queue, so keys typed before the event are not taken as input to it.
  while (GetTypedChar() != 0) {}
  ShowLoadingScreen(0, (gVideoPath + "video\\loading9.mbm").Text());

  // The position in kSoundFiles is the sound's index everywhere else, so the table must keep the
  // order of the kJavelinSound constants. Without a sound system the slots stay as they were
  // built.
  for (int i = 0; i < kJavelinSoundCount && gSoundSystem; ++i)
    m_sounds[static_cast<std::size_t>(i)] = LoadEventSound(kSoundFiles[i]);
  DrawLoadingProgress(10, 1);

  m_statusPanel = std::make_unique<CDDDib>((gDataPath + "jc\\statnew.bmp").Text(), 0, 0);
  // The panel keeps its own hold on the palette, so the reference counted here needs a count of
  // its own; without the AddRef the palette would be released once too often.
  m_palette = PaletteRef(m_statusPanel->GetPalette());
  if (m_palette) m_palette->AddRef();
  m_background = std::make_unique<CBlockPicture>((gDataPath + "jc\\back.bbm").Text());
  if (m_palette) m_background->RemapToPalette(*m_palette, 2, 118);
  DrawLoadingProgress(20, 1);

  for (int slot = 0; slot < kPlayerCount; ++slot) {
    const int character = gPlayers[slot].character;
    // The character number indexes kCharacterSets directly, so this test also guards the table. A
    // seat that fails it gets no sprite sets, and code that draws them has to allow for null.
    if (IsCharacter(character)) {
      m_world.bodySprites[static_cast<std::size_t>(slot)] = LoadSet(kCharacterSets[character].body, kSpriteLoadAll);
      m_world.weaponSprites[static_cast<std::size_t>(slot)] = LoadSet(kCharacterSets[character].weapon, kSpriteLoadAll);
      CSpriteSet* body = m_world.bodySprites[static_cast<std::size_t>(slot)].get();
      CSpriteSet* weapon = m_world.weaponSprites[static_cast<std::size_t>(slot)].get();
      const int first = kFirstBodyEntry + kBodyEntries * slot;
      if (m_palette) {
        // The body set's own colours go into the seat's range before anything is matched to it.
        // Remapping first would match the pictures against whatever colours stood there. The
        // weapon gets no colours of its own and is matched to the body's.
        if (const CDDPalette* own = body->GetPalette(1)) m_palette->CopyEntries(first, kBodyEntries, 2, own);
        body->RemapToPalette(m_palette.get(), first, kBodyEntries, 1, 0);
        weapon->RemapToPalette(m_palette.get(), first, kBodyEntries, 1, 0);
      }
    }
    // Cleared for every seat, also one without a character; RankPlayers fills it at the end.
    gPlayers[slot].result = 0;
    DrawLoadingProgress(30 + 10 * slot, 1);
  }

  m_world.itemSprites = LoadSet("jc\\objects.mbm", kSpriteLoadAll);
  // The shared sets are matched after the seats' loop because their range, from entry 2 up,
  // includes the body colours, which are final only now.
  m_world.itemSprites->RemapToPalette(m_palette.get(), 2, 254, 1, 0);
  m_fenceSprites = LoadSet("jc\\fence.mbm", kSpriteLoadAll);
  m_fenceSprites->RemapToPalette(m_palette.get(), 2, 254, 0, 0);
  DrawLoadingProgress(70, 1);
  m_cannonSprites = LoadSet("jc\\Canfire8.mbm", kSpriteLoadSurfaces);
  m_cannonSprites->RemapToPalette(m_palette.get(), 2, 254, 0, 0);
  DrawLoadingProgress(80, 1);
  m_hitStarSprites = LoadSet("jc\\star1.mbm", kSpriteLoadAll);
  m_hitStarSprites->RemapToPalette(m_palette.get(), 2, 250, 1, 0);
  m_dazeStarSprites = LoadSet("jc\\star2.mbm", kSpriteLoadAll);
  m_dazeStarSprites->RemapToPalette(m_palette.get(), 2, 250, 1, 0);
  m_iconSprites = LoadSet("jc\\icons.mbm", kSpriteLoadAll);
  m_iconSprites->RemapToPalette(m_palette.get(), 2, 32, 1, 0);

  if (gTimers && FrameTimer() >= 0) gTimers->Restart(FrameTimer());
  m_frameCounter = 0;
  m_faceFrame = 1;
  m_dissolveLevel = 0;
  m_cannonCounter = 0;
  m_waveOn = 0;
  DrawLoadingProgress(90, 1);

  // The local player's competitor first, then the others by slot; every
  // machine makes the same four.
  const int own = std::clamp(NetOwnSlot(0), 0, kPlayerCount - 1);
  for (int n = 0; n < kPlayerCount; ++n) {
    // With own = 2 the order is 2, 0, 1, 3: the slots below own move back by one place, and those
    // above it keep theirs.
    const int slot = n == 0 ? own : (n <= own ? n - 1 : n);
    auto* player = new CJavelinPlayer(this, slot);
    player->m_direction = 1;
    m_world.objects[static_cast<std::size_t>(slot)] = player;
  }

  m_font = std::make_unique<CBitmapFont>(32, 96, 20, 0, 700, 0, 0, 0, 0, nullptr);
  m_font->SetInkColour(plat::PaletteEntry{0, 248, 0, 0});
  m_font->RemapToPalette(m_palette.get(), 0, 256, 1, 0);
  if (const char* record = GetRecordText(9)) m_recordText = record;
  m_faceSprites = LoadSet("jc\\jcc.mbm", kSpriteLoadHeaders);
  m_savedPicture = std::make_unique<CDDDib>(640, 480, 0, 0, 0);
  DrawLoadingProgress(95, 1);
  CreateMenuDialog(m_palette.get());

  // The dissolve keeps a pointer to this picture, so the picture is made first and FreeIntro
  // releases it last.
  m_facePicture = std::make_unique<CDDDib>(kFacePictureSize, kFacePictureSize, 0, 0, 0);
  m_dissolve = std::make_unique<CDissolve>(gBackDib, ClipRect{170, 50, kFacePictureSize, kFacePictureSize}, nullptr,
                                           m_facePicture.get(), 1);

  if (gSoundSystem)
    gSoundSystem->Play(m_sounds[kJavelinSoundCrowd].Get(), 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 1);

  // Row 0 is energy and row 1 is points, the row numbers DrawStatus passes. The palette range
  // covers the four seats' entries together, 120 to 247.
  InitStatusBars(m_statusPanel.get(), 2, kBarMaxima, kBarLabels, kFirstBodyEntry, 4 * kBodyEntries);
  if (gFacePanel) gFacePanel->SetExpressionCallback(JavelinFaceExpression);

  // The competitors with what they throw, and the javelins and other items.
  NeedSprites(m_world.itemSprites.get());
  // Same test as at loading: a seat without a character has no sets to ask for.
  for (int slot = 0; slot < kPlayerCount; ++slot) {
    if (!IsCharacter(gPlayers[slot].character)) continue;
    NeedSprites(m_world.bodySprites[static_cast<std::size_t>(slot)].get());
    NeedSprites(m_world.weaponSprites[static_cast<std::size_t>(slot)].get());
  }
  DrawLoadingProgress(100, 1);
  EndLoadingScreen();
  SyncEventStart();

  m_clipper = ClipperRef(CreateRectClipper(ClipRect{0, 0, 640, kViewHeight}));
  // Every competitor's place on the screen, the same on every machine (a
  // frame of the local competitor's alone would put the machines out of step).
  for (int slot = 0; slot < kPlayerCount; ++slot)
    if (CJavelinObject* o = m_world.objects[static_cast<std::size_t>(slot)]) o->Project();
  m_drawCount = 0;
  // The view is centred on m_screenX and m_screenY, which is why Project has to run first. No
  // objects are drawn, as there is no draw list yet.
  if (const CJavelinObject* local = m_world.objects[static_cast<std::size_t>(own)])
    DrawView(local->m_screenX - 320, local->m_screenY - 200, 0, 0, 640, kViewHeight, false);
  DrawStatus();
  // Keeps the finished still picture. StepIntro copies it back each frame, which wipes the
  // previous face before the next is drawn.
  if (m_savedPicture && gBackDib) m_savedPicture->Blt(0, 0, 640, 480, gBackDib, 0, 0);
  if (gFrontDib && gBackDib) gFrontDib->Blt(0, 0, 640, 480, gBackDib, 0, 0);
  FadePalette(m_palette.get(), kFadeSteps, 1);
  m_introPhase = 0;
}

CJavelinScreen::~CJavelinScreen() {
  m_font.reset();
  // Has to run while the competitors are still in the table, since points and maximum energy are
  // read from them.
  RankPlayers(m_world.objects);
  for (CSoundSlot& sound : m_sounds) sound.Reset();
  FadePalette(m_palette.get(), kFadeSteps, 0);
  // The back surface outlives this screen, so it must not keep a clipper that is about to go.
  if (gBackDib && m_clipper) gBackDib->SetClipper(nullptr);
  if (m_background) m_background->Free();
  // The panel would otherwise go on calling this event's function under later screens.
  if (gFacePanel) gFacePanel->SetExpressionCallback(nullptr);
}

void CJavelinScreen::FreeIntro() {
  m_faceSprites.reset();
  // The dissolve goes before the picture it points to. StepIntro tests these pointers for null, so
  // later intro phases can still run.
  m_dissolve.reset();
  m_facePicture.reset();
  m_savedPicture.reset();
  m_sounds[kJavelinSoundAnnouncer].Reset();
}

void CJavelinScreen::PlaySound(int sound) {
  // Without a sound system this does nothing, so callers need no test of their own. A negative
  // index is turned away before the cast would make it huge.
  if (!gSoundSystem || sound < 0 || sound >= kJavelinSoundCount) return;
  gSoundSystem->Play(m_sounds[static_cast<std::size_t>(sound)].Get(), 0, kSoundUnchanged, kSoundUnchanged,
                     kSoundUnchanged, 0);
}

// Starts the crowd again when the screen becomes active. It bypasses PlaySound because the last
// argument here is 1, where PlaySound passes 0.
void CJavelinScreen::OnActivate() {
  if (gSoundSystem)
    gSoundSystem->Play(m_sounds[kJavelinSoundCrowd].Get(), 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 1);
}

int CJavelinScreen::Step(int received) {
  // Draw reads this flag, so it must be set before either branch. The intro has already drawn its
  // own frame and Draw then adds nothing.
  m_playFrame = m_introPhase >= 4;
  if (!m_playFrame) {
    // A machine that ended the event during the intro ends it here too.
    if (NetEndFlag(received)) return kFinished;
    StepIntro();
    SendInputs();
    return kGoOn;
  }

  ++m_frameCounter;
  // The intro leaves the counter at 1, so the first play frame counts 2 and does not flip: Draw
  // has not yet made a play picture to show.
  if (m_frameCounter > 2) FlipScreen();
  if (NetEndFlag(received) || m_frameCounter > kJavelinEventFrames) return kFinished;
  // Two full passes: every object interacts before any is updated, so a low slot's new position
  // does not reach a higher slot's interaction in the same frame. The slot is read afresh at each
  // step because objects may enter or leave the table during a pass.
  for (int i = 0; i < kJavelinObjectCount; ++i)
    if (CJavelinObject* o = m_world.objects[static_cast<std::size_t>(i)]) o->Interact(m_world.objects);
  for (int i = 0; i < kJavelinObjectCount; ++i)
    if (CJavelinObject* o = m_world.objects[static_cast<std::size_t>(i)]) o->Update(m_world.objects);
  SendInputs();

  m_drawCount = 0;
  for (int i = 0; i < kJavelinObjectCount; ++i) {
    const CJavelinObject* o = m_world.objects[static_cast<std::size_t>(i)];
    if (o && o->m_visible) m_drawList[static_cast<std::size_t>(m_drawCount++)] = i;
  }
  // The sort is stable, so objects of equal depth stay in slot order and do not flicker over each
  // other from frame to frame. The list holds slot numbers, not pointers, and both halves of a
  // split screen use it.
  std::stable_sort(m_drawList.begin(), m_drawList.begin() + m_drawCount, [this](int a, int b) {
    return CompareJavelinDepth(*m_world.objects[static_cast<std::size_t>(a)],
                               *m_world.objects[static_cast<std::size_t>(b)]);
  });

  // The cannon fires after the draw list is made: a shot shows from the
  // next frame.
  RunCannon();
  return kGoOn;
}

// The intro draws its own pictures.
void CJavelinScreen::Draw() {
  if (!m_playFrame) return;
  DrawViews(true);
  DrawStatus();
  DrawBox();
}

void CJavelinScreen::StepIntro() {
  FlipScreen();
  if (gBackDib && m_savedPicture) gBackDib->Blt(0, 0, 640, 480, m_savedPicture.get(), 0, 0);
  // Draws the face at the current level, before the phase changes that level, so the first intro
  // frame is drawn at 0. The pointers may be null once FreeIntro has run.
  const auto showFace = [&] {
    if (m_facePicture) {
      m_facePicture->Fill(0, 0, kFacePictureSize, kFacePictureSize, 1);
      if (m_faceSprites) m_faceSprites->Draw(m_faceFrame, m_facePicture.get(), 0, 0);
    }
    if (m_dissolve) m_dissolve->Draw(m_dissolveLevel);
  };
  const auto nextFace = [&] {
    if (++m_faceFrame > m_faceFrameCount) m_faceFrame = 1;
    // Holds the counter at 1 through the intro, so play starts from the same count however long
    // the announcer speaks.
    m_frameCounter = 1;
  };
  const int announcer = m_sounds[kJavelinSoundAnnouncer].Get();
  switch (m_introPhase) {
    case 0:
      PlaySound(kJavelinSoundAnnouncer);
      // With low memory or no face sprites a single frame repeats, giving a still face. The count
      // can therefore differ between machines and must not steer play.
      m_faceFrameCount = gLowMemory || !m_faceSprites ? 1 : std::max(1, m_faceSprites->GetFrameCount());
      m_introPhase = 1;
      [[fallthrough]];
    case 1:
      showFace();
      // The level rises by 8 a frame and reaches 64 after eight frames; phase 2 brings it down at
      // the same pace.
      m_dissolveLevel = std::min(64, m_dissolveLevel + 8);
      nextFace();
      break;
    case 2:
      showFace();
      m_dissolveLevel = std::max(0, m_dissolveLevel - 8);
      nextFace();
      break;
    default: break;
  }
  // This call moves the phase on, using the dissolve level and the announcer's sound. When it
  // returns true the intro's pictures are no longer needed.
  if (StepEventTitle(m_introPhase, m_dissolveLevel, announcer)) FreeIntro();
}

// Fires waves of three shots. The first shot comes when the counter reaches 60 and sets it to 1;
// at 10 it goes back to 1 for the second shot, and again for the third. Then it runs on past 20,
// the wave ends with the counter at 0, and 60 frames later the next begins. With the first shot at
// frame T the others come at T+9 and T+18, the wave ends at T+38 and the next starts at T+98.
void CJavelinScreen::RunCannon() {
  m_cannonFrame = kDefaultCannonFrame;
  ++m_cannonCounter;
  if (!m_waveOn && m_cannonCounter >= kCannonWaveStart) {
    m_cannonCounter = 1;
    m_waveOn = 1;
    m_shotsInWave = 1;
    DropItem();
  }
  if (m_waveOn) {
    if (m_cannonCounter > kCannonWaveEnd) {
      m_cannonCounter = 0;
      m_waveOn = 0;
    } else {
      // After the third shot this test fails, so the counter may pass 10 and run to the end of the
      // wave.
      if (m_shotsInWave < kShotsPerWave && m_cannonCounter == kCannonShotGap) {
        m_cannonCounter = 1;
        ++m_shotsInWave;
        DropItem();
      }
      // During a wave the counter is also the picture number, so each shot restarts the firing
      // animation at picture 1.
      m_cannonFrame = m_cannonCounter;
    }
  }
}

void CJavelinScreen::DropItem() {
  int slot = -1;
  for (int i = kJavelinFirstFallingSlot; i < kJavelinObjectCount && slot < 0; ++i)
    if (!m_world.objects[static_cast<std::size_t>(i)]) slot = i;
  // With the table full the shot is lost, without a sound or a random draw. Machines agree on this
  // because their tables are the same.
  if (slot < 0) return;
  PlaySound(kJavelinSoundCannon);
  // Three random draws in a fixed order: kind, y, x. Changing the order or skipping one would
  // shift every later random number and put machines out of step.
  const double r = RandomFloat();
  // The limits are running totals: bombs 40 percent, javelins 20, juice 15, weapon units 13 and
  // money the last 12. A draw of 0.7 is past 0.6 but below 0.75, so it gives juice.
  const int kind = r < 0.4    ? kItemBomb
                   : r < 0.6  ? kItemJavelin
                   : r < 0.75 ? kItemJuice
                   : r < 0.88 ? kItemWeapons
                              : kItemMoney;
  const int y = RandomInt(330);
  const int x = RandomInt(530);
  m_world.objects[static_cast<std::size_t>(slot)] = new CJavelinFallingItem(this, slot, kind, x, y);
}

// Draws one window of the arena. An arena point lands at its position minus scroll plus origin: in
// the right half of a split screen, x 500 with scrollX 340 and originX 320 lands at 480, the
// middle of that half.
void CJavelinScreen::DrawView(int scrollX, int scrollY, int originX, int originY, int width, int height,
                              bool withObjects) {
  if (!gBackDib) return;
  if (m_clipper.get()) {
    // The clipper is shared by all views, so its rectangle is set anew each time; otherwise the
    // second view would be cut to the first one's area.
    m_clipper->SetRect(ClipRect{originX, originY, width, height});
    gBackDib->SetClipper(m_clipper.get());
  }
  if (m_background) m_background->Draw(gBackDib, originX, originY, width, height, scrollX, scrollY - 40);
  // Drawing order gives the depth: the cannon lies behind all objects and the fence, drawn after
  // them, in front.
  if (m_cannonSprites) m_cannonSprites->Draw(m_cannonFrame, gBackDib, 292 - scrollX + originX, 180 - scrollY + originY);
  if (withObjects) {
    for (int k = 0; k < m_drawCount; ++k)
      if (CJavelinObject* o = m_world.objects[static_cast<std::size_t>(m_drawList[static_cast<std::size_t>(k)])])
        o->Draw(gBackDib, scrollX, scrollY, originX, originY);
  }
  if (m_fenceSprites) m_fenceSprites->Draw(1, gBackDib, 316 - scrollX + originX, 416 - scrollY + originY);
  // Taken off again so that the status bars and boxes below the view are not cut away.
  gBackDib->SetClipper(nullptr);
}

void CJavelinScreen::DrawViews(bool withObjects) {
  if (gPlayMode == kPlayTwoLocal) {
    const CJavelinObject* left = m_world.objects[0];
    const CJavelinObject* right = m_world.objects[1];
    // Half the view's width and height are subtracted to centre the competitor: 160 of 320 and 200
    // of 400. The wide view subtracts 320.
    if (left) DrawView(left->m_screenX - 160, left->m_screenY - 200, 0, 0, 320, kViewHeight, withObjects);
    if (right) DrawView(right->m_screenX - 160, right->m_screenY - 200, 320, 0, 320, kViewHeight, withObjects);
    // A divider three pixels wide, 319 to 321, drawn last so that it covers the edges of both
    // views.
    if (gBackDib) gBackDib->Fill(319, 0, 3, kViewHeight, 0);
    return;
  }
  // The clamp keeps the slot a valid table index whatever the network layer returns.
  const int own = std::clamp(NetOwnSlot(0), 0, kPlayerCount - 1);
  if (const CJavelinObject* local = m_world.objects[static_cast<std::size_t>(own)])
    DrawView(local->m_screenX - 320, local->m_screenY - 200, 0, 0, 640, kViewHeight, withObjects);
}

void CJavelinScreen::DrawStatus() {
  int energies[kPlayerCount], stars[kPlayerCount], points[kPlayerCount];
  for (int k = 0; k < kPlayerCount; ++k) {
    const CJavelinPlayer* p = JavelinPlayer(m_world.objects, k);
    energies[k] = gPlayers[k].energy;
    // The star shows while the competitor's speed factor is 2; JavelinFaceExpression tests the
    // same value.
    stars[k] = p && p->m_speedFactor == 2 ? 1 : 0;
    points[k] = p ? p->m_points : 0;
  }
  DrawStatusBars(m_statusPanel.get(), 0, energies, stars);
  DrawStatusBars(m_statusPanel.get(), 1, points, nullptr);
}

void CJavelinScreen::DrawBox() {
  if (!gBackDib) return;
  for (int k = 0; k < kPlayerCount; ++k) {
    const CJavelinPlayer* p = JavelinPlayer(m_world.objects, k);
    if (!p) continue;
    // The four boxes sit 160 pixels apart, at 90, 250, 410 and 570, one for each quarter of the
    // screen's width.
    const int x = 90 + 160 * k, y = 456;
    const auto number = [&](int value) {
      if (gCharFont) {
        gCharFont->SetAlign(0);
        gCharFont->DrawText(gBackDib, x + 25, y, CStr::FromInt(value).Text());
      }
    };
    // The weapon mode is tested first, so it hides a selected pill. The last case has an icon but
    // no number, as nothing is used up.
    if (p->m_handMode == kHandWeapon) {
      if (CSpriteSet* weapon = m_world.weaponSprites[static_cast<std::size_t>(k)].get())
        weapon->Draw(kWeaponFrame, gBackDib, x, y);
      number(gPlayers[k].weapons);
    } else if (p->m_pillSelected) {
      if (m_iconSprites) m_iconSprites->Draw(1, gBackDib, x, y);
      number(gPlayers[k].pills);
    } else if (m_iconSprites) {
      m_iconSprites->Draw(2, gBackDib, x, y);
    }
  }

  if (m_pauseMenu) m_pauseMenu->FillTiled(gBackDib, 445, 335, 180, 60);
  m_secondsShown = SecondsLeft();
  const int beep = m_sounds[kJavelinSoundBeep].Get();
  // The counter test allows one beep a second and the playing test keeps beeps from overlapping.
  // The first comes at frame 3520, where 180 - 176 leaves 4.
  if (m_secondsShown <= 4 && m_frameCounter % 20 == 0 && gSoundSystem && !gSoundSystem->IsPlaying(beep))
    PlaySound(kJavelinSoundBeep);
  if (!m_font) return;
  DrawArenaScoreBox(*m_font, ClockText(m_secondsShown), m_recordText, BestHumanScore());
}

// Counts 20 frames as a second and rounds the elapsed time down: frame 19 still shows 180, frame
// 20 shows 179.
int CJavelinScreen::SecondsLeft() const { return 180 - m_frameCounter / 20; }

// The own seat's points are the starting value even if the computer steers it; other seats count
// only when a person plays them.
int CJavelinScreen::BestHumanScore() const {
  const int own = std::clamp(NetOwnSlot(0), 0, kPlayerCount - 1);
  const CJavelinPlayer* local = JavelinPlayer(m_world.objects, own);
  int best = local ? local->m_points : 0;
  for (int k = 0; k < kPlayerCount; ++k) {
    const CJavelinPlayer* p = JavelinPlayer(m_world.objects, k);
    if (p && k != own && gPlayers[k].human && p->m_points > best) best = p->m_points;
  }
  return best;
}

// Gives places 0 to 3 by points, then by the share of energy left, then by the lower slot. With
// points 5, 7, 5, 2 and shares 40, 10, 60, 90, slot 1 comes first, then slot 2, slot 0 and slot 3.
void CJavelinScreen::RankPlayers(JavelinObjectTable& objects) {
  int points[kPlayerCount];
  int share[kPlayerCount];
  for (int k = 0; k < kPlayerCount; ++k) {
    const CJavelinPlayer* p = JavelinPlayer(objects, k);
    points[k] = p ? p->m_points : 0;
    gPlayers[k].result = points[k];
    // Without a maximum energy (no character data) the share counts as 0.
    const long long max = p ? p->m_maxEnergy : 0;
    // Energy is compared as a percentage because maxima differ: 30 of 120 counts as 25. The
    // product is made in 64 bits and clamped, so no value overflows the int.
    share[k] =
        max > 0 ? static_cast<int>(std::clamp<long long>(gPlayers[k].energy * 100LL / max, INT_MIN, INT_MAX)) : 0;
  }
  bool placed[kPlayerCount] = {};
  for (int r = 0; r < kPlayerCount; ++r) {
    // Each round leaves at least one seat unplaced, so a winner is always found before it is used
    // as an index. The strict comparisons keep the lower slot on a full tie.
    int winner = -1;
    for (int k = 0; k < kPlayerCount; ++k) {
      if (placed[k]) continue;
      if (winner < 0 || points[k] > points[winner] || (points[k] == points[winner] && share[k] > share[winner]))
        winner = k;
    }
    gPlayers[winner].place = r;
    placed[winner] = true;
    // The points are already saved in the seat's result; from here on m_points no longer holds a
    // score.
    if (CJavelinPlayer* p = JavelinPlayer(objects, winner)) p->m_points = -1;
  }
}

void CJavelinScreen::HashState(CStateHash& hash) const {
  // Only state that has to match between machines goes in. The face frame stays out because its
  // range depends on each machine's memory setting.
  for (const int v :
       {m_frameCounter, m_introPhase, m_dissolveLevel, m_cannonCounter, m_waveOn, m_shotsInWave, m_cannonFrame})
    hash.AddInt(v);
  for (int i = 0; i < kJavelinObjectCount; ++i) {
    const CJavelinObject* o = m_world.objects[static_cast<std::size_t>(i)];
    if (!o) continue;
    // The slot number is hashed too, so equal objects in different slots give different results.
    hash.AddInt(i);
    o->HashState(hash);
  }
}

// Picks the face for a seat, and 4 when another screen is current or the seat has no competitor. A
// rise in points or a speed factor of 2 wins over everything else, even a hit.
int JavelinFaceExpression(int player) {
  auto* screen = dynamic_cast<CJavelinScreen*>(gCurrentScreen);
  CJavelinPlayer* p = screen ? JavelinPlayer(screen->World().objects, player) : nullptr;
  if (!p) return 4;
  const bool rose = p->m_points > p->m_lastPoints;
  // The call changes state: a gain is reported once and the next call sees no rise, so only the
  // faces panel should call this.
  p->m_lastPoints = p->m_points;
  if (rose || p->m_speedFactor == 2) return 2;
  const int energy = gPlayers[player].energy;
  if (p->m_state == kPlayerHit) {
    if (energy < 10) return 0;
    // With a maximum of 100, a hit competitor shows 0 below 10, 1 from 10 to 24 and 3 from 25 up.
    // One not being hit shows 5 from 50 up and 4 below.
    if (energy < p->m_maxEnergy / 4) return 1;
    return 3;
  }
  return energy >= p->m_maxEnergy / 2 ? 5 : 4;
}
