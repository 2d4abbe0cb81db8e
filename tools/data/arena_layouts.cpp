#include "data/arena_layouts.h"

#include <algorithm>

namespace datagen::arena {
namespace {

struct Spec {
  std::array<int, kAnimations> counts;
  std::array<int, kAnimations> actions;
  int hotX, hotY, maxEnergy, speed, width, height;
};

constexpr std::array<int, kAnimations> kIdentity = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Animations, facing by facing, one after another from frame 1.
CharacterLayout Build(const Spec& s) {
  CharacterLayout l;
  l.actionAnim = s.actions;
  l.frameCounts = s.counts;
  int next = 1;
  for (int a = 0; a < kAnimations; ++a) {
    l.firstFrames[static_cast<std::size_t>(a)] = next;
    next += kFacings * s.counts[static_cast<std::size_t>(a)];
  }
  l.hotX = s.hotX;
  l.hotY = s.hotY;
  l.maxEnergy = s.maxEnergy;
  l.speed = s.speed;
  l.frameWidth = s.width;
  l.frameHeight = s.height;
  return l;
}

// Javelin animations: walk, fall, getting up, hit (much energy), hit (little
// energy), punch, second punch, throw, pick up, catch, idle and pill.
// clang-format off
const std::array<CharacterLayout, 6> kJavelin = {
    Build({{6, 5, 5, 4, 5, 4, 4, 5, 4, 5, 4}, kIdentity, 48, 92, 100, 5, 96, 100}),
    Build({{6, 5, 4, 4, 5, 4, 5, 5, 4, 5, 4}, kIdentity, 48, 90, 90, 6, 96, 100}),
    Build({{6, 5, 5, 4, 5, 5, 4, 5, 4, 5, 4}, kIdentity, 48, 93, 110, 4, 96, 100}),
    Build({{8, 5, 5, 4, 5, 4, 4, 5, 4, 5, 4}, kIdentity, 48, 91, 95, 6, 96, 100}),
    Build({{6, 6, 5, 4, 5, 4, 4, 5, 4, 5, 5}, kIdentity, 48, 94, 100, 7, 96, 100}),
    // VIDO's second punch is his first one again.
    Build({{8, 5, 5, 4, 5, 4, 4, 5, 4, 6, 4}, {0, 1, 2, 3, 4, 5, 5, 7, 8, 9, 10}, 48, 90, 85, 5, 96, 100}),
};
// clang-format on

// Skating animations: stride, fall, getting up, stagger, attack, second
// attack, throw, idle glide (and pill, and RUVUVERU's crouch), tricks 8 to 10.
// RUVUVERU's tricks 9 and 10 name frames of his set outright: the spin is
// frames 593..600 (one per facing, 593 facing 0), which the hop of trick 10
// (animation 10, one frame per facing from 593) runs through, and both tricks
// land on the last two of the four frames per facing of animation 9, which
// therefore starts at frame 565. His idle glide loops its last four of eight
// frames per facing, after a crouch over the first four.
CharacterLayout Ruvuveru() {
  CharacterLayout l = Build({{8, 8, 8, 6, 6, 6, 8, 8, 12, 0, 0}, kIdentity, 48, 94, 100, 7, 96, 100});
  l.firstFrames[9] = 565;
  l.frameCounts[9] = 4;
  l.firstFrames[10] = 593;
  l.frameCounts[10] = 1;
  return l;
}

// VIDO's tricks run two lead-in frames per facing before their nine frames
// per facing: the sixteen frames just before each trick animation.
CharacterLayout Vido() {
  CharacterLayout l = Build({{6, 6, 6, 5, 4, 5, 5, 5, 0, 0, 0}, kIdentity, 48, 90, 85, 5, 96, 100});
  int next = l.firstFrames[8];
  for (int a = 8; a <= 10; ++a) {
    next += kVidoLeadIn;
    l.firstFrames[static_cast<std::size_t>(a)] = next;
    l.frameCounts[static_cast<std::size_t>(a)] = 9;
    next += kFacings * 9;
  }
  return l;
}

// clang-format off
const std::array<CharacterLayout, 6> kSkating = {
    Build({{6, 6, 6, 5, 4, 5, 5, 5, 6, 8, 8}, kIdentity, 48, 92, 100, 5, 96, 100}),
    Build({{6, 6, 6, 5, 4, 5, 5, 5, 6, 8, 8}, kIdentity, 48, 90, 90, 6, 96, 100}),
    Build({{6, 6, 6, 5, 4, 5, 5, 5, 6, 8, 8}, kIdentity, 48, 93, 110, 4, 96, 100}),
    Build({{6, 6, 6, 5, 4, 5, 5, 5, 6, 8, 8}, kIdentity, 48, 91, 95, 6, 96, 100}),
    Ruvuveru(),
    Vido(),
};
// clang-format on

}  // namespace

int CharacterLayout::FrameCount() const {
  int last = 0;
  for (int a = 0; a < kAnimations; ++a)
    last = std::max(last,
                    firstFrames[static_cast<std::size_t>(a)] + kFacings * frameCounts[static_cast<std::size_t>(a)] - 1);
  return last;
}

bool CharacterLayout::Locate(int frame, int* anim, int* facing, int* step) const {
  for (int a = 0; a < kAnimations; ++a) {
    const int first = firstFrames[static_cast<std::size_t>(a)], count = frameCounts[static_cast<std::size_t>(a)];
    if (count <= 0 || frame < first || frame >= first + kFacings * count) continue;
    *anim = a;
    *facing = (frame - first) / count;
    *step = (frame - first) % count;
    return true;
  }
  return false;
}

const CharacterLayout& JavelinLayout(int character) {
  return kJavelin[static_cast<std::size_t>(std::clamp(character, 0, 5))];
}
const CharacterLayout& SkatingLayout(int character) {
  return kSkating[static_cast<std::size_t>(std::clamp(character, 0, 5))];
}

std::string CharacterDataText(const CharacterLayout& l) {
  std::string s;
  const auto line = [&](int v) { s += std::to_string(v) + "\n"; };
  for (const int v : l.actionAnim) line(v);
  for (const int v : l.firstFrames) line(v);
  for (const int v : l.frameCounts) line(v);
  line(l.hotX);
  line(l.hotY);
  line(l.maxEnergy);
  line(l.speed);
  return s;
}

namespace {
constexpr const char* kBaseNames[6] = {"Slob", "monkey", "Stud", "Jungle", "Kangaroo", "alien"};
}

std::string JavelinDataFileName(int character) {
  return std::string("data/") + kBaseNames[std::clamp(character, 0, 5)] + ".jcd";
}
std::string SkatingDataFileName(int character) {
  return std::string("data/") + kBaseNames[std::clamp(character, 0, 5)] + ".skd";
}

}  // namespace datagen::arena
