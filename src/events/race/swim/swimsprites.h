// Small drawing helpers of Ruduride Vuzeva's objects.
#pragma once

class CSpriteSet;

struct SpriteSize {
  int width = 0;
  int height = 0;
};

// The size of frame n of a set; 0 by 0 without the set or the frame.
SpriteSize FrameSize(CSpriteSet* sprites, int n);
int FrameCount(const CSpriteSet* sprites);
int Sign(int v);
