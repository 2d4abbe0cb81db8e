/*
 * Runs the maze as two views that share one world and one view renderer. The constructor sets up a
 * camera for each of competitors 0 and 1, times the drawing of both views together and starts the
 * intro. Each frame, DrawView loads one view's settings into the world before rendering it, and
 * Draw adds maps, panels and the separator under the same surface lock. The intro runs on this
 * machine alone, so its phases change without any shared state.
 */
#include "events/maze/mazesplitscreen.h"

#include "base/str.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "events/maze/characters/mazeplayer.h"
#include "events/maze/mazedraw.h"
#include "events/maze/mazehud.h"
#include "events/maze/render/mazeview.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "net/netresult.h"
#include "platform/keys.h"
#include "screen/settings.h"

namespace {

constexpr MazeCameraKeys kView1Keys{
    plat::VK_F1, plat::VK_F1 + 1, plat::VK_F1 + 2, plat::VK_F1 + 3, '2', '1', '3', '4', 5, 125};
// Shares no key with the first view's table, since both are read in the same pass.
constexpr MazeCameraKeys kView2Keys{
    plat::VK_F1 + 4, plat::VK_F1 + 5, plat::VK_F1 + 6, plat::VK_F1 + 7, '8', '7', '9', '0', 10, 120};

}  // namespace

CMazeSplitScreen::CMazeSplitScreen() : CMazeEventScreen(false) {
  ShowLoadingScreen(0, (gVideoPath + "video\\loading7.mbm").Text());
  m_world.mapPlayer1 = 0;
  m_world.mapPlayer2 = 1;
  CreateObjects();
  BuildMazeReciprocalTable(m_world);
  LoadLevel();
  for (int n = 0; n < 4; ++n) {
    CreateCharacter(n);
    DrawLoadingProgress(15 * (n + 1), 1);
  }
  InitCamera(0, 0);
  InitCamera(1, 1);
  SetUpCamera(0);
  SetUpCamera(1);

  for (int i = 0; i < 10; ++i) DrawViewsAlone();
  m_rateTextured = TimeFrames();
  DrawLoadingProgress(50, 1);
  m_world.actors[kMazeCamera1].flags &= ~kActorTexturedFloor;
  m_world.actors[kMazeCamera2].flags &= ~kActorTexturedFloor;
  m_rateFlat = TimeFrames();
  DrawLoadingProgress(75, 1);
  ChooseFloor();

  StartIntro();
  DrawLoadingProgress(90, 1);
  LoadSounds();
  DrawLoadingProgress(100, 1);
  EndLoadingScreen();
  SyncEventStart();

  ShowFirstFrame();
  StartFrameClock();
  PlayMazeSoundOnce(m_world.soundSlots[kMazeAnnouncer].Get());
}

void CMazeSplitScreen::DrawView(int k) {
  const MazeViewControl& v = m_views[static_cast<std::size_t>(k)];
  // The world holds a single distance and pulled-in flag, so each view's own values must be copied
  // in before its camera is set, or it would be drawn with the other view's.
  m_world.viewDistance = v.distance;
  m_world.viewPulledIn = v.pulledIn;
  m_view->SetCamera(m_world.actors[static_cast<std::size_t>(kMazeCamera1 + k)]);
  m_view->CastWalls();
  m_view->CollectSprites();
  m_view->Draw();
}

void CMazeSplitScreen::DrawViews() {
  // View 0 goes last, which leaves its distance and pulled-in flag in the world after the frame.
  DrawView(1);
  DrawView(0);
}

void CMazeSplitScreen::Draw() {
  m_world.hud->UpdateExplored();
  SendInputs();
  if (LockMazeSurface(m_world)) {
    DrawViews();
    if (m_views[0].mapOn) m_world.hud->DrawMap(m_world.actors[m_world.mapPlayer1 & 3]);
    if (m_views[1].mapOn && m_world.mapPlayer2 <= 3) m_world.hud->DrawMap(m_world.actors[m_world.mapPlayer2]);
    m_world.hud->DrawPanels();
    m_world.hud->DrawViewSeparator();
    UnlockMazeSurface(m_world);
  }
  DrawNames();
  ClearStruck();
}

void CMazeSplitScreen::IntroStep() {
  CopyIntroFrame();
  const int announcer = m_world.soundSlots[kMazeAnnouncer].Get();
  const auto stopAnnouncer = [&] {
    if (gSoundSystem && announcer >= 0) gSoundSystem->Stop(announcer);
    ResetMenuControls();
    m_introPhase = 3;
  };
  if (m_introPhase == 1) {
    if (m_dissolve) m_dissolve->Draw(m_dissolveLevel);
    m_dissolveLevel += 4;
    if (m_dissolveLevel >= 65) {
      m_dissolveLevel = 64;
      m_introPhase = 2;
    }
    // Comes after the level has been raised, so a skip fades down from there: a step that drew 20
    // leaves 24, and the fade-out begins at 24.
    if (AnyMenuInput(0)) stopAnnouncer();
  } else if (m_introPhase == 2) {
    if (m_dissolve) m_dissolve->Draw(m_dissolveLevel);
    // With no sound system or no announcer slot there is nothing to wait for, and the full picture
    // is left after one step.
    if (!gSoundSystem || announcer < 0 || !gSoundSystem->IsPlaying(announcer))
      m_introPhase = 3;
    else if (AnyMenuInput(0))
      stopAnnouncer();
  } else if (m_introPhase == 3) {
    if (m_dissolve) m_dissolve->Draw(m_dissolveLevel);
    m_dissolveLevel -= 4;
    if (m_dissolveLevel < 0) m_introPhase = 4;
  }
  // Tested apart from the chain above, so the intro is freed in the same step that takes the level
  // from 0 to -4.
  if (m_introPhase == 4) FreeIntro();
  FlipScreen();
  SetUpCamera(0);
  SetUpCamera(1);
}

void CMazeSplitScreen::ReadCameraKeys() {
  CameraKeys(0, kView1Keys);
  CameraKeys(1, kView2Keys);
}
