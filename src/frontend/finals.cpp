/*
 * Runs the closing ceremony: it ranks the players by points, enters the human ones among the top
 * three in the hall of fame, and plays one video, or two when the winner is kDedir. Then the
 * podium figures perform under fireworks until the winner's figure ends the podium phase, and the
 * hall of fame is shown while the winner's anthem plays. Tick drives it all and returns 0 until
 * the anthem stops or a menu input ends it. The constructor must rank before it loads, because
 * voice, anthem and figures depend on the places.
 */
#include "frontend/finals.h"

#include <cstring>
#include <memory>
#include <string>

#include "base/random.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "frontend/halloffame.h"
#include "frontend/soundslots.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/videoscreen.h"

namespace {

constexpr unsigned kStepMs = 50;
// Each of the five kinds of firework takes this many consecutive frames of the one sprite set.
constexpr int kFireworkFrames = 18;
constexpr int kDedirLoopFrame = 71;

constexpr const char* kPodiumCodes[kCharacterCount] = {"gc", "mo", "st", "am", "ka", "fr"};
constexpr const char* kPlaceFiles[3] = {"win8.mbm", "sec8.mbm", "thr8.mbm"};
constexpr const char* kVoiceCodes[kCharacterCount] = {"goo", "lar", "buf", "ama", "jac", "fre"};
constexpr const char* kNationalityNames[14] = {"austral", "brazil", "canada", "china",  "germany", "israel", "italy",
                                               "japan",   "mars",   "mexico", "russia", "spain",   "uk",     "usa"};

struct Spot {
  int x, y;
};
// Indexed by place, the winner first.
constexpr Spot kFigureSpots[3] = {{165, 145}, {115, 231}, {253, 250}};
constexpr Spot kFlyingWinnerSpot = {200, 125};
constexpr int kHallOfFameY[kHallOfFameRows] = {150, 200, 250, 300, 350};

std::unique_ptr<CSpriteSet> LoadSet(const CStr& relative) {
  return std::make_unique<CSpriteSet>((gDataPath + relative).Text(), kSpriteLoadAll);
}

int FrameWidth(CSpriteSet* set, int n) {
  const BitmapInfoHeader* h = set ? set->GetFrameInfo(n) : nullptr;
  return h ? h->biWidth : 0;
}
int FrameHeight(CSpriteSet* set, int n) {
  // A bitmap height is negative when its rows are stored top down, so the sign is dropped.
  const BitmapInfoHeader* h = set ? set->GetFrameInfo(n) : nullptr;
  return h ? (h->biHeight < 0 ? -h->biHeight : h->biHeight) : 0;
}

}  // namespace

// Gives places 0 to 3, each to one seat. Place -1 marks a seat not yet ranked, so old places must
// be cleared first. Equal points go to the lower seat, because only a strictly higher score
// replaces the best: 30, 50, 50, 10 gives places 2, 0, 1, 3.
void RankByPoints(PlayerRecord (&players)[4]) {
  for (PlayerRecord& r : players) r.place = -1;
  for (int place = 0; place < 4; ++place) {
    int best = -1;
    for (int seat = 0; seat < 4; ++seat)
      if (players[seat].place < 0 && (best < 0 || players[seat].points > players[best].points)) best = seat;
    players[best].place = place;
  }
}

CStr PodiumSetFile(int character, int place) {
  // The fourth place has no figure, so it gets an empty name, as does an unknown character.
  // Character 0 in place 0 gives finals\gcwin8.mbm.
  if (!IsCharacter(character) || place < 0 || place > 2) return CStr();
  return CStr("finals\\") + kPodiumCodes[character] + kPlaceFiles[place];
}

CStr WinnerVoiceFile(int character) {
  if (!IsCharacter(character)) return CStr();
  return CStr("ending\\ccc") + kVoiceCodes[character] + ".wav";
}

CStr AnthemFile(int nationality) {
  if (nationality < 0 || nationality > 13) return CStr();
  return CStr("extra\\anthems\\") + kNationalityNames[nationality] + ".wav";
}

CPodiumFigure::CPodiumFigure(CSpriteSet* sprites, int place, CFinalsScreen* screen)
    : m_screen(screen), m_sprites(sprites), m_place(static_cast<std::uint8_t>(place)) {
  m_frameCount = sprites ? sprites->GetFrameCount() : 0;
  // The place must be 0 to 2. The screen must already have filled m_podiumCharacters, since
  // WinnerIsDedir reads it below.
  const Spot& spot = kFigureSpots[place];
  m_x = spot.x;
  m_y = spot.y;
  // Third place starts alone and the others wait their turn. A kDedir winner is the exception: it
  // has its own spot and plays from the start, without waiting for the lower places.
  m_state = place == 2 ? kPlaying : kWaiting;
  if (place == 0 && screen->WinnerIsDedir()) {
    m_x = kFlyingWinnerSpot.x;
    m_y = kFlyingWinnerSpot.y;
    m_state = kPlaying;
  }
  m_frame = 1;
}

