/*
 * Pays out the places of the finished event, then leads through podium, standings and shop as a
 * machine of stages. The constructor awards points and money, loads the art and sounds and fades
 * the podium in; Tick then works in steps of 65 ms and moves m_stage on when sounds and waits end
 * or the player presses something. m_lowering and m_themeVolume carry the theme's volume from
 * podium to standings, and m_referenceTime marks where the standings' time begins. The destructor
 * lets the computer players shop before it fades out.
 */
#include "frontend/results.h"

#include <cstring>
#include <string>

#include "base/random.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "display/spriteset.h"
#include "frontend/soundslots.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "screen/settings.h"

namespace {

constexpr int kPlacePoints[4] = {10, 6, 3, 1};
constexpr int kPlaceMoney[4] = {5000, 3500, 2500, 1500};
constexpr const char* kMedalNames[3] = {"gold", "slvr", "brnz"};
constexpr const char* kVoiceCodes[kCharacterCount] = {"goo", "lar", "buf", "ama", "jac", "fre"};
constexpr const char* kCommentFiles[10] = {"cscompu.wav",  "cscrazy.wav",  "cshippo.wav",  "csnicedo.wav",
                                           "cstroubl.wav", "csfigska.wav", "cs3dmaze.wav", "cskickbo.wav",
                                           "csjavel.wav",  "csrderb.wav"};

constexpr unsigned kStepMs = 65;
constexpr int kPodiumWaitMs = 7500;
constexpr int kStandingsLowerMs = 1000;
constexpr int kStandingsMs = 10000;
// From full volume at 0 the theme reaches -1000 in ten steps of 100, about 650 ms at one step per
// tick.
constexpr int kThemeLow = -1000;
constexpr int kThemeStep = 100;

// Podium rows: the portrait's top-left, the name's right end and top.
struct PodiumRow {
  int portraitX, portraitY, nameY;
};
constexpr PodiumRow kPodiumRows[3] = {{48, 100, 113}, {256, 202, 253}, {48, 308, 403}};
constexpr int kStandingsPortraitY[4] = {86, 187, 287, 387};
constexpr int kStandingsTextY[4] = {126, 226, 326, 426};

// First of six consecutive frames, to which the character number is added; the small portraits
// likewise take 19 to 24, just below the podium picture at 25.
constexpr int kFrameLargePortrait = 1;
constexpr int kFrameSmallPortrait = 19;
constexpr int kFramePodium = 25;
constexpr int kFrameStandings = 26;

// The length is bounded by the array, so a name that fills it without a zero is not read past its
// end.
std::string NameOf(const PlayerRecord& r) { return std::string(r.name, strnlen(r.name, kPlayerNameSize)); }

// An opaque frame of a whole picture onto a surface.
void CopyFrame(CSpriteSet* set, int n, CDDDib* to) {
  if (!set || !to) return;
  if (CDDDib* s = set->GetSurface(n))
    to->Blt(0, 0, s->GetWidth(), s->GetHeight(), s, 0, 0);
  else
    set->Draw(n, to, 0, 0);
}

}  // namespace

// A place outside 0 to 3, such as the negative one of a player not yet placed, earns nothing.
int PlacePoints(int place) { return place >= 0 && place < 4 ? kPlacePoints[place] : 0; }
int PlaceMoney(int place) { return place >= 0 && place < 4 ? kPlaceMoney[place] : 0; }

// Seats sharing a place are each paid in full: two winners both get 10 points and 5000. Every call
// pays again, so it must run just once per event.
void AwardPlaces(PlayerRecord (&players)[4]) {
  for (PlayerRecord& r : players) {
    AddToRecord(r.points, kPointsRange, PlacePoints(r.place));
    AddToRecord(r.money, kMoneyRange, PlaceMoney(r.place));
  }
}

std::array<int, 4> PodiumOrder(const PlayerRecord (&players)[4]) {
  int places[4];
  for (int i = 0; i < 4; ++i) places[i] = players[i].place;
  // A shell sort of the four places; the last pass, with gap 1, is a plain insertion sort and
  // leaves them ascending.
  for (int gap : {2, 1})
    for (int i = gap; i < 4; ++i)
      for (int j = i; j >= gap && places[j - gap] > places[j]; j -= gap) std::swap(places[j], places[j - gap]);
  // Each sorted place takes the first seat holding it that is not in the
  // table yet, so seats sharing a place each get their own row.
  std::array<int, 4> order{};
  // Places 1, 0, 0, 3 sort to 0, 0, 1, 3 and give the seats 1, 2, 0, 3. Without this table seat 1
  // would be found twice and seat 2 would be missing.
  bool taken[4] = {};
  for (int k = 0; k < 4; ++k) {
    for (int seat = 0; seat < 4; ++seat) {
      if (!taken[seat] && players[seat].place == places[k]) {
        order[static_cast<std::size_t>(k)] = seat;
        taken[seat] = true;
        break;
      }
    }
  }
  return order;
}

