// Start-up and shutdown: GameInit reads the settings and opens every
// process-wide service, then makes the first intro video the current
// screen; GameShutdown writes the settings back and frees what GameInit
// made, the display last. No step stops the start-up: a service that fails
// is left null or inert.
#pragma once

#include <cstdint>

class CControls;

void GameInit();
void GameShutdown();

// The settings alone, as GameInit reads them and GameShutdown writes them,
// each in one write of the settings file. A value that is not one the game
// could have stored keeps the value its variable had (the default at start).
void ReadSettings();
void WriteSettings();
// The control sets, keys and joystick buttons alone, as the control pages
// store them when the player leaves them.
void WriteControlSettings();

// Below 15 MB of physical memory.
bool IsLowMemoryMachine(std::uint64_t physicalBytes);
