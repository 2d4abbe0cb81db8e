// The animation layouts of the arena characters, as their character data
// files (.jcd for Rodudir Avovo, .skd for Rivi Ravoriv Ovivur Idirevo) give
// them and as the body sprite sets are drawn: animation a facing d (0..7)
// holds frames first[a] + d * count[a] .. + count[a] - 1. Both the data files
// and the sprite sets are written from these tables, so they always agree.
#pragma once

#include <array>
#include <string>

namespace datagen::arena {

inline constexpr int kAnimations = 11;
inline constexpr int kFacings = 8;
// Frames before each of VIDO's skating tricks: two lead-in frames per facing.
inline constexpr int kVidoLeadIn = 16;

struct CharacterLayout {
  std::array<int, kAnimations> actionAnim{};   // the animation each action plays
  std::array<int, kAnimations> firstFrames{};  // 1-based frame numbers
  std::array<int, kAnimations> frameCounts{};  // frames per facing
  int hotX = 0, hotY = 0;                      // feet of the body frames
  int maxEnergy = 0;
  int speed = 0;                        // line 37, replaced by the game from the Speed statistic
  int frameWidth = 0, frameHeight = 0;  // the body frames' size (not in the file)

  // The frames of the sprite set: the last frame any animation uses.
  int FrameCount() const;
  // Which animation, facing and step a frame number shows; false for a
  // frame no animation uses.
  bool Locate(int frame, int* anim, int* facing, int* step) const;
};

// Characters 0..5 (DEDIR .. VIDO); clamped.
const CharacterLayout& JavelinLayout(int character);
const CharacterLayout& SkatingLayout(int character);

// The file text: 37 lines, each value and a line feed.
std::string CharacterDataText(const CharacterLayout& layout);

// The files' names below the data directory ("data/Slob.jcd" ...).
std::string JavelinDataFileName(int character);
std::string SkatingDataFileName(int character);

}  // namespace datagen::arena
