/*
 * Runs the shop between events, both its rules and its screen. LoadShop fetches the art, ShopSetUp
 * fades the picture in for one shopper, and ShopStep then handles input and redraws once per step
 * until EXIT leads to LeaveShop, which may bring in a second local player. People and computer
 * players both pay through BuyItem, which changes the PlayerRecord directly; the status panel
 * notices the change and counts towards it. Computer players never see the screen:
 * ComputerShopping picks their purchases from the shared seed and random draws.
 */
#include "frontend/shop.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/random.h"
#include "display/bitmapfont.h"
#include "display/colour.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/dissolve.h"
#include "display/spriteset.h"
#include "frontend/results.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/sharedart.h"

namespace {

constexpr int kTrainingPrice = 2000;
constexpr int kSupplyPrice = 500;
constexpr int kStatMax = 100;
constexpr int kJuicePointPrice = 50;

// One row per ShopItem value, in that order. The price of 0 for EXIT makes BuyItem do nothing, and
// its null text leaves out the price line.
struct ItemInfo {
  const char* name;
  const char* priceText;
  int price;
};
// clang-format off
constexpr ItemInfo kItems[kShopItems] = {
    {"TRAINING (STRENGTH)", "$2000", kTrainingPrice}, {"TRAINING (SPEED)", "$2000", kTrainingPrice},
    {"TRAINING (ENDURANCE)", "$2000", kTrainingPrice}, {"WEAPONS", "$500 / 20 UNITS", kSupplyPrice},
    {"POWER PILL", "$500", kSupplyPrice},               {"ENERGY JUICE", "$500", kSupplyPrice},
    {"EXIT", nullptr, 0},
};
// clang-format on

struct Cell {
  int x, y, w, h;
};
// ShopItemAt repeats these positions as plain numbers (columns 208 wide from x 8, rows 178 high
// from y 5), so the two must be changed together.
constexpr Cell kCells[kShopItems] = {{8, 5, 208, 178},     {216, 5, 208, 178},   {424, 5, 208, 178}, {8, 183, 208, 178},
                                     {216, 183, 208, 178}, {424, 183, 208, 178}, {547, 424, 85, 51}};
// First frames of the items' animations: trainer pictures for 0 to 3, item
// pictures for 4 and 5.
constexpr int kAnimFirst[6] = {1, 16, 31, 46, 1, 16};
// Each animation is a run of 15 consecutive frames: strength uses 1 to 15, speed 16 to 30, and so
// on. A new first frame must leave room for the whole run.
constexpr int kAnimFrames = 15;

// Indexed by the record's character, so the order must follow the character numbers.
constexpr const char* kTrainerFiles[kCharacterCount] = {"menu\\goochtr8.mbm", "menu\\montr8.mbm", "menu\\studtr8.mbm",
                                                        "menu\\amatr8.mbm",   "menu\\kantr8.mbm", "menu\\fredtr8.mbm"};

enum ShopFrame : int {
  kFrameCell = 1,
  kFrameCellLit = 2,
  kFramePanel = 3,
  kFrameExit = 4,
  kFrameExitLit = 5,
  kFrameBackPattern = 6,
  kFramePanelPattern = 7,
};
// This icon comes from the trainer's set, just after the weapons run of 46 to 60; the pill icon
// comes from the item set, after its run of 16 to 30.
constexpr int kFrameWeaponIcon = 61;
constexpr int kFramePillIcon = 31;

enum Cursor : int { kCursorArrow = 1, kCursorHand = 2, kCursorPressed = 3 };
constexpr unsigned kLeftButton = 1;
constexpr int kBusySteps = 6;
constexpr int kInfoSteps = 40;

// The computer's limit for training: from 91 on, adding 10 would pass the top of 100, while 90
// still gains the full 10.
bool Full(int value) { return value > 90; }

// A null result tells BuyItem that the item is not training and belongs in its second switch.
int* StatOf(PlayerRecord& r, int item) {
  switch (item) {
    case kItemStrength: return &r.strength;
    case kItemSpeed: return &r.speed;
    case kItemEndurance: return &r.endurance;
    default: return nullptr;
  }
}

// The panel's status view counts values up or down to what the record
// holds; this is what it last saw and shows, for the program's life.
enum PanelValue { kShownMoney, kShownEnergy, kShownStrength, kShownSpeed, kShownEndurance, kShownWeapons, kShownCount };
// last is the record's value when last looked at, shown the number now on the panel, and steps how
// many draws of counting remain.
struct ShownValue {
  int last = 0;
  int shown = 0;
  int steps = 0;
};
// Shopper -1 matches no seat, so the first draw takes the values over without counting.
struct PanelStatus {
  int shopper = -1;
  ShownValue values[kShownCount];
};
PanelStatus gPanelStatus;

// An opaque copy of a frame at (x, y).
void PutFrame(CSpriteSet* set, int n, CDDDib* to, int x, int y) {
  if (!set || !to) return;
  if (CDDDib* s = set->GetSurface(n))
    to->Blt(x, y, s->GetWidth(), s->GetHeight(), s, 0, 0);
  else
    set->Draw(n, to, x, y);
}

// Draws four strips inside the rectangle; right and bottom are exclusive.
void Outline(CDDDib* to, int left, int top, int right, int bottom, int width, std::uint32_t index) {
  to->Fill(left, top, right - left, width, index);
  to->Fill(left, bottom - width, right - left, width, index);
  to->Fill(left, top, width, bottom - top, index);
  to->Fill(right - width, top, width, bottom - top, index);
}

std::string NameOf(const PlayerRecord& r) { return std::string(r.name, strnlen(r.name, kPlayerNameSize)); }

// Null for a seat without a valid character. Whoever draws with the result has to test for that.
std::unique_ptr<CSpriteSet> LoadTrainer(int seat) {
  if (seat < 0 || seat >= kPlayerCount || !IsCharacter(gPlayers[seat].character)) return nullptr;
  return std::make_unique<CSpriteSet>((gExePath + kTrainerFiles[gPlayers[seat].character]).Text(), gSpriteLoadFlags);
}

}  // namespace

