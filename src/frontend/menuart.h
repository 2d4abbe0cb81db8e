// Drawing helpers the menu and the selection share.
#pragma once

class CDDDib;
class CDDPalette;

// Entries 8, 9, 246 and 247 of a menu palette take the colours the system
// keeps there for its own drawing; fixed here, the same on every machine.
void ApplySystemColours(CDDPalette* palette);

// Every pixel whose row + column is odd and whose value is not keep becomes
// colour; only on an 8-bit palettised surface (else 0). 1 when done.
int CheckerDimBitmap(CDDDib* surface, int keep, int colour);
