/*
 * Runs the maze with one camera over the whole screen width. The constructor builds the level,
 * characters and camera, times the drawing with and without the floor texture, then starts the
 * intro. IntroStep moves m_introPhase from 1 to 5, with the machines agreeing on the way out
 * through shared state byte 0. Draw sends the inputs, then draws view, panels and map inside one
 * surface lock.
 */
#include "events/maze/mazescreen.h"

#include "base/str.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "events/maze/characters/mazeplayer.h"
#include "events/maze/mazedraw.h"
#include "events/maze/mazehud.h"
#include "events/maze/render/mazeview.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "platform/keys.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/settings.h"

namespace {

constexpr MazeCameraKeys kViewKeys{
    plat::VK_F1, plat::VK_F1 + 1, plat::VK_F1 + 2, plat::VK_F1 + 3, '2', '1', '3', '4', 5, 125};

}  // namespace

CMazeScreen::CMazeScreen() : CMazeEventScreen(true) {
  ShowLoadingScreen(0, (gVideoPath + "video\\loading7.mbm").Text());
  const int own = NetOwnSlot(0) & 3;
  m_world.mapPlayer1 = static_cast<std::uint16_t>(own);
  m_world.mapPlayer2 = kMazeNoMapPlayer;
  CreateObjects();
  BuildMazeReciprocalTable(m_world);
  LoadLevel();
  DrawLoadingProgress(15, 1);
  for (int n = 0; n < 4; ++n) {
    CreateCharacter(n);
    DrawLoadingProgress(30 + 15 * n, 1);
  }
  InitCamera(0, own);
  m_world.viewDistance = 70;
  SetUpCamera(0);

  if (gPlayMode != kPlayNetwork) {
    // Ten frames go by untimed, so the cost of the first ones stays out of the rates. The flag is
    // cleared between the two timings, so the second one runs without the textured floor.
    for (int i = 0; i < 10; ++i) DrawViewsAlone();
    m_rateTextured = TimeFrames();
    m_world.actors[kMazeCamera1].flags &= ~kActorTexturedFloor;
    m_rateFlat = TimeFrames();
  } else {
    m_rateTextured = m_rateFlat = 16;
  }
  DrawLoadingProgress(90, 1);
  ChooseFloor();

  StartIntro();
  LoadSounds();
  ShowLoadingScreen(100, nullptr);
  EndLoadingScreen();
  SyncEventStart();
  // The byte has to be 0 before the first intro step, or agreed() would find it set and go
  // straight to the fade-out.
  NetSetLocalState(0, 0);

  ShowFirstFrame();
  PlayMazeSoundOnce(m_world.soundSlots[kMazeAnnouncer].Get());
}

void CMazeScreen::DrawViews() {
  m_view->SetCamera(m_world.actors[kMazeCamera1]);
  m_view->CastWalls();
  m_view->CollectSprites();
  m_view->DrawWide();
}

void CMazeScreen::Draw() {
  SendInputs();
  m_world.hud->UpdateExplored();
  if (LockMazeSurface(m_world)) {
    DrawViews();
    m_world.hud->DrawPanels();
    if (m_views[0].mapOn && m_world.mapPlayer1 <= 3) {
      MazeActor& mapped = m_world.actors[m_world.mapPlayer1];
      // DrawMap gets the competitor's actor, not the camera's, so the map's column is set on that
      // actor each time.
      mapped.viewX = 320;
      m_world.hud->DrawMap(mapped);
    }
    UnlockMazeSurface(m_world);
  }
  DrawNames();
  ClearStruck();
}

void CMazeScreen::IntroStep() {
  CopyIntroFrame();
  const int announcer = m_world.soundSlots[kMazeAnnouncer].Get();
  // A skip is agreed through state byte 0: every machine leaves the intro
  // at the frame it sees some machine's byte set.
  const auto agreed = [&] {
    if (!NetAnyPlayerState(0, 1)) return false;
    if (gSoundSystem && announcer >= 0) gSoundSystem->Stop(announcer);
    NetSetLocalState(0, 1);
    m_introPhase = 3;
    return true;
  };
  // Only publishes the wish to skip; the phase changes on a later step, when agreed() sees the
  // byte.
  const auto skipAsked = [&] {
    if (!AnyMenuInput(0)) return false;
    NetSetLocalState(0, 1);
    ResetMenuControls();
    return true;
  };
  switch (m_introPhase) {
    case 1:
      if (m_dissolve) m_dissolve->Draw(m_dissolveLevel);
      m_dissolveLevel += 4;
      if (m_dissolveLevel >= 65) {
        m_dissolveLevel = 64;
        m_introPhase = 2;
      }
      if (!agreed()) skipAsked();
      break;
    case 2:
      if (m_dissolve) m_dissolve->Draw(64);
      if (!agreed() && !skipAsked() && (!gSoundSystem || announcer < 0 || !gSoundSystem->IsPlaying(announcer))) {
        NetSetLocalState(0, 1);
        m_dissolveLevel = 64;
      }
      break;
    case 3:
      if (m_dissolve) m_dissolve->Draw(m_dissolveLevel);
      // From 64 the levels 64, 56 and so on down to 0 are drawn in nine steps; the next value, -8,
      // ends the fade.
      m_dissolveLevel -= 8;
      if (m_dissolveLevel < 0) {
        NetSetLocalState(0, 1);
        m_introPhase = 4;
      }
      break;
    case 4:
      // Waits here until every player's byte is 1, so a machine that faded out early does not
      // start alone.
      if (NetAllPlayersState(0, 1)) m_introPhase = 5;
      break;
    default: break;
  }
  if (m_introPhase == 5) FreeIntro();
  FlipScreen();
  SetUpCamera(0);
}

void CMazeScreen::ReadCameraKeys() {
  CameraKeys(0, kViewKeys);
  m_world.viewDistance = m_views[0].distance;
}