int ItemPrice(int item) { return item >= 0 && item < kShopItems ? kItems[item].price : 0; }
const char* ItemName(int item) { return item >= 0 && item < kShopItems ? kItems[item].name : ""; }
const char* ItemPriceText(int item) { return item >= 0 && item < kShopItems ? kItems[item].priceText : nullptr; }

// The price is taken first and put back wherever the purchase fails or turns out free, so each
// early exit must restore money from before.
void BuyItem(PlayerRecord& r, int item) {
  const int before = r.money;
  const int price = ItemPrice(item);
  if (price == 0) return;
  // With 1500 in hand, training at 2000 gives -500, which is undone without buying anything.
  r.money -= price;
  if (r.money < 0) {
    r.money = before;
    return;
  }
  if (int* stat = StatOf(r, item)) {
    // A value already at the top (or above it, from a record made
    // elsewhere) stays as it is, and the training is free.
    if (*stat >= kStatMax) {
      r.money = before;
      return;
    }
    *stat += 10;
    // A strength of 95 becomes 105, is cut to 100 and costs nothing; 90 becomes exactly 100 and
    // costs the full price.
    if (*stat > kStatMax) {
      *stat = kStatMax;
      r.money = before;
    }
    return;
  }
  switch (item) {
    case kItemWeapons: AddToRecord(r.weapons, kSupplyRange, 20); break;
    case kItemPill: AddToRecord(r.pills, kSupplyRange, 1); break;
    case kItemJuice:
      if (r.energy >= kStatMax) {
        r.money = before;
        break;
      }
      r.energy += 10;
      if (r.energy > kStatMax) {
        // Energy 97 becomes 107, so cut is 7 and 350 of the 500 comes back: the 3 points gained
        // cost 150.
        const int cut = r.energy - kStatMax;
        r.energy = kStatMax;
        r.money = before - price + kJuicePointPrice * cut;
      }
      break;
    default: break;
  }
}

