// Points, prize money, the podium and standings orders and the sound files
// of the results screen.
#include <gtest/gtest.h>

#include <array>

#include "frontend/finals.h"
#include "frontend/results.h"
#include "screen/players.h"

namespace {

using Seats = std::array<int, 4>;

// Takes the array by reference with its size, so only a table of exactly four records is accepted.
void SetPlaces(PlayerRecord (&p)[4], Seats places) {
  for (int i = 0; i < 4; ++i) p[i].place = places[static_cast<std::size_t>(i)];
}
void SetPoints(PlayerRecord (&p)[4], Seats points) {
  for (int i = 0; i < 4; ++i) p[i].points = points[static_cast<std::size_t>(i)];
}

TEST(ResultsRules, PlacesEarnPointsAndPrizeMoney) {
  struct Case {
    int place, points, money;
  };
  // Places run from 0 for the winner to 3; a number on either side of that earns nothing.
  for (const Case& c : {Case{0, 10, 5000}, Case{1, 6, 3500}, Case{2, 3, 2500}, Case{3, 1, 1500}, Case{-1, 0, 0},
                        Case{4, 0, 0}, Case{-3, 0, 0}}) {
    EXPECT_EQ(PlacePoints(c.place), c.points) << c.place;
    EXPECT_EQ(PlaceMoney(c.place), c.money) << c.place;
  }
  PlayerRecord p[4] = {};
  // Seat 0 came last: 4 + 1 points and 100 + 1500 money. Seat 2's place 7 is no place, so it keeps
  // its 2 points and gets no money.
  SetPlaces(p, {3, 0, 7, 1});
  SetPoints(p, {4, 0, 2, 9});
  p[0].money = 100;
  AwardPlaces(p);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((Seats{p[0].points, p[1].points, p[2].points, p[3].points}), (Seats{5, 10, 2, 15}));
  EXPECT_EQ((Seats{p[0].money, p[1].money, p[2].money, p[3].money}), (Seats{1600, 5000, 0, 3500}));
}

TEST(ResultsRules, PodiumOrderTakesEverySeatOnceAndKeepsSeatOrderInTies) {
  struct Case {
    Seats places, order;
  };
  // The order lists seats, best place first: places 2, 0, 3, 1 put seat 1 in front, then 3, 0 and
  // 2. With 2, 2, 0, 2 seat 2 leads and the tied seats follow as 0, 1, 3. A place of -1 sorts
  // ahead of 0.
  for (const Case& c :
       {Case{{2, 0, 3, 1}, {1, 3, 0, 2}}, Case{{1, 0, 0, 3}, {1, 2, 0, 3}}, Case{{0, 0, 0, 0}, {0, 1, 2, 3}},
        Case{{3, 2, 1, 0}, {3, 2, 1, 0}}, Case{{2, 2, 0, 2}, {2, 0, 1, 3}}, Case{{-1, 0, 1, 2}, {0, 1, 2, 3}}}) {
    PlayerRecord p[4] = {};
    SetPlaces(p, c.places);
    EXPECT_EQ(PodiumOrder(p), c.order) << c.places[0] << c.places[1] << c.places[2] << c.places[3];
  }
}

TEST(ResultsRules, StandingsSortByPointsWithTheExchangeSort) {
  struct Case {
    Seats points, order;
  };
  // For points 1, 2, 2, 3 the order goes from 0123 to 1023, 3021, 3201 and 3210 as each later seat
  // with more points is swapped forward. A stable sort would give 3, 1, 2, 0, so it cannot stand
  // in for this one.
  for (const Case& c :
       {Case{{5, 5, 5, 5}, {0, 1, 2, 3}}, Case{{1, 3, 3, 2}, {1, 2, 3, 0}}, Case{{40, 10, 30, 20}, {0, 2, 3, 1}},
        // Seats 1 and 2 share 2 points; the exchanges with seats 0 and 3 reverse them.
        Case{{1, 2, 2, 3}, {3, 2, 1, 0}}}) {
    PlayerRecord p[4] = {};
    SetPoints(p, c.points);
    EXPECT_EQ(StandingsOrder(p), c.order) << c.points[0] << c.points[1] << c.points[2] << c.points[3];
  }
}

TEST(ResultsRules, MedalVoiceAndCommentFiles) {
  // Arguments are place, character and a random number that picks one of three recordings: up to
  // 0.33 the first, up to 0.66 the second, above that the third. The values here sit on and just
  // past those limits.
  EXPECT_STREQ(MedalVoiceFile(0, 5, 0.5).Text(), "extra\\medal\\goldfre2.wav");
  EXPECT_STREQ(MedalVoiceFile(1, 0, 0.33).Text(), "extra\\medal\\slvrgoo1.wav");
  EXPECT_STREQ(MedalVoiceFile(2, 3, 0.3300001).Text(), "extra\\medal\\brnzama2.wav");
  EXPECT_STREQ(MedalVoiceFile(2, 4, 0.66).Text(), "extra\\medal\\brnzjac2.wav");
  EXPECT_STREQ(MedalVoiceFile(0, 1, 0.67).Text(), "extra\\medal\\goldlar3.wav");
  EXPECT_STREQ(MedalVoiceFile(1, 2, 0.0).Text(), "extra\\medal\\slvrbuf1.wav");
  // Fourth place has no medal, and characters outside 0 to 5 have no recording; both give an empty
  // name.
  EXPECT_STREQ(MedalVoiceFile(3, 2, 0.5).Text(), "");
  EXPECT_STREQ(MedalVoiceFile(0, 6, 0.5).Text(), "");
  EXPECT_STREQ(MedalVoiceFile(0, -1, 0.5).Text(), "");
  EXPECT_STREQ(EventCommentFile(1).Text(), "extra\\medal\\cscompu.wav");
  EXPECT_STREQ(EventCommentFile(7).Text(), "extra\\medal\\cs3dmaze.wav");
  EXPECT_STREQ(EventCommentFile(10).Text(), "extra\\medal\\csrderb.wav");
  // Events count from 1 to 10, so 0 is outside as well.
  EXPECT_STREQ(EventCommentFile(0).Text(), "");
  EXPECT_STREQ(EventCommentFile(11).Text(), "");
}

TEST(FinalsRules, RanksByPointsAndTheLowerSeatWinsTies) {
  struct Case {
    Seats points, places;
  };
  // The expected places are listed by seat, unlike the orders above. For 10, 20, 20, 5 seat 1 gets
  // place 0 and seat 2 place 1, then seat 0 gets 2 and seat 3 gets 3. Ties are never reversed
  // here, as the standings order can do.
  for (const Case& c : {Case{{10, 20, 20, 5}, {2, 0, 1, 3}}, Case{{7, 7, 7, 7}, {0, 1, 2, 3}},
                        Case{{1, 2, 3, 4}, {3, 2, 1, 0}}, Case{{0, 30, 0, 30}, {2, 0, 3, 1}}}) {
    PlayerRecord p[4] = {};
    SetPoints(p, c.points);
    // 9 is no valid place, so a seat the ranking failed to write would show.
    SetPlaces(p, {9, 9, 9, 9});
    RankByPoints(p);
    EXPECT_EQ((Seats{p[0].place, p[1].place, p[2].place, p[3].place}), c.places);
  }
}

TEST(FinalsRules, CeremonyFilesByCharacterAndNationality) {
  // Arguments are character and place; the place selects the win, sec or thr picture.
  EXPECT_STREQ(PodiumSetFile(0, 0).Text(), "finals\\gcwin8.mbm");
  EXPECT_STREQ(PodiumSetFile(4, 1).Text(), "finals\\kasec8.mbm");
  EXPECT_STREQ(PodiumSetFile(5, 2).Text(), "finals\\frthr8.mbm");
  EXPECT_STREQ(PodiumSetFile(6, 0).Text(), "");
  EXPECT_STREQ(WinnerVoiceFile(2).Text(), "ending\\cccbuf.wav");
  EXPECT_STREQ(WinnerVoiceFile(-1).Text(), "");
  // Takes a nationality, not a character, and the file names match the nationality names.
  EXPECT_STREQ(AnthemFile(0).Text(), "extra\\anthems\\austral.wav");
  EXPECT_STREQ(AnthemFile(8).Text(), "extra\\anthems\\mars.wav");
  EXPECT_STREQ(AnthemFile(13).Text(), "extra\\anthems\\usa.wav");
  EXPECT_STREQ(AnthemFile(14).Text(), "");
}

}  // namespace
