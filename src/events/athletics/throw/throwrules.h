// The rules of Computer Throw that need no screen: the measure of a throw
// and how a distance is spoken (the distance text and the ranking are the
// athletics events' own).
#pragma once

#include <array>
#include <string>

#include "events/athletics/common/distance.h"

// Course position of the line a throw is measured from.
constexpr int kThrowLine = 1950;

// The distance in centimetres of a landing at course position course with
// the release result; 0 or less is a foul (on or short of the line, or the
// computer dropped at the line).
int MeasureThrow(int course, double result);

// The spoken distance as event sound indexes, -1 where a word is left out:
// [0..2] the metres (hundreds, tens, units), [3] point, [4], [5] the
// centimetres, [6] meter.
constexpr int kVoiceWords = 7;
using ThrowVoice = std::array<int, kVoiceWords>;
ThrowVoice ComposeAnnouncement(int distance);
// The first word to play: the first metre word that is not left out.
int FirstVoiceWord(const ThrowVoice& voice);
