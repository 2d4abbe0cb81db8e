// The rules of Computer Throw that need no screen: the measure of a throw,
// how a distance is written and spoken, and the ranking of the four seats.
#pragma once

#include <array>
#include <string>

// Course position of the line a throw is measured from.
constexpr int kThrowLine = 1950;

// The distance in centimetres of a landing at course position course with
// the release result; 0 or less is a foul (on or short of the line, or the
// computer dropped at the line).
int MeasureThrow(int course, double result);

// Metres with two decimals and "M": 523 gives "5.23M", 45 ".45M", 5 ".05M".
std::string DistanceText(int distance);

// The spoken distance as event sound indexes, -1 where a word is left out:
// [0..2] the metres (hundreds, tens, units), [3] point, [4], [5] the
// centimetres, [6] meter.
constexpr int kVoiceWords = 7;
using ThrowVoice = std::array<int, kVoiceWords>;
ThrowVoice ComposeAnnouncement(int distance);
// The first word to play: the first metre word that is not left out.
int FirstVoiceWord(const ThrowVoice& voice);

// Sorts the best distances in place into descending order, carrying the
// seat numbers along; equal distances keep the lower seat first.
void RankThrows(std::array<int, 4>& best, std::array<int, 4>& order);
