// TRLE run-length sprites: per row a 16-bit header holding the byte count of
// the row's commands, then commands 0x4000|n (n transparent pixels) and
// 0x8000|n followed by n pixel bytes (n opaque pixels), little-endian, adding
// up to the sprite's width. Drawn straight into a locked 8-bit picture.
//
// The blitters read only the data they are given and write only inside the
// clip rectangle cut to the destination (pitch bytes by height rows): damaged
// data draws less, never out of bounds.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "display/colour.h"

struct RleClip {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

struct RleTarget {
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  int height = 0;
};

// With its top-left at (x, y), every row but the last: the walk stops on
// the last row's header, so a picture's last row (or the last row above the
// clip's bottom edge) is never drawn and a one-row picture draws nothing.
// All return 1.
int BlitRleSprite(std::span<const std::uint8_t> data, int width, int rowCount, const RleTarget& target, int x, int y,
                  const RleClip& clip);
// Each copied pixel written as table[pixel].
int BlitRleSpriteMapped(std::span<const std::uint8_t> data, int width, int rowCount, const RleTarget& target, int x,
                        int y, const RleClip& clip, const RemapTable& table);
// Each destination pixel d under an opaque sprite pixel becomes table[d].
int ShadeRleSprite(std::span<const std::uint8_t> data, int width, int rowCount, const RleTarget& target, int x, int y,
                   const RleClip& clip, const RemapTable& table);

// Re-colours the copied pixels in place for another palette; with rebuild the
// shared table is first made anew: each sprite entry to the nearest screen entry.
void RemapRleSprite(PaletteBytes screenPalette, PaletteBytes spritePalette, std::span<std::uint8_t> data, int rebuild);

// True when the data holds rowCount well-formed rows of exactly width pixels
// each (or empty), and nothing else.
bool CheckRleSprite(std::span<const std::uint8_t> data, int width, int rowCount);

// Codes a picture (rows pitch bytes apart) with the transparent index left
// out; empty when a row needs more than 16383 bytes of commands.
std::vector<std::uint8_t> EncodeRleSprite(std::span<const std::uint8_t> pixels, int width, int height, int pitch,
                                          std::uint8_t transparent = 1);
