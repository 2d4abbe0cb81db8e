// Locking the back surface for the maze's renderers.
#pragma once

struct MazeWorld;

// Locks the back surface into the world's bits and pitch; false (and nothing
// to draw through) when it cannot be locked.
bool LockMazeSurface(MazeWorld& world);
void UnlockMazeSurface(MazeWorld& world);