// Most points first. Equal seats need not keep seat order: points 5, 5, 9, 0 give 2, 1, 0, 3,
// because seat 2 changes places with seat 0.
std::array<int, 4> StandingsOrder(const PlayerRecord (&players)[4]) {
  std::array<int, 4> order{0, 1, 2, 3};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = i + 1; j < 4; ++j)
      if (players[order[j]].points > players[order[i]].points) std::swap(order[i], order[j]);
  return order;
}

// Place 1, character 2 and r 0.5 give slvrbuf2.wav. Fourth place or an unknown character gives an
// empty name, which the constructor takes as no voice.
CStr MedalVoiceFile(int place, int character, double r) {
  if (place < 0 || place > 2 || !IsCharacter(character)) return CStr();
  const char* variant = r <= 0.33 ? "1" : r <= 0.66 ? "2" : "3";
  return CStr("extra\\medal\\") + kMedalNames[place] + kVoiceCodes[character] + variant + ".wav";
}

CStr EventCommentFile(int eventNumber) {
  if (eventNumber < 1 || eventNumber > 10) return CStr();
  return CStr("extra\\medal\\") + kCommentFiles[eventNumber - 1];
}

CResultsScreen::CResultsScreen() : CScreen(0) {
  if (gFrontDib) {
    if (CDDPalette* shown = gFrontDib->GetPalette()) {
      // The palette goes black before the pixels are cleared, so the old picture disappears at
      // once and the new one can be drawn unseen.
      const PaletteEntryTable black{};
      shown->SetEntries(0, 256, black.data());
    }
    gFrontDib->Fill(0, 0, gFrontDib->GetWidth(), gFrontDib->GetHeight(), 0);
  }

  // Paid before anything else here, so the standings show the new totals.
  AwardPlaces(gPlayers);

  m_naviSlot = CSoundSlot::Load(gExePath + "sounds\\menu\\naviA.wav");
  m_selectSlot = CSoundSlot::Load(gExePath + "sounds\\menu\\select2.wav");
  // The three slots are taken without a file; the loop below loads a voice into the slot of its
  // place.
  for (CSoundSlot& slot : m_voiceSlots) slot = CSoundSlot::Load(CStr());
  bool voiced[3] = {};
  for (const PlayerRecord& r : gPlayers) {
    if (r.place < 0 || r.place > 2) continue;
    // One draw per medallist, in seat order, so every machine draws alike;
    // of seats sharing a medal the first keeps its voice.
    const CStr file = MedalVoiceFile(r.place, r.character, RandomFloat());
    // Tested only after the random draw, so a machine without sound uses up as many random numbers
    // as the others.
    if (voiced[r.place] || file.m_length == 0 || !gSoundSystem) continue;
    voiced[r.place] = true;
    gSoundSystem->LoadWave(m_voiceSlots[static_cast<std::size_t>(r.place)].Get(), gDataPath + file, 0, 1, 0);
  }
  m_themeSlot = CSoundSlot::Load(gExePath + "sounds\\menu\\theme.wav");
  const CStr comment = EventCommentFile(gEventNumber);
  m_commentSlot = CSoundSlot::Load(comment.m_length ? gDataPath + comment : CStr());

  m_medals = std::make_unique<CSpriteSet>((gExePath + "Menu\\med8new.mbm").Text(), kSpriteLoadAll);
  m_font = std::make_unique<CBitmapFont>((gExePath + "Menu\\font8s.mbm").Text(), 32, 224, kSpriteLoadAll);
  LoadShop();
  PaletteEntryTable entries{};
  if (CDDPalette* p = m_medals->GetPalette(kFramePodium)) p->GetEntries(0, 256, entries.data());
  // Entries 140 to 149 come from the font and must be copied after the podium picture's full
  // palette, which would otherwise overwrite them.
  if (CDDPalette* p = m_font->GetPalette(1)) p->GetEntries(140, 10, entries.data() + 140);
  m_palette.reset(CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, entries.data()));

  if (gSoundSystem && m_themeSlot.Get() >= 0) gSoundSystem->Play(m_themeSlot.Get(), 0, 0, 0, 0, 1);
  m_themeVolume = 0;
  if (gTimers) {
    gTimers->Restart(m_timer.Index());
    gTimers->Restart(m_stageTimer.Index());
  }
  m_stage = kStagePodium;
  // DrawPodium reads this order, so it has to be set before the first drawing.
  m_order = PodiumOrder(gPlayers);

  DrawPodium();
  // The finished podium reaches the front surface before the fade-in, which then reveals a
  // complete picture.
  if (gFrontDib && gBackDib) gFrontDib->Blt(0, 0, 640, 480, gBackDib, 0, 0);
  CreateMenuDialog(m_palette.get());
  FadePalette(m_palette.get(), 32, 1);
  ClearTypedChars();
}