void CPodiumFigure::Update() {
  const int step = m_screen->m_step;
  const bool flyingWinner = m_place == 0 && m_screen->WinnerIsDedir();
  switch (m_state) {
    case kWaiting: {
      m_frame = 1;
      // Each figure starts once the next lower place is done, so they perform in the order third,
      // second, first.
      const CPodiumFigure* lower = m_place < 2 ? m_screen->m_figures[m_place + 1].get() : nullptr;
      if (lower && lower->m_state == kDone) m_state = kPlaying;
      break;
    }
    case kPlaying:
      // A new animation frame every third step, about 150 ms.
      if (step % 3 == 0) ++m_frame;
      if (m_frame - m_firstFrame >= m_frameCount) {
        m_state = kDone;
        // The count has just run past the end, so the frame is set back to the last one.
        m_frame = m_frameCount;
        // The winner's voice is heard as the third place finishes, before a waiting winner has
        // performed.
        if (m_place == 2) PlayOnce(m_screen->m_voiceSlot.Get());
        if (m_place == 0) {
          // The winner's last frame ends the podium phase for everyone; Tick removes the figures
          // on its next step.
          m_screen->m_phase = CFinalsScreen::kPodiumOver;
          FadePalette(m_screen->m_palette.get(), 64, 0);
          if (flyingWinner) m_frame = kDedirLoopFrame;
        }
      }
      break;
    case kDone:
      if (flyingWinner && step % 2 == 0 && ++m_frame > m_frameCount) m_frame = kDedirLoopFrame;
      break;
    default: break;
  }
}

CFinalsScreen::CFinalsScreen(int) : CScreen(1) {
  gCurrentScreen = this;
  CStr text("\n\n\n\n\n\n\n\n                LOADING  ");
  ShowTextScreen(text.Text());

  m_leftFire = LoadSet("ending\\Bfire-l8.mbm");
  m_rightFire = LoadSet("ending\\Bfire-r8.mbm");
  m_centreFire = LoadSet("ending\\fire8.mbm");
  m_fireworkSprites = LoadSet("ending\\firework.mbm");
  m_scenery = LoadSet("ending\\bk.mbm");
  m_palette.reset(LoadPaletteFromBitmap((gDataPath + "ending\\palette.bmp").Text()));
  if (!m_palette) {
    // Without the palette file an all-black palette stands in, so that there is still one to copy
    // the figures' colours into.
    const PaletteEntryTable black{};
    m_palette.reset(CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, black.data()));
  }
  Loaded(text);

  // The slot is taken without a file here and filled below, once the ranking has told the winner's
  // nationality.
  m_anthemSlot = CSoundSlot::Load(CStr());
  m_closingSlot = CSoundSlot::Load(gDataPath + "ending\\cccmain.wav");
  m_fireworkSlot = CSoundSlot::Load(gDataPath + "ending\\firew.wav");
  Loaded(text);

  RankByPoints(gPlayers);
  int winner = 0;
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    // All four places are stored, though only the first three get a figure.
    m_podiumCharacters[gPlayers[seat].place] = gPlayers[seat].character;
    if (gPlayers[seat].place == 0) winner = seat;
  }
  const CStr voice = WinnerVoiceFile(gPlayers[winner].character);
  m_voiceSlot = CSoundSlot::Load(voice.m_length ? gDataPath + voice : CStr());
  const CStr anthem = AnthemFile(gPlayers[winner].nationality);
  if (gSoundSystem && m_anthemSlot.Get() >= 0 && anthem.m_length)
    gSoundSystem->LoadWave(m_anthemSlot.Get(), gDataPath + anthem, 0, 1, 0);
  Loaded(text);

  for (const PlayerRecord& r : gPlayers) {
    if (r.human == 1 && r.place >= 0 && r.place <= 2 && gHallOfFame) {
      // The name may fill its field with no terminator, so its length is bounded.
      const std::string name(r.name, strnlen(r.name, kPlayerNameSize));
      gHallOfFame->Insert(name.c_str(), r.points);
    }
  }

  for (int i = 0; i < 3; ++i) {
    const CStr file = PodiumSetFile(m_podiumCharacters[i], i);
    if (file.m_length) m_podiumSets[i] = LoadSet(file);
    m_figures[i] = std::make_unique<CPodiumFigure>(m_podiumSets[i].get(), i, this);
    if (CSpriteSet* set = m_podiumSets[i].get(); set && set->GetPalette(1) && m_palette) {
      // Each figure gets its own 40 palette entries, so the three can show different colours at
      // once: 120 to 159 for the winner, 160 to 199 for second, 200 to 239 for third. The entries
      // must be copied before the sprites are remapped to them.
      m_palette->CopyEntries(120 + 40 * i, 40, 2, set->GetPalette(1));
      set->RemapToPalette(m_palette.get(), 120 + 40 * i, 40, 1, 0);
    }
    Loaded(text);
  }

  m_font = std::make_unique<CBitmapFont>((gDataPath + "Menu\\font8s.mbm").Text(), 32, 224, kSpriteLoadAll);
  m_blinkFont = std::make_unique<CBitmapFont>((gDataPath + "Menu\\font8s_2.mbm").Text(), 32, 224, kSpriteLoadAll);
  if (m_palette) {
    // The fonts are remapped against all 256 entries, so this follows the loop that fills in the
    // figures' colours.
    m_font->RemapToPalette(m_palette.get(), 0, 256, 1, 0);
    m_blinkFont->RemapToPalette(m_palette.get(), 0, 256, 1, 0);
  }
  Loaded(text);

  EndLoadingScreen();
  m_finalVideo =
      std::make_unique<CVideoScreen>((gVideoPath + "video\\FINAL2-c.avi").Text(), 160, 120, 320, 240, 1, nullptr, 1);

  m_step = 0;
  m_anthemStep = 0;
  m_sideFireFrame = 1;
  m_blink = 0;
  m_voiceState = 0;
  m_phase = kPodium;
  // Restarted last, so that the time spent loading isn't counted as steps.
  if (gTimers) gTimers->Restart(m_timer.Index());
}