// Left and right wrap within a row of three, while EXIT lies below the lower row and above the
// upper one. Left adds 2 instead of subtracting 1 to keep the remainder from going negative: from
// item 3 it gives 3 + (0 + 2) % 3 = 5.
int MoveShopItem(int item, ShopKey key) {
  if (item < 0 || item > kItemExit) return item;
  const bool upper = item < 3;
  const int row = upper ? 0 : 3;
  switch (key) {
    case ShopKey::Right: return item == kItemExit ? item : row + (item - row + 1) % 3;
    case ShopKey::Left: return item == kItemExit ? item : row + (item - row + 2) % 3;
    case ShopKey::Down: return item == kItemExit ? kItemEndurance : upper ? item + 3 : kItemExit;
    case ShopKey::Up: return item == kItemExit ? kItemJuice : upper ? kItemExit : item - 3;
  }
  return item;
}

int ShopItemAt(int x, int y) {
  if (x > 547 && x < 633 && y > 424 && y < 475) return kItemExit;
  // For (300, 200) the row is 195 / 178 = 1 and the column 292 / 208 = 1, giving item 4. The
  // strict bounds keep the row at most 1 and the column at most 2.
  if (x > 8 && x < 632 && y > 5 && y < 361) return 3 * ((y - 5) / 178) + (x - 8) / 208;
  return -1;
}

