// The computer runner: what a runner played by the computer presses each
// tick. It decides only while the runner stands (sub-state 0), from the
// simulation's own state and no random numbers, and may set the runner's
// mode and direction itself: runs up behind its hippo and pushes it, punches
// runners that come near, and backs away when it bumps into something.
#pragma once

#include "events/athletics/hippo/hipporunner.h"

// AI states. In the retreat a runner whose hippo has gone unpushed too long
// walks back behind it and starts its push run over.
enum HippoAiState : int { kAiDecide = 0, kAiEscape = 1, kAiRetreat = 2, kAiPunch = 3, kAiPushRun = 5 };

// Ticks a rested runner lets its hippo go unpushed before it retreats; a
// knockout and the rests of a tired runner come well below it.
inline constexpr int kHippoPatience = 1000;

RunnerKeys HippoComputerKeys(CHippoRunner& runner, HippoObjectTable& table);

// The keys that DirectionFromKeys turns back into the direction.
RunnerKeys KeysOfDirection(int direction);
