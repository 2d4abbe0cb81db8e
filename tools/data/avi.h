// The AVI writer of the data generator: 24-bit pictures and a mono sound
// encoded with FFmpeg's encoders into an avi file, deterministically (the
// same bytes every run).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "data/canvas.h"
#include "data/synth.h"

namespace datagen {

enum class AviCodec {
  Zmbv555,   // lossless motion blocks of RGB555: small files, 16-bit frames
  RawBgr24,  // uncompressed 24-bit frames
  Raw555,    // uncompressed 16-bit RGB555 frames
};

// Every frame as large as the first; fps at least 1. A sound with no samples
// gives a file without a sound stream. Throws std::runtime_error when FFmpeg
// refuses.
std::vector<std::uint8_t> EncodeAvi(std::span<const CanvasRgb> frames, int fps, AviCodec codec,
                                    const synth::Sound& sound);
void WriteAvi(const std::filesystem::path& path, std::span<const CanvasRgb> frames, int fps, AviCodec codec,
              const synth::Sound& sound);

}  // namespace datagen