// Buys at most two items: juice when energy is under 15, then one choice for the event. Draws are
// made only on the paths that need them, so reordering a condition changes how many numbers are
// taken from the generator and thereby later results. A negative seed leaves a remainder of 0 or
// less and lands in the lowest branch.
void ComputerPurchases(PlayerRecord& p, int nextEvent, std::int32_t s) {
  if (p.energy < 15 && p.money >= kSupplyPrice) BuyItem(p, kItemJuice);
  // Read after the juice, so that the event's choice rests on what is left.
  const int money = p.money;
  const bool rich = money >= kTrainingPrice;
  const bool able = money >= kSupplyPrice;
  switch (nextEvent) {
    case 2:
      if (rich) {
        // Remainders 0 to 2 go for speed; when that is full, 0 and 1 fall back to weapons and 2 to
        // a pill. Otherwise 3 and 4 mean weapons and 5 a pill: seed 11 gives 5, a pill.
        const int k = s % 6;
        if (k <= 2) {
          if (!Full(p.speed))
            BuyItem(p, kItemSpeed);
          else
            BuyItem(p, k <= 1 ? kItemWeapons : kItemPill);
        } else {
          BuyItem(p, k <= 4 ? kItemWeapons : kItemPill);
        }
      } else if (able) {
        BuyItem(p, s % 3 <= 1 ? kItemWeapons : kItemPill);
      }
      break;
    case 3:
      if (able) {
        // Drawn before energy is looked at, so a player who can pay takes one number here even
        // with full energy.
        const double r = RandomFloat();
        BuyItem(p, r <= 0.6 && !Full(p.energy) ? kItemJuice : kItemWeapons);
      }
      break;
    case 4:
      // Here the draw comes last and is skipped when money is short or energy full.
      if (able && !Full(p.energy) && RandomFloat() < 0.9) BuyItem(p, kItemJuice);
      break;
    case 5:
      if (rich) {
        // With one of the two values full, remainder 9 keeps the money and the others train the
        // open one. With both open, 0 to 6 train endurance and 7 to 9 speed; with both full
        // nothing is bought.
        const int c = s % 10;
        if (Full(p.endurance)) {
          if (!Full(p.speed) && c != 9) BuyItem(p, kItemSpeed);
        } else if (Full(p.speed)) {
          if (c != 9) BuyItem(p, kItemEndurance);
        } else {
          BuyItem(p, c < 7 ? kItemEndurance : kItemSpeed);
        }
      }
      break;
    case 6:
      if (rich && !Full(p.speed))
        BuyItem(p, kItemSpeed);
      else if (able && RandomFloat() < 0.8)
        BuyItem(p, kItemPill);
      break;
    case 7:
      if (rich) {
        const int c = s % 10;
        const bool t = !Full(p.strength), sp = !Full(p.speed), d = !Full(p.endurance);
        // The number of values still worth training decides the method: one is trained outright,
        // two are settled by an even draw, and three by the seed, where 9 buys nothing.
        const int open = t + sp + d;
        if (open == 1) {
          BuyItem(p, t ? kItemStrength : sp ? kItemSpeed : kItemEndurance);
        } else if (open == 2) {
          // The value that is full is ruled out first, leaving the draw to choose between the
          // other two.
          const bool first = RandomFloat() <= 0.5;
          if (!d)
            BuyItem(p, first ? kItemSpeed : kItemStrength);
          else if (!sp)
            BuyItem(p, first ? kItemEndurance : kItemStrength);
          else
            BuyItem(p, first ? kItemEndurance : kItemSpeed);
        } else if (open == 3) {
          if (c <= 2)
            BuyItem(p, kItemSpeed);
          else if (c <= 5)
            BuyItem(p, kItemEndurance);
          else if (c <= 8)
            BuyItem(p, kItemStrength);
        }
      }
      break;
    case 8:
      // Below the training price there is only a chance of a pill. With both values open something
      // is always trained, strength in about 65 of 100 cases.
      if (!rich) {
        if (able && RandomFloat() < 0.4) BuyItem(p, kItemPill);
      } else if (Full(p.endurance) && Full(p.strength)) {
        if (RandomFloat() < 0.2) BuyItem(p, kItemPill);
      } else if (Full(p.endurance)) {
        if (RandomFloat() < 0.9) BuyItem(p, kItemStrength);
      } else if (Full(p.strength)) {
        if (RandomFloat() < 0.9) BuyItem(p, kItemEndurance);
      } else {
        BuyItem(p, RandomFloat() < 0.65 ? kItemStrength : kItemEndurance);
      }
      break;
    case 9:
      if (rich && !Full(p.speed) && RandomFloat() < 0.85) BuyItem(p, kItemSpeed);
      break;
    case 10:
      // No draw here: a player with full speed or less than 2000 takes a pill if 500 is there.
      if (rich && !Full(p.speed))
        BuyItem(p, kItemSpeed);
      else if (able)
        BuyItem(p, kItemPill);
      break;
    // Event 11 has no case, so only the juice for low energy can be bought before it.
    default: break;
  }
}

void CResultsScreen::ComputerShopping(int seat, int nextEvent) {
  if (seat < 0 || seat >= kPlayerCount) return;
  ComputerPurchases(gPlayers[seat], nextEvent, static_cast<std::int32_t>(NetSharedSeed()));
}

// The shop sprites must be loaded before the two tile fills, which take their patterns from them.
// m_trainer only points at one of the two owned trainer sets and is switched when the second
// player shops.
void CResultsScreen::LoadShop() {
  m_shopSprites = std::make_unique<CSpriteSet>((gExePath + "Menu\\shop1.mbm").Text(), gSpriteLoadFlags);
  m_itemSprites = std::make_unique<CSpriteSet>((gExePath + "Menu\\shop2.mbm").Text(), gSpriteLoadFlags);
  m_shopper = NetOwnSlot(0);
  m_trainer1 = LoadTrainer(m_shopper);
  if (gPlayMode == kPlayTwoLocal) m_trainer2 = LoadTrainer(NetOwnSlot(1));
  m_trainer = m_trainer1.get();
  m_cursorSet = std::make_unique<CSpriteSet>((gExePath + "Menu\\cursor.mbm").Text(), kSpriteLoadAll);
  // The cursor is matched to the trainer's palette because ShopSetUp makes that one the screen's
  // palette.
  if (m_trainer1 && m_trainer1->GetPalette(1)) m_cursorSet->RemapToPalette(m_trainer1->GetPalette(1), 0, 256, 1, 0);
  m_backFill = std::make_unique<CTileFill>(gBackDib, ClipRect{0, 0, 640, 480}, m_shopSprites->GetSurface(kFrameBackPattern), 0);
  m_panelFill =
      std::make_unique<CTileFill>(gBackDib, ClipRect{41, 381, 474, 78}, m_shopSprites->GetSurface(kFramePanelPattern), 0);
}

