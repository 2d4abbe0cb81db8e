// The application shell: the one game window, its window procedure (the
// only place keyboard, character and mouse messages enter the game, and
// where activation reaches the sound, the joysticks and the current screen)
// and the message loop that calls GameTick whenever the queue is empty and
// the application is active.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window.h"

class CDDDib;

extern plat::HWND gMainWindow;
// The last WM_ACTIVATEAPP: 0 until the first one.
extern int gAppActive;
// A 640 by 480 picture that WM_PAINT copies to the screen (the menus'), or null.
extern CDDDib* gRepaintSurface;
extern int gCursorWasShown;
// Set by WM_CLOSE (the window's close button, or an interrupt, terminate or
// hang-up signal): the next GameTick ends the game as the main menu's QUIT
// does, from whatever screen is up.
extern int gCloseRequested;

std::intptr_t WndProc(plat::HWND window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
void SetRepaintSurface(CDDDib* surface);
// Makes gShell this shell's: the window, activation, close request, repaint
// surface and control settings above.
void InstallShellServices();
void OnAppActivate();

// The whole program: refuses a second instance, opens the window, starts
// the game and runs the message loop until the game quits. Returns the
// process's exit code; on a machine with no display it says so on standard
// error in one line and returns 1.
int WinMain();

// The first window: 4:3 at the largest whole multiple of 640 by 480 that
// fits the usable area of the display, centred in it; smaller than 640 by 480
// (still 4:3) only on a display smaller than that.
plat::DisplayArea FirstWindowArea(const plat::DisplayArea& usable);

// The steps of WinMain that the headless driver takes too. The window
// (FirstWindowArea of the display, or filling the screen with the FULLSCREEN
// setting), cleared input tables and the cursor; false when the window
// cannot be made.
bool OpenGameWindow();
// One turn of the message loop: one message handled, or else one GameTick
// (active, or a close was asked for) or a wait for the next message
// (inactive). False once WM_QUIT arrived.
bool MessageLoopStep();
// Releases what OpenGameWindow made, after the loop has ended.
void CloseGameWindow();

// The lock file that keeps a second game with the same settings from starting.
std::string InstanceLockPath();
