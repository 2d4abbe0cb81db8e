// Whole races of four computer runners on a bare object table, as the
// screen's frame tick runs them: every hippo gets in, whatever the lineup of
// characters and the energy they bring, in about the time the runners take
// on their own. The normal run races a fixed sample of lineups; the
// disabled ones race all 360 ordered lineups with three energy profiles, and
// lineups with the stats a championship's shopping buys, and print the race
// lengths (--gtest_also_run_disabled_tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/hippo_fixture.h"

namespace {

using testsupport::HippoRaceLength;
using testsupport::HippoTable;
using testsupport::kRecordEnergy;
using testsupport::RaceHippoComputers;
using testsupport::SeatHippoPlayers;
using testsupport::TickHippoTable;

// The slowest runners alone take some 9600 ticks; fights add to it.
constexpr int kRaceBound = 20000;
// The characters' own energy, a rested field and an exhausted one.
constexpr std::array<int, 3> kEnergies = {kRecordEnergy, 100, 5};

// The 360 ordered lineups of four of the six characters.
std::vector<std::array<int, 4>> Lineups() {
  std::vector<std::array<int, 4>> all;
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b)
      for (int c = 0; c < 6; ++c)
        for (int d = 0; d < 6; ++d)
          if (a != b && a != c && a != d && b != c && b != d && c != d) all.push_back({a, b, c, d});
  return all;
}

HippoRaceLength Race(const std::array<int, 4>& lineup, int energy, int maxTicks = kRaceBound) {
  const int characters[4] = {lineup[0], lineup[1], lineup[2], lineup[3]};
  return RaceHippoComputers(characters, energy, maxTicks);
}

std::string Name(const std::array<int, 4>& lineup, int energy) {
  std::string s = "characters";
  for (const int c : lineup) s += " " + std::to_string(c);
  return s + ", energy " + (energy == kRecordEnergy ? std::string("of the records") : std::to_string(energy));
}

void PrintLengths(const char* what, std::vector<int> v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  const auto at = [&](double q) { return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))]; };
  std::printf("%-28s n %4zu  min %5d  p10 %5d  p50 %5d  p90 %5d  p99 %5d  max %5d\n", what, v.size(), v.front(),
              at(0.1), at(0.5), at(0.9), at(0.99), v.back());
}

class HippoRaceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (PlayerRecord& r : gPlayers) r = PlayerRecord{};
  }
};

TEST_F(HippoRaceTest, EveryComputerHippoGetsInAcrossASampleOfLineups) {
  const std::vector<std::array<int, 4>> lineups = Lineups();
  for (std::size_t i = 0; i < lineups.size(); i += 9)
    for (const int energy : kEnergies) {
      const HippoRaceLength length = Race(lineups[i], energy);
      EXPECT_GT(length.allIn, 0) << Name(lineups[i], energy);
    }
}

TEST_F(HippoRaceTest, DISABLED_EveryLineupAndEnergyPrintsItsRaceLengths) {
  std::vector<int> threeIn, allIn;
  for (const std::array<int, 4>& lineup : Lineups())
    for (const int energy : kEnergies) {
      const HippoRaceLength length = Race(lineup, energy);
      EXPECT_GT(length.allIn, 0) << Name(lineup, energy);
      if (length.threeIn > 0) threeIn.push_back(length.threeIn);
      if (length.allIn > 0) allIn.push_back(length.allIn);
    }
  PrintLengths("third hippo in", threeIn);
  PrintLengths("every hippo in", allIn);
  // The pace of each character's runner alone on the course.
  for (int c = 0; c < 6; ++c) {
    SeatHippoPlayers({c, (c + 1) % 6, (c + 2) % 6, (c + 3) % 6}, 0);
    HippoTable t;
    t.Keep({0}, {0});
    int ticks = 0;
    while (ticks < kRaceBound && !(t.Hippo(0).y > kFinishY)) {
      TickHippoTable(t.table);
      ++ticks;
    }
    std::printf("character %d alone: %d ticks\n", c, ticks);
  }
}

// Stats at or above the characters' own, as a championship's shopping
// leaves them, and any energy: no hippo may stand unpushed for good. A
// strong pusher may be slow (a runner whose push walk keeps up with its
// hippo stops it), so this counts ticks without a move, not race length.
TEST_F(HippoRaceTest, DISABLED_ShopBoughtStatsPrintTheirRaceLengths) {
  std::uint32_t seed = std::getenv("SEED") ? static_cast<std::uint32_t>(std::atoi(std::getenv("SEED"))) : 1;
  const auto next = [&](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  constexpr int kRaces = 2000, kStandstill = 6000, kMaxTicks = 100000;
  std::vector<int> allIn;
  for (int race = 0; race < kRaces; ++race) {
    std::array<int, 6> pool = {0, 1, 2, 3, 4, 5};
    for (int k = 0; k < 4; ++k)
      std::swap(pool[static_cast<std::size_t>(k)], pool[static_cast<std::size_t>(k + next(6 - k))]);
    SeatHippoPlayers({pool[0], pool[1], pool[2], pool[3]}, 0);
    for (PlayerRecord& r : gPlayers) {
      r.energy = next(101);
      r.strength = std::max(r.strength, next(101));
      r.speed = std::max(r.speed, next(101));
      r.endurance = std::max(r.endurance, next(101));
    }
    HippoTable t;
    std::array<double, 4> lastY{};
    std::array<int, 4> movedAt{};
    for (int s = 0; s < 4; ++s) lastY[static_cast<std::size_t>(s)] = t.Hippo(s).y;
    int tick = 0, in = 0;
    bool stands = false;
    for (; tick < kMaxTicks && in < 4 && !stands; ++tick) {
      TickHippoTable(t.table);
      in = 0;
      for (int s = 0; s < 4; ++s) {
        const auto k = static_cast<std::size_t>(s);
        const CHippoRunner& h = t.Hippo(s);
        in += h.y > kFinishY;
        if (h.y != lastY[k]) lastY[k] = h.y, movedAt[k] = tick;
        stands = stands || (!(h.y > kFinishY) && tick - movedAt[k] > kStandstill);
      }
    }
    std::string stats;
    for (const PlayerRecord& r : gPlayers)
      stats += " [" + std::to_string(r.character) + ": " + std::to_string(r.energy) + " " + std::to_string(r.strength) +
               " " + std::to_string(r.speed) + " " + std::to_string(r.endurance) + "]";
    EXPECT_FALSE(stands) << "race " << race << stats;
    EXPECT_EQ(in, 4) << "race " << race << stats;
    if (in == 4) allIn.push_back(tick);
  }
  PrintLengths("every hippo in", allIn);
}

}  // namespace