// The sprite set keeps its own reference to the palette, so m_palette needs another one, taken
// before the old palette is let go.
void CResultsScreen::UseShopPalette(CDDPalette* palette) {
  if (!palette || palette == m_palette.get()) return;
  palette->AddRef();
  m_palette.reset(palette);
}

void CResultsScreen::ShopSetUp() {
  // A seat the computer plays buys when the screen goes; it is not offered
  // the shop as well.
  if (m_shopper < 0 || m_shopper >= kPlayerCount || gPlayers[m_shopper].human == 0) {
    m_stage = kStageShopLeft;
    return;
  }
  // The new picture and palette are put in place between the two fades, so the change itself is
  // not seen.
  FadePalette(m_palette.get(), 16, 0);
  m_stage = kStageShopOpening;
  m_item = kItemStrength;
  if (gSoundSystem && gSoundSystem->IsPlaying(m_commentSlot.Get())) gSoundSystem->Stop(m_commentSlot.Get());
  DrawShop();
  if (gFrontDib && gBackDib) gFrontDib->Blt(0, 0, 640, 480, gBackDib, 0, 0);
  if (m_trainer) UseShopPalette(m_trainer->GetPalette(1));
  CreateMenuDialog(m_palette.get());
  FadePalette(m_palette.get(), 16, 1);
  m_stage = kStageShop;
  m_anim = 0;
  m_busy = 0;
  // Starts with the status panel showing, not an item's name.
  m_infoAge = kInfoSteps;
}

// Returns 1 when shopping is over. In a two-player local game the first call hands over to the
// second player and returns 0; the set-up stage then runs again for that seat. On the next call
// m_shopper is no longer the first seat, so it returns 1.
int CResultsScreen::LeaveShop() {
  if (gPlayMode == kPlayTwoLocal && m_shopper == NetOwnSlot(0)) {
    m_trainer = m_trainer2.get();
    m_shopper = NetOwnSlot(1);
    m_stage = kStageShopSetUp;
    return 0;
  }
  return 1;
}

