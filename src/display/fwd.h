// The display's classes by name only, for headers that hold pointers to
// them.
#pragma once

class CBitmapFont;
class CDDClipper;
class CDDDib;
class CDDPalette;
class CSpriteSet;
class CTileFill;
