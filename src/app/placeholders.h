// Stand-ins for the championship front end until it is built: a main menu
// and a selection (the results, the finals and the hall of fame are built),
// each with the constructor the phase machine calls and just enough behaviour
// for a championship or a practice game to run through. Also the start and
// end of the 3D framework of the race events. The front-end and race tasks
// replace this file.
//
// Main menu keys: Enter or Space a championship alone, T a championship for
// two at one keyboard, 1 to 9 and 0 practice of events 1 to 10, C the
// credits, Escape quits. Selection keys: Left and Right change player 1's
// character, Enter starts, Escape goes back.
#pragma once

#include "frontend/finals.h"
#include "frontend/halloffame.h"
#include "frontend/results.h"
#include "screen/screen.h"

class CMainMenuScreen : public CScreen {
 public:
  CMainMenuScreen();
  ~CMainMenuScreen() override;
  int Tick() override;

  int m_choice = 0;  // 0 a championship, 1 to 10 practice of that event

 private:
  int m_timer = -1;
};

class CSelectScreen : public CScreen {
 public:
  CSelectScreen();
  ~CSelectScreen() override;
  int Tick() override;
  // Makes every seat that no person took a computer player.
  void FillComputerPlayers();

 private:
  int m_timer = -1;
  int m_character = 0;
};

// The home nationality of a character, which a computer player always gets.
int HomeNationality(int character);
// The name a computer player of the character takes.
const char* CharacterName(int character);

int InitD3DRM();
int ShutdownD3DRM();
