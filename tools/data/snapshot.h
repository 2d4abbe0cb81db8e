// Pictures written for a person to look at while working on the generator:
// PNG (viewable anywhere) and binary PPM. Not a game file format.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "data/canvas.h"

namespace datagen {

std::vector<std::uint8_t> EncodePng(const CanvasRgb& c);
std::vector<std::uint8_t> EncodePpm(const CanvasRgb& c);
// Writes c as PNG, or as PPM when path ends in ".ppm"; throws std::runtime_error on failure.
void SaveSnapshot(const std::filesystem::path& path, const CanvasRgb& c);
void SaveSnapshot(const std::filesystem::path& path, const Canvas8& c);

}  // namespace datagen