CResultsScreen::~CResultsScreen() {
  for (int seat = 0; seat < kPlayerCount; ++seat)
    if (gPlayers[seat].human == 0) ComputerShopping(seat, gEventNumber + 1);
  // The theme and the voices stop before the fade.
  m_naviSlot.Reset();
  m_selectSlot.Reset();
  for (CSoundSlot& slot : m_voiceSlots) slot.Reset();
  m_themeSlot.Reset();
  m_commentSlot.Reset();
  FadePalette(m_palette.get(), 32, 0);
  Destroy();
}

void CResultsScreen::OnDeactivate() {
  if (gSoundSystem) gSoundSystem->Stop(m_themeSlot.Get());
}

void CResultsScreen::OnActivate() {
  if (gSoundSystem && m_themeSlot.Get() >= 0)
    gSoundSystem->Play(m_themeSlot.Get(), 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 1);
}

int CResultsScreen::Tick() {
  // Everything below runs once per step, so the volume changes made per call follow time and not
  // the speed of the loop.
  if (!StepDue(m_timer.Index(), kStepMs)) return 0;
  if (gSoundSystem) gSoundSystem->AdvanceGameClock(kStepMs);

  // A result of -1 goes straight to the caller, and 2 shows the frame but skips the stage for this
  // step; otherwise the stage runs on.
  const int overlay = CScreen::Tick();
  if (overlay == -1) return -1;
  if (overlay == 2) {
    FlipScreen();
    return 0;
  }
  FlipScreen();
  PollMenuControls();
  if (gSoundSystem) gSoundSystem->UpdateStreams();

  if (m_stage >= kStagePodium && m_stage <= kStageStandings && AnyMenuInput(2)) {
    PlayOnce(m_selectSlot.Get());
    // Input also asks for a lower theme, because the standings start their comment only once the
    // theme is down.
    m_lowering = 1;
    ClearTypedChars();
    ResetMenuControls();
    // The standings' fade-in takes one step; passing over it would leave
    // them on a black palette.
    if (m_stage != kStageStandingsIn) ++m_stage;
  }

  // Tested before the switch, so the shop is never set up when gStartChoice is set or the tenth
  // event is over.
  if (m_stage == kStageShopSetUp && (gStartChoice > 0 || gEventNumber >= 10)) return 1;
  if (m_stage == kStageShopLeft) return LeaveShop();

  // The timer is not restarted between podium and standings, so StandingsSounds subtracts
  // m_referenceTime from it.
  const int stageTime = gTimers ? gTimers->Elapsed(m_stageTimer.Index()) : 0;
  switch (m_stage) {
    case kStagePodium:
      DrawPodium();
      if (stageTime > kPodiumWaitMs) PodiumSounds();
      break;
    case kStageFadeOut:
      FadePalette(m_palette.get(), 16, 0);
      ++m_stage;
      // Taken after the fade, so the time it needs does not count towards the standings' ten
      // seconds.
      m_referenceTime = gTimers ? gTimers->Elapsed(m_stageTimer.Index()) : 0;
      m_lowering = 1;
      break;
    case kStageStandingsIn:
      // Both surfaces get the picture while the palette is still black; names and figures follow
      // with the next step.
      CopyFrame(m_medals.get(), kFrameStandings, gBackDib);
      CopyFrame(m_medals.get(), kFrameStandings, gFrontDib);
      FadePalette(m_palette.get(), 16, 1);
      ++m_stage;
      break;
    case kStageStandings:
      StandingsSounds();
      DrawStandings();
      break;
    case kStageShopSetUp: ShopSetUp(); break;
    case kStageShop: ShopStep(); break;
    default: break;
  }
  return 0;
}

