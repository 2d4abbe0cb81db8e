/*
 * Keeps cursor shapes in numbered slots and switches the system cursor between them. LoadShape
 * fills a slot from a palettised sprite frame, Set installs a slot, and Show and Hide move
 * m_showCount and the system's count across zero in step.
 */
#include "display/cursor.h"

#include <vector>

#include "display/ddpalette.h"
#include "display/spriteset.h"

CCursor* gCursor = nullptr;

CCursor::CCursor() { m_handles[0] = plat::Cursor::CreateArrow(); }

void CCursor::Set(int index) {
  if (index < 0 || index >= kShapes) return;
  std::shared_ptr<plat::Cursor> replaced = plat::SetCursor(m_handles[static_cast<std::size_t>(index)]);
  // Only the first call keeps what it replaced, so m_previous stays the cursor from before this
  // class set one.
  if (!m_previousTaken) {
    m_previous = std::move(replaced);
    m_previousTaken = true;
  }
  m_current = index;
}

void CCursor::Show() {
  while (m_showCount <= 0) {
    plat::ShowCursor(true);
    ++m_showCount;
  }
}

void CCursor::Hide() {
  while (m_showCount > 0) {
    plat::ShowCursor(false);
    --m_showCount;
  }
}

int CCursor::LoadShape(int index, CSpriteSet& sprites, int frame, int hotX, int hotY) {
  if (index < 0 || index >= kShapes) return 0;
  const BitmapInfoHeader* info = sprites.GetFrameInfo(frame);
  CDDPalette* palette = sprites.GetPalette(frame);
  if (!info || !palette) return 0;
  const int w = info->biWidth, h = info->biHeight < 0 ? -info->biHeight : info->biHeight;
  if (w < 1 || h < 1 || w > 256 || h > 256) return 0;
  // Filled with the transparent index, so pixels the frame copy leaves alone stay see-through.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 1);
  sprites.CopyFrameTo(frame, pixels, w, 1);
  PaletteEntryTable entries{};
  palette->GetEntries(0, 256, entries.data());
  std::vector<std::uint32_t> argb(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // A palette colour of 255, 128, 0 becomes the opaque value 0xFFFF8000.
    const plat::PaletteEntry& e = entries[pixels[i]];
    argb[i] = pixels[i] == 1 ? 0u
                             : 0xFF000000u | (static_cast<std::uint32_t>(e.red) << 16) |
                                   (static_cast<std::uint32_t>(e.green) << 8) | e.blue;
  }
  auto shape = plat::Cursor::CreateColour(argb, w, h, hotX, hotY);
  if (!shape) return 0;
  m_handles[static_cast<std::size_t>(index)] = std::move(shape);
  return 1;
}
