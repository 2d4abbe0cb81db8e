// The computer runner: what a runner played by the computer presses each
// tick. It decides only while the runner stands (sub-state 0), from the
// simulation's own state and no random numbers, and may set the runner's
// mode and direction itself: runs up behind its hippo and pushes it, punches
// runners that come near, and backs away when it bumps into something.
#pragma once

#include "events/athletics/hippo/hipporunner.h"

// AI states.
enum HippoAiState : int { kAiDecide = 0, kAiEscape = 1, kAiPunch = 3, kAiPushRun = 5 };

RunnerKeys HippoComputerKeys(CHippoRunner& runner, HippoObjectTable& table);

// The keys that DirectionFromKeys turns back into the direction.
RunnerKeys KeysOfDirection(int direction);