// Plays the voices of gold, silver and bronze one after the other, with m_voiceIndex counting
// those started. A place without a voice is not playing, so the next one follows a step later.
void CResultsScreen::PodiumSounds() {
  if (m_lowering) {
    m_themeVolume -= kThemeStep;
    if (gSoundSystem) gSoundSystem->SetVolume(m_themeSlot.Get(), m_themeVolume);
    if (m_themeVolume <= kThemeLow) m_lowering = 0;
  }
  if (m_voiceIndex == 0) {
    PlayOnce(m_voiceSlots[0].Get());
    m_voiceIndex = 1;
  } else if (m_voiceIndex < 3) {
    if (!Playing(m_voiceSlots[m_voiceIndex - 1].Get())) {
      PlayOnce(m_voiceSlots[m_voiceIndex].Get());
      ++m_voiceIndex;
    }
  } else if (!Playing(m_voiceSlots[2].Get())) {
    // The bronze voice is over: the podium ends and the theme is marked for lowering again.
    m_lowering = 1;
    m_referenceTime = gTimers ? gTimers->Elapsed(m_stageTimer.Index()) : 0;
    ++m_stage;
  }
}

void CResultsScreen::StandingsSounds() {
  for (int p = 0; p < 3; ++p) {
    // A medal voice can still be running when the player cut the podium short; it is stopped so
    // that it does not talk over the comment.
    if (Playing(m_voiceSlots[p].Get())) {
      gSoundSystem->Stop(m_voiceSlots[p].Get());
      m_lowering = 1;
      break;
    }
  }
  const int since = (gTimers ? gTimers->Elapsed(m_stageTimer.Index()) : 0) - m_referenceTime;
  if (m_lowering) {
    // The comment needs both a second of standings and a theme at -1000. A theme still at -400
    // takes six more steps, while one lowered on the podium lets it start at once.
    if (since > kStandingsLowerMs) {
      if (m_themeVolume > kThemeLow) {
        m_themeVolume -= kThemeStep;
        if (gSoundSystem) gSoundSystem->SetVolume(m_themeSlot.Get(), m_themeVolume);
      }
      // Tested again after the step down, so the step that reaches the low level also starts the
      // comment.
      if (m_themeVolume <= kThemeLow) {
        PlayOnce(m_commentSlot.Get());
        m_lowering = 0;
      }
    }
  } else if (!Playing(m_commentSlot.Get())) {
    // Once the comment has ended the theme climbs back to 0, a step per tick.
    if (m_themeVolume < 0) {
      m_themeVolume += kThemeStep;
      if (gSoundSystem) gSoundSystem->SetVolume(m_themeSlot.Get(), m_themeVolume);
    }
    // Reached only when the comment is silent, so a long comment holds the standings beyond ten
    // seconds.
    if (since > kStandingsMs) {
      m_lowering = 1;
      ++m_stage;
    }
  }
}

void CResultsScreen::DrawPodium() {
  if (!gBackDib) return;
  CopyFrame(m_medals.get(), kFramePodium, gBackDib);
  m_font->SetAlign(kAlignRight);
  // Only the first three of the order are shown. Names are aligned right at 620 and grow to the
  // left.
  for (int k = 0; k < 3; ++k) {
    const PlayerRecord& r = gPlayers[m_order[static_cast<std::size_t>(k)]];
    const PodiumRow& row = kPodiumRows[k];
    if (IsCharacter(r.character))
      m_medals->Draw(kFrameLargePortrait + r.character, gBackDib, row.portraitX, row.portraitY);
    m_font->DrawText(gBackDib, 620, row.nameY, NameOf(r).c_str());
  }
  // The font is shared by the screens' drawing, so its alignment is put back.
  m_font->SetAlign(0);
}

void CResultsScreen::DrawStandings() {
  if (!gBackDib) return;
  CopyFrame(m_medals.get(), kFrameStandings, gBackDib);
  // Replaces the podium's order by place with the order by total points, so a row here need not be
  // the same player as there.
  m_order = StandingsOrder(gPlayers);
  for (int k = 0; k < 4; ++k) {
    const PlayerRecord& r = gPlayers[m_order[static_cast<std::size_t>(k)]];
    if (IsCharacter(r.character))
      m_medals->Draw(kFrameSmallPortrait + r.character, gBackDib, 35, kStandingsPortraitY[k]);
    const int y = kStandingsTextY[k];
    m_font->SetAlign(0);
    m_font->DrawText(gBackDib, 207, y, NameOf(r).c_str());
    // Money and points are aligned right, so their last digits line up at 522 and 618 whatever
    // their length.
    m_font->SetAlign(kAlignRight);
    m_font->DrawText(gBackDib, 522, y, ("$" + std::to_string(r.money)).c_str());
    m_font->DrawText(gBackDib, 618, y, std::to_string(r.points).c_str());
  }
  m_font->SetAlign(0);
}