CFinalsScreen::~CFinalsScreen() {
  m_finalVideo.reset();
  m_victoryVideo.reset();
  FadePalette(m_palette.get(), 64, 0);
  Destroy();
}

bool CFinalsScreen::WinnerIsDedir() const { return m_podiumCharacters[0] == kDedir; }

void CFinalsScreen::Loaded(CStr& text) {
  text += ".";
  DrawTextScreen(text.Text(), 1);
}

void CFinalsScreen::AfterVideos() {
  SetDisplayMode(640, 480, 8, 2, 0);
  PlayOnce(m_fireworkSlot.Get());
  FadePalette(m_palette.get(), 2, 1);
  DrawScene();
  FlipScreen();
}

int CFinalsScreen::Tick() {
  if (m_finalVideo) {
    // While a video runs it has the whole tick; steps, figures and fireworks start only after the
    // last one.
    if (m_finalVideo->Tick() == 0) return 0;
    m_finalVideo.reset();
    if (WinnerIsDedir()) {
      m_victoryVideo = std::make_unique<CVideoScreen>((gVideoPath + "video\\victory1.avi").Text(), 160, 120, 320, 240,
                                                      1, nullptr, 1);
      return 0;
    }
    AfterVideos();
    return 0;
  }
  if (m_victoryVideo) {
    if (m_victoryVideo->Tick() == 0) return 0;
    m_victoryVideo.reset();
    AfterVideos();
    return 0;
  }

  if (!WaitFrame(m_timer.Index(), kStepMs)) return 0;
  ++m_step;
  ResetMenuControls();
  // m_anthemStep is 0 until the anthem is started, and m_step is at least 1 by then, so the test
  // can't fire during the podium. An anthem that failed to start ends the ceremony here on the
  // next step.
  if (m_anthemStep && !Playing(m_anthemSlot.Get())) return 1;
  CScreen::Tick();
  if (gSoundSystem) gSoundSystem->UpdateStreams();

  Fireworks();
  // The scene repaints the whole picture, so figures and hall of fame must be drawn after it.
  DrawScene();

  if (m_phase == kAnthem) {
    // The palette comes back one step after the change of phase, when the podium picture has
    // already been replaced behind the fade.
    if (m_step == m_anthemStep + 1) FadePalette(m_palette.get(), 2, 1);
  } else if (m_phase == kPodiumOver) {
    for (auto& f : m_figures) f.reset();
    m_phase = kAnthem;
    PlayOnce(m_anthemSlot.Get());
    m_anthemStep = m_step;
  } else {
    for (const auto& f : m_figures) {
      if (!f) continue;
      f->Update();
      if (f->m_sprites && gBackDib) f->m_sprites->Draw(f->m_frame, gBackDib, f->m_x, f->m_y);
    }
  }

  // Goes from 0 to 1 while the voice plays and to 2 once it has stopped. DrawHallOfFame waits for
  // 2 to play the closing sound, then sets 0 so that it is played once.
  if (Playing(m_voiceSlot.Get()))
    m_voiceState = 1;
  else if (m_voiceState == 1)
    m_voiceState = 2;

  if (Playing(m_anthemSlot.Get())) {
    // Input is looked at only while the anthem plays, so the podium can't be skipped.
    if (AnyMenuInput(0)) {
      ResetMenuControls();
      return 1;
    }
    DrawHallOfFame();
  }
  FlipScreen();
  return 0;
}

