// The BMP reader on any bytes: load, draw, save, restore after a loss.
#include <cstring>
#include <memory>

#include "display_fuzz_support.h"
#include "platform/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::OpenDisplayOnce();
  auto image = std::make_unique<CMemBlock>(static_cast<int>(size));
  if (size > 0) std::memcpy(image->m_data, data, size);
  CDDDib dib;
  if (dib.LoadBitmap(std::move(image), 1, 0) != 0 || !dib.GetSurface()) return 0;
  gBackDib->BltKeyed(-3, -2, dib.GetWidth(), dib.GetHeight(), &dib, 0, 0);
  plat::SimulateLoss(*dib.GetSurface());
  dib.Restore();
  dib.RemapToPalette(gBackDib->GetPalette(), 1);
  return 0;
}
