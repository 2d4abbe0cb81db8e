// The rules of Zodi Vivida Ruru that need no screen: how an attempt is
// measured and how its distance is spoken.
#pragma once

#include <array>

// The distance in centimetres of a jumper that ended its turn at course
// position position in state state; 0 or less is a foul (on or short of the
// take-off line, or at the bottom of a pit).
int MeasureJump(int position, int state);

// The spoken distance as event sound indexes, -1 where a word is left out:
// [0], [1] the metres, [2] point, [3], [4] the centimetres, [5] meter.
using DoggieVoice = std::array<int, 6>;
DoggieVoice DoggieAnnouncement(int distance);
// The first word to play: the metres' tens word, else their unit word.
int DoggieFirstWord(const DoggieVoice& voice);