void CResultsScreen::ShopStep() {
  // A lowered theme comes back gradually, 100 a step: from -300 it takes three steps to reach 0.
  if (m_themeVolume < 0) {
    m_themeVolume += 100;
    if (gSoundSystem) gSoundSystem->SetVolume(m_themeSlot.Get(), m_themeVolume);
  }

  // The mouse sets the highlight only when it has moved; otherwise a resting pointer would undo
  // each keyboard move.
  if (gMouseX != m_lastMouseX || gMouseY != m_lastMouseY) {
    m_lastMouseX = gMouseX;
    m_lastMouseY = gMouseY;
    const int at = ShopItemAt(gMouseX, gMouseY);
    if (at >= 0) {
      m_item = at;
      m_cursor = kCursorHand;
    } else {
      // Outside the cells the highlighted item stays, but its name gives way to the status panel.
      m_infoAge = kInfoSteps;
      m_cursor = kCursorArrow;
    }
    if (m_item != m_notedItem) {
      PlayOnce(m_naviSlot.Get());
      m_infoAge = 0;
      m_notedItem = m_item;
    }
  }

  // After a choice, keys and clicks are ignored until the count passes 6, on the seventh step. The
  // purchase was made at the press, so moving the highlight meanwhile does not affect it.
  if (m_busy) {
    if (++m_busyCount > kBusySteps) {
      m_busy = 0;
      m_stage = m_afterBusy;
    }
  } else {
    // Back to the arrow, not the hand: a click counts only with the hand, so a button held down
    // over a still mouse buys once.
    if (m_cursor == kCursorPressed) m_cursor = kCursorArrow;
    int key = -1;
    if (MenuRight(0))
      key = static_cast<int>(ShopKey::Right);
    else if (MenuLeft(0))
      key = static_cast<int>(ShopKey::Left);
    else if (MenuDown(0))
      key = static_cast<int>(ShopKey::Down);
    else if (MenuUp(0))
      key = static_cast<int>(ShopKey::Up);
    if (key >= 0) {
      m_cursor = kCursorArrow;
      const int next = MoveShopItem(m_item, static_cast<ShopKey>(key));
      if (next != m_item) {
        m_item = next;
        PlayOnce(m_naviSlot.Get());
        m_infoAge = 0;
      }
    }
    const bool mouseChoice = IsKeyDown(kLeftButton) && m_cursor == kCursorHand;
    if (MenuAction1(0) || mouseChoice) {
      m_busy = 1;
      m_busyCount = 0;
      PlayOnce(m_selectSlot.Get());
      if (mouseChoice) m_cursor = kCursorPressed;
      // Showing the status panel at once lets the shopper watch the money count down. EXIT takes
      // effect only after the busy steps, through m_afterBusy.
      if (m_item < kItemExit) {
        m_infoAge = kInfoSteps;
        if (m_shopper >= 0 && m_shopper < kPlayerCount) BuyItem(gPlayers[m_shopper], m_item);
        m_afterBusy = kStageShop;
      } else {
        m_afterBusy = kStageShopLeft;
      }
    }
  }

  DrawShop();
  ResetMenuControls();
}

void CResultsScreen::DrawShop() {
  CDDDib* back = gBackDib;
  if (!back) return;
  if (++m_anim > kAnimFrames - 1) m_anim = 0;
  if (CDDDib* pattern = m_shopSprites->GetSurface(kFrameBackPattern)) {
    // The offset wraps by one pattern size, which leaves the tiled picture unchanged and the
    // scrolling without a jump.
    if (++m_scrollX > pattern->GetWidth()) m_scrollX -= pattern->GetWidth();
    if (++m_scrollY > pattern->GetHeight()) m_scrollY -= pattern->GetHeight();
  }
  m_backFill->Draw(m_scrollX, m_scrollY);

  for (int i = 0; i < kShopItems; ++i) {
    const Cell& c = kCells[i];
    // During the busy steps the chosen cell blinks, unlit on odd counts.
    const bool lit = i == m_item && !(m_busy && (m_busyCount & 1));
    if (i == kItemExit) {
      PutFrame(m_shopSprites.get(), lit ? kFrameExitLit : kFrameExit, back, c.x, c.y);
      continue;
    }
    PutFrame(m_shopSprites.get(), lit ? kFrameCellLit : kFrameCell, back, c.x, c.y);
    // Training and weapons show the shopper's own trainer, and these cells stay without a figure
    // when no trainer set was loaded.
    CSpriteSet* anim = i < kItemPill ? m_trainer : m_itemSprites.get();
    if (anim) anim->Draw(kAnimFirst[i] + m_anim, back, c.x + 17, c.y + 15);
  }
  m_shopSprites->Draw(kFramePanel, back, 8, 366);
  m_panelFill->Draw(m_scrollX, m_scrollY);

  // Each change of highlight sets the age to 0, so a name stays for 40 draws before the status
  // returns.
  if (m_infoAge < kInfoSteps) {
    ++m_infoAge;
    m_font->SetAlign(kAlignCentre);
    m_font->DrawText(back, 278, 396, ItemName(m_item));
    if (const char* price = ItemPriceText(m_item)) m_font->DrawText(back, 278, 426, price);
    m_font->SetAlign(0);
  } else {
    DrawShopStatus();
  }
  // Drawn last so that the pointer lies over everything else.
  m_cursorSet->Draw(m_cursor, back, gMouseX, gMouseY);
}

