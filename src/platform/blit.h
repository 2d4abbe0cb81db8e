// The pixel copy behind Surface::Blt and BltFast, on rows of memory: kept
// apart so that benchmarks and tests can run it on plain buffers.
#pragma once

#include <cstdint>

#include "platform/draw.h"

namespace plat {

// Copies the clipped part v of the destination rectangle d from the source
// rectangle sr, stretching by nearest neighbour when the sizes differ; keyed
// copies leave out the source pixels keyLow..keyHigh (none when low > high).
// bpp is 1 to 4; the source and destination memory do not overlap.
void CopyPixels(std::uint8_t* dst, int dstPitch, const std::uint8_t* src, int srcPitch, int bpp, const Rect& d,
                const Rect& v, const Rect& sr, bool keyed, std::uint32_t keyLow, std::uint32_t keyHigh);

}  // namespace plat
