/*
 * Plays one video from construction to destruction. The constructor sets the display mode, loads
 * the background, turns the sound system off, then draws the background and starts the player;
 * Tick waits on the player and reports the end. The destructor stops the player and turns the
 * sound back on. Joysticks stay suspended during both set-up and tear-down.
 */
#include "screen/videoscreen.h"

#include "display/display.h"
#include "input/controls.h"
#include "input/joystick.h"
#include "media/soundsystem.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "screen/settings.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr std::uint32_t kTickWaitMs = 100;

void SuspendJoysticks() {
  if (gJoystick1) gJoystick1->Suspend();
  if (gJoystick2) gJoystick2->Suspend();
}
void ResumeJoysticks() {
  if (gJoystick1) gJoystick1->Resume();
  if (gJoystick2) gJoystick2->Resume();
}
void FillBlack(CDDDib* dib) {
  if (dib) dib->Fill(0, 0, dib->GetWidth(), dib->GetHeight(), 0);
}

}  // namespace

CVideoScreen::CVideoScreen(const char* videoPath, int x, int y, int width, int height, int fullScreenAllowed,
                           const char* backgroundPath, int useDrawHandler)
    : CScreen(0),
      m_useDrawHandler(useDrawHandler),
      m_videoPath(videoPath),
      m_backgroundPath(backgroundPath),
      m_x(x),
      m_y(y),
      m_width(width),
      m_height(height),
      m_fullScreenAllowed(fullScreenAllowed) {
  SuspendJoysticks();
  ResetMenuControls();
  FillBlack(gFrontDib);
  if (gBackDib != gFrontDib) FillBlack(gBackDib);
  plat::SleepMs(50);
  SetDisplayMode(kScreenWidth, kScreenHeight, gHighColorVideo ? 16 : 8, 1, 0);

  if (backgroundPath) {
    if (gHighColorVideo) {
      m_background = std::make_unique<CDDDib>(backgroundPath, 0, 0);
      // A picture that yields no surface is dropped, and ShowBackground then fills the screen
      // black.
      if (!m_background->GetSurface()) m_background.reset();
    } else {
      m_background.reset(LoadBackgroundDithered(backgroundPath));
    }
  }
  if (gSoundSystem) gSoundSystem->Enable(0);
  m_drawPlayer.Open(videoPath, plat::MainWindow(), gFrontDib);
  if (fullScreenAllowed && gFullScreenVideo) {
    m_drawPlayer.SetZoom(2);
    m_drawPlayer.SetPosition(0, 0);
    // Interlacing needs the 8-bit mode: with gHighColorVideo set it stays off whatever its own
    // setting says.
    m_drawPlayer.SetInterlaced(gInterlacedVideo && !gHighColorVideo ? 1 : 0);
  } else {
    m_drawPlayer.SetZoom(1);
    m_drawPlayer.SetPosition(x, y);
  }
  ShowBackground();
  m_drawPlayer.Play();

  // Clears input left from before, which Tick would otherwise take as a wish to end the video.
  FlushAllInput(0);
  ResumeJoysticks();
}

CVideoScreen::~CVideoScreen() {
  SuspendJoysticks();
  m_background.reset();
  // The player was opened on gFrontDib, so it is stopped and closed before that surface is
  // blackened.
  m_drawPlayer.Stop();
  m_drawPlayer.Close();
  FillBlack(gFrontDib);
  if (gSoundSystem) gSoundSystem->Enable(1);
  ResumeJoysticks();
  Destroy();
}

void CVideoScreen::ShowBackground() {
  if (!gFrontDib) return;
  if (m_background)
    gFrontDib->Blt(0, 0, kScreenWidth, kScreenHeight, m_background.get(), 0, 0);
  else
    FillBlack(gFrontDib);
}

int CVideoScreen::Tick() {
  m_drawPlayer.Wait(kTickWaitMs);
  PollMenuControls();
  return AnyMenuInput(1) || !m_drawPlayer.IsPlaying() ? 1 : 0;
}

void CVideoScreen::OnDeactivate() { m_drawPlayer.Stop(); }

void CVideoScreen::OnActivate() {
  if (gSoundSystem) gSoundSystem->Enable(0);
  // Redrawn before Play, since a video at its own size may cover only part of the screen.
  ShowBackground();
  m_drawPlayer.Play();
}
