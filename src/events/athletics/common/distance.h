// What the athletics events that measure distances share: how a distance is
// written, how the four seats are ranked by their best distance, and the
// announcer's words for a number.
#pragma once

#include <array>
#include <string>
#include <utility>

// Metres with two decimals and "M", from centimetres: 523 gives "5.23M", 45
// ".45M", 5 ".05M", 0 ".00M" (a negative distance counts as 0).
std::string DistanceText(int distance);

// Sorts the best distances in place into descending order, carrying the seat
// numbers along: a bubble sort of at most three passes that swaps only when
// the later distance is strictly larger, so equal distances keep the lower
// seat first.
void RankByDistance(std::array<int, 4>& best, std::array<int, 4>& order);

// The event's sound indexes of the announcer's number words: "zero" to
// "twenty" from zero on, "thirty" to "ninety" from thirty on.
struct NumberWords {
  int zero;
  int thirty;
};
// Two words (-1: none) for a whole number 0..99 as the metres are spoken:
// 7 {-1, seven}, 15 {-1, fifteen}, 20 {twenty, -1}, 43 {forty, three}.
std::pair<int, int> WholeNumberWords(int n, NumberWords words);
// Two words for 0..99 as the centimetres after the point are spoken: 5
// {zero, five}, 15 {-1, fifteen}, 20 {twenty, -1}, 43 {forty, three}.
std::pair<int, int> DecimalWords(int n, NumberWords words);