void CFinalsScreen::Fireworks() {
  // At 20 steps a second this launches about 1.4 fireworks a second; when every slot is taken,
  // none is added.
  if (RandomFloat() < 0.07) {
    for (auto& slot : m_fireworks) {
      if (slot) continue;
      auto f = std::make_unique<Firework>();
      f->sprites = m_fireworkSprites.get();
      f->x = RandomRaw() % 640;
      f->y = RandomRaw() % 480;
      const int kind = RandomRaw() % 5;
      // Frames count from 1, so kind 2 runs from frame 37 to 54.
      f->firstFrame = kFireworkFrames * kind + 1;
      f->frame = f->firstFrame;
      f->frameCount = kFireworkFrames;
      f->width = FrameWidth(m_fireworkSprites.get(), 1);
      f->height = FrameHeight(m_fireworkSprites.get(), 1);
      slot = std::move(f);
      PlayOnce(m_fireworkSlot.Get());
      break;
    }
  }
  // DrawScene advances the frames. Clearing finished fireworks before it runs keeps a frame of the
  // next kind from being drawn: kind 2 is removed on reaching 55.
  for (auto& f : m_fireworks)
    if (f && f->frame >= f->firstFrame + f->frameCount) f.reset();
}

void CFinalsScreen::DrawScene() {
  CDDDib* back = gBackDib;
  if (!back) return;
  if (CDDDib* sky = m_scenery->GetSurface(2))
    back->Blt(0, 0, 640, 480, sky, 0, 0);
  else
    m_scenery->Draw(2, back, 0, 0);
  for (const auto& f : m_fireworks) {
    if (!f) continue;
    if (f->sprites) f->sprites->Draw(f->frame, back, f->x - f->width / 2, f->y - f->height / 2);
    ++f->frame;
  }
  // The podium and its fires belong to the first phase alone; later phases keep just the sky and
  // fireworks.
  if (m_phase != kPodium) return;
  m_scenery->Draw(1, back, 0, 0);
  if (const int count = m_centreFire->GetFrameCount(); count > 0)
    m_centreFire->Draw(m_step % count + 1, back, 203, 198);
  // Both side fires share one frame number, advanced every second step and wrapped by the left
  // set's count, so the right set needs at least as many frames.
  if (m_step % 2 == 1 && ++m_sideFireFrame > m_leftFire->GetFrameCount()) m_sideFireFrame = 1;
  m_leftFire->Draw(m_sideFireFrame, back, 0, 357);
  m_rightFire->Draw(m_sideFireFrame, back, 534, 361);
}

void CFinalsScreen::DrawHallOfFame() {
  CDDDib* back = gBackDib;
  if (!back) return;
  m_scenery->Draw(3, back, 0, 0);
  if (m_voiceState == 2) {
    PlayOnce(m_closingSlot.Get());
    m_voiceState = 0;
  }
  // One blink for every new row, so that they all blink together.
  if (m_step % 5 == 0) m_blink = !m_blink;
  for (int row = 0; row < kHallOfFameRows; ++row) {
    const HallOfFameEntry& e = gHallOfFameEntries[row];
    // A new row alternates between the two fonts, changing every five steps, or 250 ms.
    CBitmapFont* font = e.isNew && !m_blink ? m_blinkFont.get() : m_font.get();
    const std::string name(e.name, strnlen(e.name, sizeof e.name));
    font->SetAlign(0);
    font->DrawText(back, 110, kHallOfFameY[row], name.c_str());
    font->SetAlign(kAlignRight);
    font->DrawText(back, 510, kHallOfFameY[row], std::to_string(e.score).c_str());
    font->SetAlign(0);
  }
}
