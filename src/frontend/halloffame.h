// The hall of fame: the five best championship scores of people, kept in the
// settings under the HALLOFFAME key and written back as they change, each
// insert in one write. Rows entered during this run are marked so the
// finals can make them blink.
#pragma once

#include <cstdint>

struct HallOfFameEntry {
  char name[16];  // at most 15 characters
  int score;      // championship points
  std::uint8_t isNew;
};

inline constexpr int kHallOfFameRows = 5;

// The key the rows and the world records live under.
inline constexpr const char* kHallOfFameKey = "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\HALLOFFAME";

// Best first: entry 0 is row 1.
extern HallOfFameEntry gHallOfFameEntries[kHallOfFameRows];

class CHallOfFame {
 public:
  // Loads the five rows from the settings; a missing value gives an empty
  // name or the score 0.
  CHallOfFame();
  ~CHallOfFame() = default;

  // Enters a score strictly greater than row 5's, below every row that has
  // at least as much, and stores each row that moved or changed, all in one
  // write of the settings.
  void Insert(const char* name, int score);
};

extern CHallOfFame* gHallOfFame;