void CResultsScreen::DrawShopStatus() {
  if (m_shopper < 0 || m_shopper >= kPlayerCount) return;
  CDDDib* back = gBackDib;
  const PlayerRecord& r = gPlayers[m_shopper];
  // The order must match PanelValue, as kPerStep and the stored values use the same indexes.
  const int now[kShownCount] = {r.money, r.energy, r.strength, r.speed, r.endurance, r.weapons};
  PanelStatus& status = gPanelStatus;
  // New prize money, or another shopper: the values are shown as they stand.
  if (r.money > status.values[kShownMoney].last || status.shopper != m_shopper) {
    status.shopper = m_shopper;
    for (int i = 0; i < kShownCount; ++i) status.values[i] = ShownValue{now[i], now[i], 0};
  }
  // Money counts down and the rest count up, in the directions a purchase moves them. A change the
  // other way gives no positive step count and is shown at once.
  static constexpr int kPerStep[kShownCount] = {-50, 2, 1, 1, 1, 2};
  for (int i = 0; i < kShownCount; ++i) {
    ShownValue& v = status.values[i];
    if (now[i] == v.last) continue;
    v.shown = v.last;
    // Paying 2000 gives -2000 / -50 = 40 steps. A remainder is made up at the end: energy from 97
    // to 100 has 3 / 2 = 1 step, showing 97 and then 100.
    v.steps = (now[i] - v.last) / kPerStep[i];
    v.last = now[i];
  }
  int shown[kShownCount];
  for (int i = 0; i < kShownCount; ++i) {
    ShownValue& v = status.values[i];
    if (v.steps > 0) {
      shown[i] = v.shown;
      v.shown += kPerStep[i];
      --v.steps;
    } else {
      shown[i] = now[i];
    }
  }

  m_font->SetAlign(0);
  m_font->DrawText(back, 71, 426, "$");
  m_font->SetAlign(kAlignRight);
  m_font->DrawText(back, 261, 396, NameOf(r).c_str());
  m_font->DrawText(back, 261, 426, std::to_string(shown[kShownMoney]).c_str());
  m_font->SetAlign(0);

  // The bar frames in the colour nearest to a dark green of the palette shown.
  PaletteEntryTable entries{};
  if (m_palette) m_palette->GetEntries(0, 256, entries.data());
  const auto frameInk = static_cast<std::uint32_t>(NearestPaletteColour(AsPaletteBytes(entries), 0x046800));
  static constexpr int kBarTop[4] = {386, 404, 422, 440};
  const int bars[4] = {shown[kShownEnergy], shown[kShownStrength], shown[kShownSpeed], shown[kShownEndurance]};
  static constexpr const char* kLabels[4] = {"ENERGY", "STENGTH", "SPEED", "ENDURANCE"};
  for (int k = 0; k < 4; ++k) {
    Outline(back, 307, kBarTop[k], 410, kBarTop[k] + 15, 2, frameInk);
    // One pixel per point; the clamp keeps a record's out-of-range value inside the frame.
    const int length = std::clamp(bars[k], 0, kStatMax);
    if (length > 0) back->Fill(308, kBarTop[k] + 1, length, 12, 25);
  }
  if (gCharFont) {
    gCharFont->SetAlign(kAlignCentre);
    for (int k = 0; k < 4; ++k) gCharFont->DrawText(back, 358, kBarTop[k] + 2, kLabels[k]);
    // The weapons number counts up with the panel, while pills are read straight from the record.
    gCharFont->SetAlign(kAlignRight);
    gCharFont->DrawText(back, 500, 396, std::to_string(shown[kShownWeapons]).c_str());
    gCharFont->DrawText(back, 500, 426, std::to_string(r.pills).c_str());
    gCharFont->SetAlign(0);
  }
  if (m_trainer) m_trainer->Draw(kFrameWeaponIcon, back, 440, 396);
  m_itemSprites->Draw(kFramePillIcon, back, 440, 426);
}
